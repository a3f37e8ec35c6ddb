/*
 * Orders the two prices of a sign and their currency marks by ETHW and whether two prices are
 * shown.
 */
#include <vovida/schildsatz/Schildtexte.h>

namespace vovida {

Schildpreise SchildpreiseWaehlen(const Schildtexte& t, const Waehrungen& w) {
  const bool euro = w.ETHW == u"EUR";
  if (!w.zweiPreise) return {euro ? t.preisEUR : t.preisATS, w.NW, QStringLiteral("   "), QString()};
  if (euro) return {t.preisEUR, w.NW, t.preisATS, w.HW};
  return {t.preisATS, w.HW, t.preisEUR, w.NW};
}

}  // namespace vovida
