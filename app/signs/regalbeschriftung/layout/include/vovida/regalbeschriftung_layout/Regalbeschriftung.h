// The shelf-label layout: every label of a record as a strip across an A4 page, one under
// the other, each with its bar code.
#pragma once

#include <vovida/schildsatz/Schildtexte.h>
#include <vovida/render/Schildumfeld.h>
#include <vovida/render/Ueberschriftslot.h>
#include <vovida/render/Zeichenergebnis.h>

#include <QString>

#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

#include <activex/VSPrinter.h>

namespace vovida {

// What one run of the shelf labels draws from, as the editor and the main window hold it.
struct Regalschilddaten {
  // Label width and height from the size boxes; none where a box holds no number.
  std::optional<Length> breite, hoehe;
  // One per label, in order: the editor's fields while fewer than two articles are
  // listed, else each listed article's queue entry. None draws an empty page.
  std::vector<Schildtexte> schilder;
  std::uint32_t textMarkeFarbe = 0xFF00;  // fill of the mark behind the headline
  // The chosen standard headline: it sets the headline's font slot on every label.
  Ueberschrift ueberschriftart = Ueberschrift::Aktion;
  // The bar-code text of each label, in the order of schilder: the EAN the server gives
  // for its article, "" (or missing) draws none.
  std::vector<QString> strichcodes;
  Schildumfeld umfeld;
};

// What a run of labels measured: the bar-code text of the last label drawn, also in a run that
// stopped on a text that does not fit; none when no label was drawn.
struct Regalschildergebnis : Zeichenergebnis {
  std::optional<QString> letzterStrichcode;
  // Any other failure that ended the run, kept so that the bar code measured before it still
  // reaches the caller; fehlerWerfen throws it first.
  std::exception_ptr abbruch;

  void fehlerWerfen() const {
    if (abbruch) std::rethrow_exception(abbruch);
    Zeichenergebnis::fehlerWerfen();
  }
};

// The layout entry of "SCHILD". A width that is no number or an invalid height ends the
// run before the document starts ("Ungültige Schildhöhe"); any other failure ends the
// document and the run.
Regalschildergebnis RegalschilderDrucken(const Regalschilddaten& d, kesto::activex::VSPrinter& vp);

// Registers editor, layout and article list of "SCHILD" with the main window (with the
// editor, which fills the record).
void RegalschildEinrichten();

}  // namespace vovida
