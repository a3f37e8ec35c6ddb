// The poster document: one page per article of the poster list, its texts and its price.
#include <vovida/text/NumberText.h>
#include <vovida/plakat_layout/Plakat.h>
#include <vovida/render/PreisDrucken.h>
#include <vovida/schildsatz/Schildtexte.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/render/Seitenfolge.h>
#include <vovida/render/TextaufDruckformular.h>
#include <vovida/render/Textmass.h>
#include <vovida/render/Textsatz.h>
#include <vovida/render/Zeichnen.h>

#include <activex/Fonts.h>
#include <activex/Length.h>

#include <algorithm>
#include <array>

namespace vovida {

namespace {

using kesto::activex::Length;
using kesto::activex::Percent;

// The poster's font slots on A4; A3 uses the same ones shifted by the page's offset.
constexpr int kSlotBezeichnung = 19;  // the three description lines
constexpr int kSlotFuss = 23;         // base price, article number and date
constexpr int kSlotPreis = 27;
constexpr int kSlotErsteller = 31;  // "Erstellt durch ..."

constexpr Length kPreisOben = mm(195);
// The price keeps at least the A4 poster's distance below the footer line, so that on A3,
// where the texts move down with the page, it does not cover them.
constexpr Length kPreisUnterFuss = mm(36);

using Plakatfelder = Schildtexte;

// Readable floors in points on A4, A3 in proportion: the description lines and the footer
// lines (base price, article number).
constexpr double kBodenBezeichnung = 16;
constexpr double kBodenFuss = 8;

// Returns the top of the footer line.
// The descriptions begin below the headline's letters (kopfUnten).
Length texteDrucken(const Plakatfelder& f, const Plakatseite& seite, int stil, Length kopfUnten,
                    int ausrichtung, const Schildumfeld& umfeld, VSPrinter& vp) {
  const double s = seite.massstab;
  const int a = seite.versatz;
  const Length y0 = std::max(mm((93 + stil / 2.0) * s), kopfUnten);
  const auto slot = [&](int a4) -> const Schriftslot& { return umfeld.schrift(a4 + a); };
  const Length d = *slot(kSlotBezeichnung).abstand;
  const Length x = mm(34 * s);
  const Length breite = mm(142 * s);
  const QString helvetica = QStringLiteral("Helvetica");
  const QString wo = QStringLiteral("auf das Plakat");
  const auto schrift = [&](int a4) { return Slotschrift(slot(a4), helvetica); };
  const auto zeile = [&](const QString& text, Length y, int a4, const Gesetzt& satz, std::size_t i) {
    TextboxStil st{ausrichtung, 0, 0, 0, satz.groesse};
    SchriftTextDrucken(text, x, y, breite, satz.zeilen[i] > 1 ? satz.hoehe(i) : Length(), slot(a4), helvetica,
                       vp, st);
  };
  // The three lines of one article at one size; a line too long for the width at the floor
  // wraps, the three within the room they have at the font's size.
  const std::array<Satzfeld, 3> felder{{{QStringLiteral("Bezeichnung 1"), f.bez1},
                                        {QStringLiteral("Bezeichnung 2"), f.bez2},
                                        {QStringLiteral("Bezeichnung 3"), f.bez3}}};
  const Length zeilenhoehe = TextMessen(QStringLiteral("X"), schrift(kSlotBezeichnung)).hoehe;
  const Zeilenplan plan = ZeilenPlanen(felder, schrift(kSlotBezeichnung), y0, d, breite,
                                       std::max(d, zeilenhoehe) * 3, kBodenBezeichnung * s, wo);
  for (std::size_t i = 0; i < felder.size(); ++i)
    zeile(plan.satz.texte[i], plan.oben[i], kSlotBezeichnung, plan.satz, i);
  // The footer lines below the last line's bottom, also where that reaches past the spacing.
  Length unten = plan.unten;
  const auto fusszeile = [&](const QString& name, const QString& text, Length y) {
    const Satzfeld feld{name, text};
    const Gesetzt satz = TexteSetzen({&feld, 1}, schrift(kSlotFuss), {breite, Length(), kBodenFuss * s, wo});
    const Length oben = std::max(y, unten);
    zeile(satz.texte[0], oben, kSlotFuss, satz, 0);
    unten = oben + satz.hoehe(0);
    return oben;
  };
  if (umfeld.grundpreis) fusszeile(QStringLiteral("Grundpreis"), f.grundpreis, y0 + d * 3);
  const Length fuss = fusszeile(
      QStringLiteral("ArtNr."),
      QStringLiteral("ArtNr.: ") + f.artNr + QStringLiteral(" Datum: ") + umfeld.datum(), y0 + d * 4);
  TextboxStil ersteller{6, 0, 0, 0};
  SchriftTextDrucken(QStringLiteral("Erstellt durch ") + umfeld.personalName + u' ', mm(10 * s), mm(6 * s),
                     Length(), Length(), slot(kSlotErsteller), QStringLiteral("Arial"), vp, ersteller);
  return fuss;
}

void preisDrucken(const Plakatfelder& f, const Plakatseite& seite, const kesto::activex::Box& r, Length fuss,
                  const Schildumfeld& umfeld, VSPrinter& vp) {
  const Length oben = std::max(kPreisOben, fuss + kPreisUnterFuss);
  const Schildpreise p = SchildpreiseWaehlen(f, umfeld.waehrungen);
  const auto slot = static_cast<std::int16_t>(kSlotPreis + seite.versatz);
  // Centred in the frame, the label with its own frame kept inside the poster's.
  const Length rand = kRahmenabstand * seite.massstab;
  const Preisetikett etikett{.preis = Etikettpreis(p.preis),
                             .waehrung = p.zeichen,
                             .einheit = f.per,
                             .info = f.info,
                             .slot = slot,
                             .schrifttabelle = umfeld.tabelle(),
                             .x = r.left + rand,
                             .y = oben,
                             .breite = r.width - rand * 2,
                             .nebenpreis = p.zweiter,
                             .nebenwaehrung = p.zweitesZeichen,
                             .schriften = umfeld.preisschriften};
  if (umfeld.neuerStil)
    PreisDrucken(vp, etikett);
  else
    PreisPolygonDrucken(vp, etikett);
}

}  // namespace

namespace {

void plakateZeichnen(const Plakatdaten& d, VSPrinter& vp) {
  const Plakatseite seite = PlakatseiteZu(d.plakatart);
  const int stil = d.umfeld.neuerStil ? 20 : 0;
  // A plain count: a long queue is still one page per article.
  const std::size_t seiten = d.schilder.size();

  Seitenfolge folge(vp);
  // The frame is the same on every page.
  const Length unterrand = d.unterrand;
  const kesto::activex::Box rahmen = PlakatrahmenZu(seite, unterrand);
  for (std::size_t i = 0; i < seiten; ++i) {
    folge.naechster();
    const Plakatfelder& f = d.schilder[i];
    const Length kopfUnten =
        seite.normalpapier ? PlakatBildZeichnen(d, seite, unterrand, f.ueberschrift, vp) : Length();
    if (seiten == 1 && !d.bild.isNull())
      vp.DrawPicture(d.bild, d.bildLinks, d.bildOben, Percent{double(d.bildBreite)},
                     Percent{double(d.bildHoehe)});
    const Length fuss = texteDrucken(f, seite, stil, kopfUnten, d.ausrichtung, d.umfeld, vp);
    preisDrucken(f, seite, rahmen, fuss, d.umfeld, vp);
    RasterZeichnen(seite.breite, seite.hoehe, vp, mm(10), d.umfeld.raster ? 1 : 0);
  }
  if (auto fehler = folge.beenden(QStringLiteral("auf das Plakat"))) throw *fehler;
}

}  // namespace

Zeichenergebnis PlakatZeichnen(const Plakatdaten& d, VSPrinter& vp) {
  return passfehlerAlsWert([&](Zeichenergebnis&) { plakateZeichnen(d, vp); });
}

}  // namespace vovida
