// The layout of the tile signs: a sale sign ("FVK") with logo, main-article block,
// sub-article table and price, or a tile label ("A7") with a coloured oval and a
// headline. One sign on one A4 page of the main window's preview.
#pragma once

#include <vovida/tiles_layout/Fliesendaten.h>
#include <vovida/tiles_layout/FliesenschildMasse.h>
#include <vovida/tiles_layout/FliesenschildTexte.h>
#include <vovida/render/Laenge.h>
#include <vovida/render/Zeichenergebnis.h>

#include <QImage>
#include <QString>
#include <QStringList>

#include <activex/Colour.h>
#include <activex/VSPrinter.h>

#include <cstdint>
#include <optional>

namespace vovida {

// The tile sign's record: the tile data, the editor's controls, the main window's logo, and
// in umfeld the environment every sign kind shares.
struct Fliesenschilddaten {
  Fliesendaten fliesen;  // the main article and its sub-article table, as the editor holds them
  Fliesenparameter parameter;
  QString Plakatart;
  std::optional<Length> breite, hoehe;  // the editor's label size boxes; none: no number
  QString ArtNr, Fliesentype, Ueberschrift;
  bool hauptErklaerung = true;        // chk_HArt_Erklärung
  std::int16_t ueberschriftSlot = 9;  // by the first ticked headline option, none: "Preise"
  kesto::activex::Colour textmarkeFarbe = 0xFF0000;
  QImage Logo;
  Schildumfeld umfeld;
};

// The filled sub-article rows a drawing left off for want of room, by their numbers, and
// the sign it drew them for: its type, article and size.
struct WeggelasseneZeilen {
  QString typ, artNr;
  Length breite, hoehe;
  QStringList nummern;
  bool operator==(const WeggelasseneZeilen&) const = default;
};

// What a tile sign's run measured: the rows it left off (none: every row fit), or nothing
// for a sign type that has no layout.
struct Fliesenschildergebnis : Zeichenergebnis {
  std::optional<WeggelasseneZeilen> weggelassen;
};

// The layout entry for "A7" and "FVK": chooses the size and the font slots and draws
// one ended document of the record's tile data. A sign type that has no layout (a sale sign
// of type "Beschriftung") leaves an empty ended document and leaves nothing off. A size that
// is missing or no number leaves an empty ended document and throws std::runtime_error with a
// German text.
[[nodiscard]] Fliesenschildergebnis FliesenschilderDrucken(const Fliesenschilddaten& u,
                                                           kesto::activex::VSPrinter& vp);
// The sheet without a sign: an empty ended document.
void KeinFliesenschild(kesto::activex::VSPrinter& vp);

// Draws one sign of breite x hoehe as one ended document; the slot offset is 0
// (slots 36..47) or 12 (48..59), beschriftung draws a label. Returns the numbers of the
// filled sub-article rows left off for want of room.
QStringList FliesenschildZeichnen(Length breite, Length hoehe, std::int16_t versatz, bool beschriftung,
                                  const Fliesendaten& d, const Fliesenschilddaten& u,
                                  kesto::activex::VSPrinter& vp);

}  // namespace vovida
