// One run of pages on the preview, as every sign kind prints: the document begins, each sign
// takes the next place of a sheet's grid, a full sheet starts the next page, and the
// document ends.
#pragma once

#include <vovida/render/Textsatz.h>

#include <QString>

#include <activex/VSPrinter.h>

#include <optional>

namespace vovida {

class Seitenfolge {
 public:
  // What a failure while drawing leaves on the preview: the document open as far as it was
  // drawn, or ended there.
  enum class Abbruch { offenLassen, beenden };

  // Begins the document on vp: jeSeite places to a sheet (at least one), the first sign at
  // place `erster` (0-based) of the first sheet.
  explicit Seitenfolge(kesto::activex::VSPrinter& vp, int jeSeite = 1, int erster = 0,
                       Abbruch abbruch = Abbruch::offenLassen);
  ~Seitenfolge();
  Seitenfolge(const Seitenfolge&) = delete;
  Seitenfolge& operator=(const Seitenfolge&) = delete;

  // The place (0-based) of the next sign on its sheet; a full sheet starts a new page first.
  int naechster();
  // Ends the document. A text on its pages cut even at its floor comes back as the error
  // that stops the run (wo: "auf das Regaletikett"); the pages stay as drawn.
  // felder: texts a cut-off message names by their field, as AbgeschnitteneTexteMelden.
  [[nodiscard]] std::optional<Passfehler> beenden(const QString& wo, std::span<const Satzfeld> felder = {});

 private:
  kesto::activex::VSPrinter& vp_;
  int jeSeite_;
  int platz_;
  Abbruch abbruch_;
};

}  // namespace vovida
