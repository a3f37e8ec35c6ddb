/*
 * Reads the company logo's folder and size ratio from the PLAKAT parameters and loads Logo.bmp
 * from that folder into the start window, whose picture FirmenlogoLesen returns.
 */
#include <vovida/warteschlange/Firmenlogo.h>

#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/text/NumberText.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/text/TextKonvertierung.h>

#include <optional>

namespace vovida {

QString Logoordner() {
  // Each @ in the stored folder becomes a backslash.
  return TextErsetzen(ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("FIRMENLOGO")),
                      QStringLiteral("@"), QStringLiteral("\\"), true);
}

bool FirmenlogoLaden() {
  return fensterliste().holen<FMStart>().LogoLaden(Logoordner() + QStringLiteral("\\Logo.bmp"));
}

double LogoVerhaeltnis() {
  const QString wert = ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("F-LOGO-QZM"));
  const std::optional<double> zahl = zahlAusText(wert);
  // Missing, unreadable, zero or negative ratios give 0.
  return zahl && *zahl > 0 ? *zahl : 0;
}

Firmenlogo FirmenlogoLesen() { return {fensterliste().holen<FMStart>().LogoBild, LogoVerhaeltnis()}; }

}  // namespace vovida
