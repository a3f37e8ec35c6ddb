// The poster document: one page per article of the poster list, its texts and its price.
#include "NumberText.h"
#include "Plakat.h"
#include "PreisDrucken.h"
#include "Schriftdefinitionen.h"
#include "TextaufDruckformular.h"
#include "Warteschlange.h"
#include "Zeichnen.h"

#include <QDate>

#include <activex/Length.h>

#include <algorithm>
#include <services/Today.h>

namespace vovida {

namespace {

using kesto::activex::Length;
using kesto::activex::Percent;

constexpr double kPreisOben = 195;
// The price keeps at least the A4 poster's distance below the footer line, so that on A3,
// where the texts move down with the page, it does not cover them.
constexpr double kPreisUnterFuss = 36;

using Plakatfelder = Schildtexte;

QString heute() {
  const kesto::services::Date d = kesto::services::today();
  return QDate(d.year, d.month, d.day).toString(QStringLiteral("dd.MM.yyyy"));
}

// Returns the top of the footer line.
double texteDrucken(const Plakatfelder& f, const Plakatseite& seite, int stil, int ausrichtung, bool mitGrundpreis,
                    const QString& personalName, VSPrinter& vp) {
  const double s = seite.massstab;
  const int a = seite.versatz;
  const double y0 = (93 + stil / 2.0) * s;
  const double d = zahlAusText(Schriftdefinitionen()(19 + a, 4)).value_or(0);
  const double x = 34 * s;
  const double breite = 142 * s;
  const QString helvetica = QStringLiteral("Helvetica");
  const auto zeile = [&](const QString& text, double y, int slot) {
    TextboxStil st{ausrichtung, 0, 0, 0};
    SchriftTextDrucken(text, mm(x), mm(y), mm(breite), mm(0), static_cast<std::int16_t>(slot + a), helvetica, vp, st);
  };
  zeile(f.bez1, y0, 19);
  zeile(f.bez2, y0 + d, 19);
  zeile(f.bez3, y0 + 2 * d, 19);
  if (mitGrundpreis) zeile(f.grundpreis, y0 + 3 * d, 23);
  zeile(QStringLiteral("ArtNr.: ") + f.artNr + QStringLiteral(" Datum: ") + heute(), y0 + 4 * d, 23);
  TextboxStil ersteller{6, 0, 0, 0};
  SchriftTextDrucken(QStringLiteral("Erstellt durch ") + personalName + u' ', mm(10 * s), mm(6 * s), mm(0), mm(0),
                     static_cast<std::int16_t>(31 + a), QStringLiteral("Arial"), vp, ersteller);
  return y0 + 4 * d;
}

void preisDrucken(const Plakatfelder& f, const Plakatseite& seite, const Plakatrahmen& r, double fuss,
                  const Schildumfeld& umfeld, VSPrinter& vp) {
  const double oben = std::max(kPreisOben, fuss + kPreisUnterFuss);
  Schildpreise p = SchildpreiseWaehlen(f, umfeld.waehrungen);
  const auto slot = static_cast<std::int16_t>(27 + seite.versatz);
  PreisAusmass ausmass;
  // Centred in the frame, the label with its own frame kept inside the poster's.
  const double rand = kRahmenabstand * seite.massstab;
  const Preisetikett etikett{.preis = p.preis,
                            .waehrung = p.zeichen,
                            .einheit = f.per,
                            .info = f.info,
                            .slot = slot,
                            .x = mm(r.links + rand),
                            .y = mm(oben),
                            .breite = mm(r.breite - 2 * rand),
                            .nebenpreis = &p.zweiter,
                            .nebenwaehrung = &p.zweitesZeichen};
  if (umfeld.neuerStil)
    PreisDrucken(vp, etikett, ausmass);
  else
    PreisPolygonDrucken(vp, etikett, ausmass);
}

}  // namespace

void PlakatZeichnen(const Plakatdaten& d, VSPrinter& vp) {
  const Plakatseite seite = PlakatseiteZu(d.plakatart);
  const int stil = d.umfeld.neuerStil ? 20 : 0;
  // A plain count: a long queue is still one page per article.
  const std::size_t seiten = d.schilder.size();

  vp.StartDoc();
  // The frame is the same on every page: its raise is asked of the server once per run.
  const double unterrand = Plakatunterrand();
  const Plakatrahmen rahmen = PlakatrahmenZu(seite, unterrand);
  for (std::size_t i = 0; i < seiten; ++i) {
    const Plakatfelder& f = d.schilder[i];
    if (seite.normalpapier) PlakatBildZeichnen(d, seite, unterrand, f.ueberschrift, vp);
    if (seiten == 1 && !d.bild.isNull())
      vp.DrawPicture(d.bild, Length::fromUnits(d.bildLinks * 57.0), Length::fromUnits(d.bildOben * 57.0),
                     Percent{double(d.bildBreite)}, Percent{double(d.bildHoehe)});
    const double fuss = texteDrucken(f, seite, stil, d.ausrichtung, d.umfeld.grundpreis, d.umfeld.personalName, vp);
    preisDrucken(f, seite, rahmen, fuss, d.umfeld, vp);
    RasterZeichnen(mm(seite.breite), mm(seite.hoehe), vp, mm(10),
                   d.umfeld.raster ? 1 : 0);
    if (i + 1 < seiten) vp.NewPage();
  }
  vp.EndDoc();
}

}  // namespace vovida
