// The texts of one queued sign, as the layouts print them: filled by the queue editors
// from their boxes or from the sign queue's store (Warteschlange.h, Hauptpreis.h, editor side).
#pragma once

#include <vovida/render/Schildumfeld.h>

#include <QString>

namespace vovida {

// The texts of one sign, as a queue editor's fields hold them or a queue entry stores them.
struct Schildtexte {
  QString artNr, bez1, bez2, bez3, grundpreis, preisATS, preisEUR, ueberschrift, per, info;
};

// The prices a layout prints: the one of ETHW first with its mark, the other
// second. Without two prices the first gets the second currency's mark and the second
// is three blanks without a mark.
struct Schildpreise {
  QString preis, zeichen, zweiter, zweitesZeichen;
};
Schildpreise SchildpreiseWaehlen(const Schildtexte& texte, const Waehrungen& w);

}  // namespace vovida
