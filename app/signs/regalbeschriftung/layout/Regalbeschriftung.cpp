#include "Regalbeschriftung.h"

#include "NumberText.h"
#include "PreisDrucken.h"
#include "Preisplatz.h"
#include "RuntimeError.h"
#include "Schildhoehe.h"
#include "Schildtexte.h"
#include "Schriftdefinitionen.h"
#include "Seitenfolge.h"
#include "TextaufDruckformular.h"
#include "Textmarke.h"
#include "Textmass.h"
#include "Textsatz.h"
#include "Zeichnen.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <activex/Barcode.h>
#include <activex/Fonts.h>
#include <activex/VSPrinter.h>

namespace vovida {

namespace {

using kesto::activex::units;

const QString kQuelle = QStringLiteral("RegalschilderDrucken");

// Readable floors, points: headline, description lines, base price.
constexpr double kBodenUeberschrift = 10;
constexpr double kBodenText = 7;
constexpr double kBodenGrundpreis = 6;

double zahl(std::optional<Length> wert) {
  if (!wert) typenUnvertraeglich(kQuelle);
  return wert->mm();
}

// The label's font slots.
constexpr int kSlotBeschreibung = 22;  // the description lines
constexpr int kSlotFuss = 26;          // article number, date and base price
constexpr int kSlotPreis = 30;
constexpr int kSlotErsteller = 34;  // "Erstellt durch ..."

struct Lauf {
  const Regalschilddaten& d;
  VSPrinter& vp;
  QString* letzterStrichcode;
  double B;
  double H;

  const Schriftslot& slot(int nummer) const { return d.umfeld.schrift(nummer); }
  void etikett(const Schildtexte& t, const QString& ean, double oben);
  double preisUnterArtNr(const QString& artNr, double oben);
};

// The widest price label whose turned top edge stays below the article-number line.
double Lauf::preisUnterArtNr(const QString& artNr, double oben) {
  const Textausmass text = TextMessen(artNr, Slotschrift(slot(kSlotFuss), QStringLiteral("Helvetica")));
  const double textbreite = text.breite.mm();
  const double textLinks = 20 + 0.76 * B + (0.2 * B - textbreite) / 2;
  const double textOben = oben + 15 + 0.24 * H + slot(kSlotFuss).topKorrektur->mm();
  const Hindernis zeile{mm(textLinks), mm(textOben), mm(textLinks + textbreite),
                        mm(textOben + text.hoehe.mm())};
  const double preisOben = oben + 15 + 0.45 * H + slot(kSlotPreis).topKorrektur->mm();
  return Preisplatz(mm(20 + 0.48 * B), mm(preisOben), mm(0.49 * B), 8, {&zeile, 1}).mm();
}

void Lauf::etikett(const Schildtexte& t, const QString& ean, double oben) {
  PolygonZeichnen(mm(20), mm(15 + oben), mm(B), mm(H), vp, kSchwarz, 2, 0, kSchwarz, 1);
  PolygonZeichnen(mm(22), mm(16 + oben), mm(B - 4), mm(H - 2), vp, kSchwarz, 0, 10, kWeiss, 0);

  // The text mark behind the headline.
  vp.setPenStyle(0);
  vp.setPenColor(0);
  vp.setBrushStyle(0);
  vp.setBrushColor(d.textMarkeFarbe);
  vp.setPenWidth(units(12));
  const Oval oval{mm(1596 / 57.0), mm(oben + 1083 / 57.0), mm(20 + 0.68 * B), mm(oben + 15 + 0.44 * H)};
  vp.DrawEllipse(oval.links, oval.oben, oval.rechts, oval.unten);

  const std::int16_t ueberschrift = UeberschriftSlot(d.ueberschriftart, Ueberschriftformat::Regaletikett);
  const QString wo = QStringLiteral("auf das Regaletikett");
  UeberschriftImOval(t.ueberschrift, slot(ueberschrift), QStringLiteral("Kipp"), oval, mm(oben + 21),
                     kBodenUeberschrift, wo, vp, d.textMarkeFarbe);

  const double zeile = slot(kSlotBeschreibung).abstand->mm();
  const double zeile1 = oben + 15 + 0.44 * H;
  const QString helvetica = QStringLiteral("Helvetica");
  // The descriptions end where the price's slot begins: one size for the three lines, wrapped
  // within their room where one is too long at the floor.
  const double textbreite = 0.48 * B - 17;
  const auto schrift = [&](int nummer) { return Slotschrift(slot(nummer), helvetica); };
  const auto beschreibung = [&](const QString& text, double y, int nummer, const Gesetzt& satz,
                                std::size_t i) {
    TextboxStil links{9, 1, 1, 5, satz.groesse};  // the text starts at the box's left edge
    SchriftTextDrucken(text, mm(35), mm(y), mm(textbreite), satz.zeilen[i] > 1 ? satz.hoehe(i) : mm(0),
                       slot(nummer), helvetica, vp, links);
  };
  const std::array<Satzfeld, 3> felder{{{QStringLiteral("Bezeichnung 1"), t.bez1},
                                        {QStringLiteral("Bezeichnung 2"), t.bez2},
                                        {QStringLiteral("Bezeichnung 3"), t.bez3}}};
  const double zeilenhoehe = TextMessen(QStringLiteral("X"), schrift(kSlotBeschreibung)).hoehe.mm();
  const Zeilenplan plan = ZeilenPlanen(felder, schrift(kSlotBeschreibung), zeile1, zeile, textbreite,
                                       3 * std::max(zeile, zeilenhoehe), kBodenText, wo);
  for (std::size_t i = 0; i < felder.size(); ++i)
    beschreibung(plan.satz.texte[i], plan.oben[i], kSlotBeschreibung, plan.satz, i);
  if (d.umfeld.grundpreis) {
    const Satzfeld feld{QStringLiteral("Grundpreis"), t.grundpreis};
    const Gesetzt satz =
        TexteSetzen({&feld, 1}, schrift(kSlotFuss), {mm(textbreite), Length(), kBodenGrundpreis, wo});
    beschreibung(satz.texte[0], std::max(zeile1 + 3 * zeile, plan.unten), kSlotFuss, satz, 0);
  }

  if (letzterStrichcode) *letzterStrichcode = ean;
  // Rendered in the proportion of its box (about 4 pixels per mm), so that it fills the box
  // without its digits being squashed.
  const QImage strichcode = kesto::activex::Barcode::render(ean, static_cast<int>(std::lround(4 * 0.2 * B)),
                                                            static_cast<int>(std::lround(4 * 0.16 * H)));
  if (!strichcode.isNull())
    vp.DrawPicture(strichcode, units(57 * (20 + 0.75 * B)), units(57 * oben + 969), units(57 * 0.2 * B),
                   units(57 * 0.16 * H));

  TextboxStil mitte{4};
  SchriftTextDrucken(QStringLiteral("ArtNr.: ") + t.artNr, mm(20 + 0.76 * B), mm(oben + 15 + 0.24 * H),
                     mm(0.2 * B), mm(0), slot(kSlotFuss), helvetica, vp, mitte);
  TextboxStil rechts{5};
  SchriftTextDrucken(QStringLiteral("Datum: ") + d.umfeld.datum(), mm(20),
                     mm(oben + 15 + H - slot(kSlotFuss).abstand->mm()), mm(B - 4), mm(0), slot(kSlotFuss),
                     helvetica, vp, rechts);
  TextboxStil links{0};
  SchriftTextDrucken(QStringLiteral("Erstellt durch ") + d.umfeld.personalName, mm(23), mm(oben + 17), mm(0),
                     mm(0), slot(kSlotErsteller), QStringLiteral("Arial"), vp, links);

  const Schildpreise p = SchildpreiseWaehlen(t, d.umfeld.waehrungen);
  const Preisetikett etikett{
      .preis = Etikettpreis(p.preis),
      .waehrung = p.zeichen,
      .einheit = t.per,
      .info = t.info,
      .slot = kSlotPreis,
      .schrifttabelle = d.umfeld.tabelle(),
      .x = mm(20 + 0.48 * B),
      .y = mm(oben + 15 + 0.45 * H),
      .breite = mm(0.49 * B),
      .optionen = {.hoechstquer = mm(preisUnterArtNr(QStringLiteral("ArtNr.: ") + t.artNr, oben))},
      .nebenpreis = p.zweiter,
      .nebenwaehrung = p.zweitesZeichen,
      .schriften = d.umfeld.preisschriften};
  if (d.umfeld.neuerStil)
    PreisDrucken(vp, etikett);
  else
    PreisPolygonDrucken(vp, etikett);

  RasterZeichnen(mm(210), mm(297), vp, mm(10), d.umfeld.raster ? 1 : 0);
}

}  // namespace

void RegalschilderDrucken(const Regalschilddaten& d, VSPrinter& vp, QString* letzterStrichcode) {
  const double breite = zahl(d.breite);
  const Schildhoehe hoehe = SchildhoeheLesen(d.hoehe);
  Lauf lauf{d, vp, letzterStrichcode, breite, hoehe.mm};

  Seitenfolge folge(vp, hoehe.jeSeite, 0, Seitenfolge::Abbruch::beenden);
  for (std::size_t i = 0; i < d.schilder.size(); ++i) {
    const QString strichcode = i < d.strichcodes.size() ? d.strichcodes[i] : QString();
    lauf.etikett(d.schilder[i], strichcode, folge.naechster() * hoehe.mm);
  }
  // The price information is set inside the price label: where it is cut, its field is named.
  std::vector<Satzfeld> infos;
  for (const Schildtexte& t : d.schilder)
    if (!t.info.trimmed().isEmpty()) infos.push_back({QStringLiteral("Preisinfo"), t.info});
  if (auto fehler = folge.beenden(QStringLiteral("auf das Regaletikett"), infos)) throw *fehler;
}

}  // namespace vovida
