// The texts of one queued sign, as the layouts print them: filled by the queue editors
// from their boxes or from the sign queue's store (Warteschlange.h, editor side).
#pragma once

#include "Schildumfeld.h"

#include <QString>

namespace vovida {

// The texts of one sign, as a queue editor's fields hold them or a queue entry stores them.
struct Schildtexte {
  QString artNr, bez1, bez2, bez3, grundpreis, preisATS, preisEUR, ueberschrift, per, info;
};

// Sets both prices of the texts from a price of the main currency (WWSHW): that price
// formatted, and the other through the conversion factor, rounded to cents. A price that
// is no number (a percentage among them) is kept as given with the other empty, as is the
// other without a usable factor.
void HauptpreisSetzen(Schildtexte& texte, const QString& preis, const Waehrungen& w);

// The prices a layout prints: the one of ETHW first with its mark, the other
// second. Without two prices the first gets the second currency's mark and the second
// is three blanks without a mark.
struct Schildpreise {
  QString preis, zeichen, zweiter, zweitesZeichen;
};
Schildpreise SchildpreiseWaehlen(const Schildtexte& texte, const Waehrungen& w);

}  // namespace vovida
