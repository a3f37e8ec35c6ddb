// Staff badges (sign kind "PERS"): the marked names of the badge editor, each as often as
// its badge count says, on an A4 sheet of two columns and eight rows.
#pragma once

#include <vovida/render/Laenge.h>
#include <vovida/render/Schildumfeld.h>
#include <vovida/render/Zeichenergebnis.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kesto::activex {
class VSPrinter;
}

namespace vovida {

// The sheet's cell where the next run starts; choosing the kind "PERS" sets both to 1.
struct PersonalschildGlobale {
  std::int16_t PersonalschildStartZeile = 1;
  std::int16_t PersonalschildStartSpalte = 1;
};
PersonalschildGlobale& personalschildGlobale();

inline constexpr int kSchilderJeZeile = 2;
inline constexpr int kZeilenJeBlatt = 8;

// What one run of badges draws from.
struct Personalschilddaten {
  QStringList namen;                    // the marked names, in the list's order
  double anzahl = 0;                    // badges per name (the count box as a number, 0 when it is none)
  std::optional<Length> breite, hoehe;  // badge size from its boxes; none where a box holds no number
  std::int16_t startZeile = 1, startSpalte = 1;  // the sheet's first free cell
  Firmenlogo logo;                               // the company logo and its proportion
  Schildumfeld umfeld;
};

// The layout entry: the whole preview document. A size that is no number ends the run
// with a conversion error at the first badge. Processes no pending events, so that
// nothing else runs while it draws.
Zeichenergebnis PersonalschilderDrucken(const Personalschilddaten& d, kesto::activex::VSPrinter& vp);

// One badge in the sheet's cell (column, row from 1): frame, logo and name.
void PersonalschildZeichnen(const Personalschilddaten& d, std::int16_t spalte, std::int16_t zeile,
                            const QString& name, kesto::activex::VSPrinter& vp);

}  // namespace vovida
