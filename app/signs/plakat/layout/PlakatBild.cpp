// The poster's page and frame, and what the plain-paper posters print around the article:
// frame, header picture, company logo and the headline.
#include <vovida/plakat_layout/Plakat.h>
#include <vovida/render/TextaufDruckformular.h>
#include <vovida/render/Textmass.h>
#include <vovida/render/Textsatz.h>
#include <vovida/render/Schriftdefinitionen.h>

#include <algorithm>
#include <vovida/render/Zeichnen.h>

#include <activex/Fonts.h>
#include <activex/Length.h>

namespace vovida {

namespace {

using kesto::activex::Box;
using kesto::activex::Length;
using kesto::activex::units;

void bildZeichnen(VSPrinter& vp, const QImage& bild, Length links, Length oben, Length breite, Length hoehe) {
  if (bild.isNull()) return;
  vp.DrawPicture(bild, links, oben, breite, hoehe);
}

}  // namespace

Plakatseite PlakatseiteZu(const QString& code) {
  Plakatseite seite;
  if (code == u"A3N" || code == u"A3F") {
    seite.breite = kA4Hoehe;
    seite.hoehe = mm(420);
    seite.massstab = 297.0 / 210.0;
    seite.versatz = 1;
  }
  seite.normalpapier = !(code == u"A4F" || code == u"A3F");
  return seite;
}

Box PlakatrahmenZu(const Plakatseite& seite, Length unterrand) {
  const double s = seite.massstab;
  return {mm(10 * s), mm(10 * s), mm(190 * s), (mm(287) - unterrand) * s};
}

Length PlakatBildZeichnen(const Plakatdaten& d, const Plakatseite& seite, Length unterrand,
                          const QString& ueberschrift, VSPrinter& vp) {
  const double s = seite.massstab;
  const Box r = PlakatrahmenZu(seite, unterrand);
  const auto rahmen = [&] { PolygonZeichnen(r.left, r.top, r.width, r.height, vp, 0, 0, 12, 0, 1); };
  rahmen();
  // Header picture and logo keep the places and sizes they were given in page units.
  bildZeichnen(vp, d.schildBild, units(581.4) * s, units(581.4) * s, units(10830) * s,
               units(3455.136966) * s);
  bildZeichnen(vp, d.tamselBild, units(627) * s, (mm(281.5) - unterrand) * s, units(5244) * s,
               units(854.7787839586032) * s);
  const Schriftslot& slot = d.umfeld.schrift(d.ueberschriftSlot + seite.versatz);
  // Centred in the frame and set smaller where it would run over the frame's line: the
  // big slots of some headlines are wider than the sheet at their size.
  const Length rand = (mm(10) + kRahmenabstand) * s;
  // Not below a readable floor (24 pt on A4): a headline that would need it is refused.
  const double boden = std::min(24 * s, *slot.groesse);
  if (GemessenGroesse(ueberschrift, slot, QStringLiteral("Kipp"), vp, seite.breite - rand * 2) < boden) {
    const Satzfeld feld{QStringLiteral("Überschrift"), ueberschrift};
    passtNicht({&feld, 1}, boden, QStringLiteral("auf das Plakat"),
               QStringLiteral("Bitte kürzen Sie die Überschrift."));
  }
  const Length zeile = mm(76 * s);
  const TextGemessenMass gesetzt = TextGemessenDrucken(ueberschrift, slot, QStringLiteral("Kipp"), vp, rand,
                                                       zeile, seite.breite - rand * 2);
  rahmen();
  // The letters' ink at the size they were set at: a descender may reach below the line.
  const kesto::activex::InkExtent tinte =
      TinteMessen(ueberschrift, {"Kipp", static_cast<double>(gesetzt.groesse)});
  return TextGemessenOben(slot, zeile) + std::max(tinte.baseline, tinte.bottom);
}

}  // namespace vovida
