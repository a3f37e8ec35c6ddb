/*
 * Derives a sign's two prices from one main-currency price and picks which price and currency mark
 * a layout prints first. HauptpreisSetzen writes preisATS and preisEUR, which SchildpreiseWaehlen
 * later reads.
 */
#include "Schildtexte.h"

#include "Preistext.h"
#include "NumberText.h"

#include <optional>

namespace vovida {

void HauptpreisSetzen(Schildtexte& t, const QString& preis, const Waehrungen& w) {
  const bool ats = w.WWSHW == u"ATS";
  QString& haupt = ats ? t.preisATS : t.preisEUR;
  QString& neben = ats ? t.preisEUR : t.preisATS;
  // Clearing the other price first means every early return leaves it empty, never stale.
  neben.clear();
  const QString gefiltert = ZahlFiltern(preis);
  const std::optional<double> v = gefiltert.endsWith(u'%') ? std::nullopt : zahlAusText(gefiltert);
  if (!v) {
    haupt = preis;
    return;
  }
  haupt = PreisFormatieren(*v);
  const std::optional<double> faktor = zahlAusText(w.Faktor);
  // With ATS as main the price is divided, so 100 with factor 8 gives 12,50. With EUR it is
  // multiplied, so 12,5 × 13,7603 = 172,00375 rounds to 172,00. A factor of 0 or one that is not a
  // number leaves the other price empty.
  if (faktor && *faktor != 0) neben = PreisFormatieren(rundenGerade(ats ? *v / *faktor : *v * *faktor, 2));
}

Schildpreise SchildpreiseWaehlen(const Schildtexte& t, const Waehrungen& w) {
  const bool euro = w.ETHW == u"EUR";
  if (!w.zweiPreise) return {euro ? t.preisEUR : t.preisATS, w.NW, QStringLiteral("   "), QString()};
  if (euro) return {t.preisEUR, w.NW, t.preisATS, w.HW};
  return {t.preisATS, w.HW, t.preisEUR, w.NW};
}

}  // namespace vovida
