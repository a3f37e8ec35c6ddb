// The outdoor-area signs (sign kind "FRSCHILD"): signs of one size stacked from the top
// of A4 pages, each with its price and, in the new style, the arrow of the editor's
// direction beside the price.
#pragma once

#include <vovida/render/Laenge.h>
#include <vovida/schildsatz/Schildtexte.h>
#include <vovida/render/Schildumfeld.h>
#include <vovida/render/Zeichenergebnis.h>

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

namespace kesto::activex {
class VSPrinter;
}

namespace vovida {

// Everything a page of outdoor signs is drawn from.
struct FrSchilddaten {
  std::vector<Schildtexte> schilder;    // one per sign, in the order they stack
  std::optional<Length> breite, hoehe;  // from the size boxes; none where a box holds no number
  QImage pfeil;                         // the chosen direction's arrow, drawn in the new style
  Schildumfeld umfeld;
};

// The page geometry of one size: the left edge of every sign (whole millimetres, halves to
// the even neighbour) and how many signs a page holds. A height below FrSchildMindesthoehe gives
// signs of that height. Raises SchildhoeheUngueltig for a height
// that is no number or rounds to 0 or less, and std::runtime_error for a width that is
// no number.
struct FrSchildSeite {
  Length breite;
  Length hoehe;
  Length x0;
  int jeSeite = 1;
};
FrSchildSeite FrSchildSeiteBerechnen(std::optional<Length> breite, std::optional<Length> hoehe,
                                     const QString& personalName, const Schrifttabelle& tabelle);

// The lowest sign that holds its lines (creator with the person's name, three
// descriptions, base price, footer) in the fonts of the font table, in whole millimetres.
Length FrSchildMindesthoehe(const QString& personalName, const Schrifttabelle& tabelle);

// The layout entry: one ended document of every sign of the record. A size that
// FrSchildSeiteBerechnen refuses raises its error before the document starts.
Zeichenergebnis FrSchildZeichnen(const FrSchilddaten& d, kesto::activex::VSPrinter& vp);

}  // namespace vovida
