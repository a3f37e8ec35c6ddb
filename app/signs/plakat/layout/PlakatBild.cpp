// The poster's page and frame, and what the plain-paper posters print around the article:
// frame, header picture, company logo and the headline.
#include "Plakat.h"
#include "TextaufDruckformular.h"
#include "Textmass.h"
#include "Textsatz.h"
#include "Schriftdefinitionen.h"

#include <algorithm>
#include "Zeichnen.h"

#include <activex/Fonts.h>
#include <activex/Length.h>

namespace vovida {

namespace {

using kesto::activex::Length;

void bildZeichnen(VSPrinter& vp, const QImage& bild, double links, double oben, double breite, double hoehe) {
  if (bild.isNull()) return;
  vp.DrawPicture(bild, Length::fromUnits(links), Length::fromUnits(oben), Length::fromUnits(breite),
                 Length::fromUnits(hoehe));
}

}  // namespace

Plakatseite PlakatseiteZu(const QString& code) {
  Plakatseite seite;
  if (code == u"A3N" || code == u"A3F") {
    seite.breite = 297;
    seite.hoehe = 420;
    seite.massstab = 297.0 / 210.0;
    seite.versatz = 1;
  }
  seite.normalpapier = !(code == u"A4F" || code == u"A3F");
  return seite;
}

Plakatrahmen PlakatrahmenZu(const Plakatseite& seite, double unterrand) {
  const double s = seite.massstab;
  return {10 * s, 10 * s, 190 * s, (287 - unterrand) * s};
}

double PlakatBildZeichnen(const Plakatdaten& d, const Plakatseite& seite, double unterrand,
                          const QString& ueberschrift, VSPrinter& vp) {
  const double s = seite.massstab;
  const Plakatrahmen r = PlakatrahmenZu(seite, unterrand);
  const auto rahmen = [&] {
    PolygonZeichnen(mm(r.links), mm(r.oben), mm(r.breite), mm(r.hoehe), vp, 0, 0, 12, 0, 1);
  };
  rahmen();
  bildZeichnen(vp, d.schildBild, 581.4 * s, 581.4 * s, 10830 * s, 3455.136966 * s);
  bildZeichnen(vp, d.tamselBild, 627 * s, (281.5 - unterrand) * 57 * s, 5244 * s, 854.7787839586032 * s);
  const Schriftslot& slot = d.umfeld.schrift(d.ueberschriftSlot + seite.versatz);
  Length hoehe;
  Length summe;
  // Centred in the frame and set smaller where it would run over the frame's line: the
  // big slots of some headlines are wider than the sheet at their size.
  const double rand = (10 + kRahmenabstand) * s;
  // Not below a readable floor (24 pt on A4): a headline that would need it is refused.
  const double boden = std::min(24 * s, *slot.groesse);
  if (GemessenGroesse(ueberschrift, slot, QStringLiteral("Kipp"), vp, mm(seite.breite - 2 * rand)) < boden) {
    const Satzfeld feld{QStringLiteral("Überschrift"), ueberschrift};
    passtNicht({&feld, 1}, boden, QStringLiteral("auf das Plakat"),
               QStringLiteral("Bitte kürzen Sie die Überschrift."));
  }
  TextGemessenDrucken(ueberschrift, slot, QStringLiteral("Kipp"), vp, mm(rand), mm(76 * s),
                      mm(seite.breite - 2 * rand), hoehe, summe);
  rahmen();
  // The letters' ink at the size they were set at: a descender may reach below the line.
  const kesto::activex::InkExtent tinte = TinteMessen(ueberschrift, {"Kipp", vp.FontSize()});
  return TextGemessenOben(slot, mm(76 * s)).mm() + std::max(tinte.baseline, tinte.bottom).mm();
}

}  // namespace vovida
