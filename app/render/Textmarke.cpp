/*
 * Sets a headline inside an oval. The oval's chord at the line's height limits the width, and the
 * line is shrunk to fit it. A headline that would fall below the smallest allowed size raises the
 * fit error instead of being drawn.
 */
#include <vovida/render/Textmarke.h>

#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/render/TextaufDruckformular.h>
#include <vovida/render/Textmass.h>
#include <vovida/render/Textsatz.h>

#include <algorithm>
#include <cmath>

namespace vovida {

Length Oval::sehne(Length y1, Length y2) const {
  const Length a = (rechts - links) / 2, b = (unten - oben) / 2, mitte = (oben + unten) / 2;
  // The band edge farther from the centre gives the narrower chord, so the whole line fits. For
  // example, d = 0.6 gives 2a × 0.8, and d ≥ 1 (a band reaching past the oval) gives zero width.
  const double d = std::max(std::abs((y1 - mitte) / b), std::abs((y2 - mitte) / b));
  return d >= 1 ? Length() : a * (2 * std::sqrt(1 - d * d));
}

void UeberschriftImOval(const QString& text, const Schriftslot& schrift, const QString& schriftname,
                        const Oval& oval, Length y, double boden, const QString& wo,
                        kesto::activex::VSPrinter& vp, std::optional<kesto::activex::Colour> hintergrund) {
  const Length oben = TextGemessenOben(schrift, y);
  // Found again as the line is set smaller: a lower line has a wider chord.
  Length breite = oval.rechts - oval.links;
  // The line is as high as its last character at the size it is set at in the band.
  const QList<uint> zeichen = text.toUcs4();
  // At most four rounds: a narrower width sets the line smaller and so lower, which can widen the
  // chord again. The loop stops as soon as the chord holds the width.
  for (int schritt = 0; schritt < 4; ++schritt) {
    Length hoehe;
    if (!zeichen.isEmpty()) {
      const double groesse = GemessenGroesse(text, schrift, schriftname, vp, breite);
      const QString letztes = QString::fromUcs4(reinterpret_cast<const char32_t*>(&zeichen.back()), 1);
      hoehe = TextMessen(letztes, {schriftname.toStdString(), groesse, false}).hoehe;
    }
    const Length sehne = oval.sehne(oben, oben + hoehe);
    if (sehne >= breite) break;
    breite = sehne;
  }
  boden = std::min(boden, *schrift.groesse);
  // passtNicht throws, so a headline that does not fit is never drawn.
  if (breite <= Length() || GemessenGroesse(text, schrift, schriftname, vp, breite) < boden) {
    const Satzfeld feld{QStringLiteral("Überschrift"), text};
    passtNicht({&feld, 1}, boden, wo, QStringLiteral("Bitte kürzen Sie die Überschrift."));
  }
  const Length mitte = (oval.links + oval.rechts) / 2;
  TextGemessenDrucken(text, schrift, schriftname, vp, mitte - breite / 2, y, breite, hintergrund);
}

}  // namespace vovida
