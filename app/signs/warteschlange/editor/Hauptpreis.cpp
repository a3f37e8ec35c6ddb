/*
 * Sets a sign's main-currency price from a queue text and derives the other currency's price
 * through the factor.
 */
#include <vovida/warteschlange/Hauptpreis.h>

#include <vovida/text/NumberText.h>
#include <vovida/text/Preistext.h>

#include <optional>

namespace vovida {

void HauptpreisSetzen(Schildtexte& t, const QString& preis, const Waehrungen& w) {
  const bool ats = w.WWSHW == u"ATS";
  QString& haupt = ats ? t.preisATS : t.preisEUR;
  QString& neben = ats ? t.preisEUR : t.preisATS;
  neben.clear();
  const QString gefiltert = ZahlFiltern(preis);
  // A percentage or a non-number stays as given, with no second price.
  const std::optional<double> v = gefiltert.endsWith(u'%') ? std::nullopt : zahlAusText(gefiltert);
  if (!v) {
    haupt = preis;
    return;
  }
  haupt = PreisFormatieren(*v);
  const std::optional<double> faktor = zahlAusText(w.Faktor);
  // ATS divides by the factor and EUR multiplies; a zero or unreadable factor leaves the second
  // price empty.
  if (faktor && *faktor != 0) neben = PreisFormatieren(rundenGerade(ats ? *v / *faktor : *v * *faktor, 2));
}

}  // namespace vovida
