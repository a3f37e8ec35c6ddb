// What every sign kind's layout entry answers: `XZeichnen(const Xdaten&, VSPrinter&)` draws
// the whole document and returns its kind's result, built on this one. A text that could not
// be placed is a value here, not an exception, so that a caller sees it beside what was
// measured; any other failure (a size that is no number, a conversion error) still throws.
#pragma once

#include <vovida/render/Textsatz.h>

#include <optional>

namespace vovida {

struct Zeichenergebnis {
  // Set where a text could not be placed: the pages stay as far as they were drawn, the
  // document ended.
  std::optional<Passfehler> fehler;

  // For a caller that stops on it as on any other failure: throws the error when there is one.
  void fehlerWerfen() const {
    if (fehler) throw *fehler;
  }
};

// Runs a drawing that reports a text that does not fit by throwing, and answers it as a value.
template <class Ergebnis = Zeichenergebnis, class Zeichnen>
Ergebnis passfehlerAlsWert(Zeichnen zeichnen) {
  Ergebnis ergebnis;
  try {
    zeichnen(ergebnis);
  } catch (const Passfehler& fehler) {
    ergebnis.fehler = fehler;
  }
  return ergebnis;
}

}  // namespace vovida
