#include <vovida/tiles_layout/FliesenschilderDrucken.h>

#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/tiles_layout/Fliesendaten.h>
#include <vovida/tiles_layout/FliesenschildMasse.h>
#include <vovida/tiles_layout/Fliesenslots.h>
#include <vovida/tiles_layout/FliesenschildZelle.h>
#include <vovida/text/NumberText.h>
#include <vovida/render/PreisDrucken.h>
#include <vovida/render/Preisplatz.h>
#include <vovida/render/Seitenfolge.h>
#include <vovida/render/Textmarke.h>
#include <vovida/render/Textsatz.h>
#include <vovida/text/TextKonvertierung.h>
#include <vovida/tiles_layout/Unterartikeltabelle.h>
#include <vovida/render/Zeichnen.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vovida {

namespace {

using kesto::activex::units;

// The logo's height as a part of half the sign width; 0 (no logo, the block moves up)
// when the parameter is empty or no number.
double logoVerhaeltnis(const QString& wert) {
  const std::optional<double> zahl = zahlAusText(wert);
  return zahl && *zahl > 0 ? *zahl : 0;
}

void verkaufsrahmen(const Fliesenmasse& m, const Fliesenschilddaten& u, VSPrinter& vp) {
  PolygonZeichnen(m.X0, m.Y0, m.breite, m.hoehe, vp, 0, 0, 10, 0, 1);
  PolygonZeichnen(m.X0 + m.breite + m.g / 2, m.Y0, m.streifen, m.hoehe, vp, 0, 1, 0, 0, 1);
  if (m.band > Length() && !u.Logo.isNull())
    vp.DrawPicture(u.Logo, m.X0 + m.breite / 4, m.Y0 + m.u * 2, m.breite / 2, m.band);
}

// The label's white field begins where its frame runs, 2 mm in; the main columns, laid
// out from the outer edge, are set to scale inside it, so no frame line crosses a text.
constexpr Length kFeldRand = mm(2);
// The label's texts keep 2 mm inside its white field; the lines at its foot are 4 mm high.
constexpr Length kTextRand = kFeldRand * 2;
constexpr Length kFusszeile = mm(4);
// The cut marks at the label's corners, and the oval's distance from its edges.
constexpr Length kSchnittmarke = mm(5);
constexpr Length kOvalRand = mm(6);
// The width of the unit line and the shelf line beside the main price.
constexpr Length kEinheitBreite = mm(30);

void spaltenInsFeld(Fliesenmasse& m) {
  const double f = (m.breite - kFeldRand * 2) / m.breite;
  for (int i = 1; i <= 4; ++i) {
    m.Cx[i] = m.X0 + kFeldRand + (m.Cx[i] - m.X0) * f;
    m.Cw[i] = m.Cw[i] * f;
  }
}

void beschriftungsrahmen(const Fliesenmasse& m, const Fliesenschilddaten& u, VSPrinter& vp) {
  PolygonZeichnen(m.X0, m.Y0, m.breite, m.hoehe, vp, 0, 2, 0, 0, 1);
  PolygonZeichnen(m.X0 + kFeldRand, m.Y0 + kFeldRand, m.breite - kFeldRand * 2, m.hoehe - kFeldRand * 2, vp,
                  0, 0, 10, kWeiss, 0);
  const struct {
    Length x, y;
    Ecke ecke;
  } ecken[] = {{m.X0, m.Y0, Ecke::LinksOben},
               {m.X0 + m.breite, m.Y0, Ecke::RechtsOben},
               {m.X0, m.Y0 + m.hoehe, Ecke::LinksUnten},
               {m.X0 + m.breite, m.Y0 + m.hoehe, Ecke::RechtsUnten}};
  for (const auto& e : ecken) RahmenZeichnen(e.x, e.y, kSchnittmarke, kSchnittmarke, e.ecke, vp, 0, 0, 0);

  vp.setPenStyle(0);
  vp.setPenColor(0);
  vp.setBrushStyle(0);
  vp.setBrushColor(u.textmarkeFarbe);
  vp.setPenWidth(units(12));
  const Length links = m.X0 + kOvalRand, oben = m.Y0 + kOvalRand;
  const Length rechts = m.X0 + m.breite - kOvalRand, unten = m.Y0 + m.band;
  vp.DrawEllipse(links, oben, rechts, unten);

  // Its headline keeps inside the oval, not below 8 pt.
  UeberschriftImOval(u.Ueberschrift, u.umfeld.schrift(u.ueberschriftSlot), QStringLiteral("Helvetica"),
                     Oval{links, oben, rechts, unten}, m.Y0 * 0.9 + m.band / 2, 8,
                     QStringLiteral("auf das Fliesenschild"), vp, u.textmarkeFarbe);
}

// Label and value pairs; a row without a second pair lets its value run over three columns.
struct Hauptzeile {
  const char* marke1;
  QString wert1;
  const char* marke2;
  QString wert2;
};

std::array<Hauptzeile, 5> hauptzeilen(const Fliesendaten& d, const Fliesenschilddaten& u) {
  return {{{"Art.Nr.:", u.ArtNr, "Tamsel.Art.Nr.:", d.haupt(9)},
           {"Sortierung:", d.haupt(2), "Größe:", d.haupt(7)},
           {"Abriebgruppe:", d.haupt(5), "frostsicher:", d.haupt(8)},
           {"Fliesentype:", u.Fliesentype, nullptr, {}},
           {"Verfügbarkeit:", d.haupt(6), nullptr, {}}}};
}

// Draws the texts of the sign, or only notes where they would lie, for the main price to
// keep clear of.
struct Belegung {
  VSPrinter& vp;
  const Schrifttabelle& tabelle;
  bool nurMessen = false;
  std::vector<Hindernis> flaechen;

  void zelle(const QString& text, Length x, Length y, Length breite, Length hoehe, int slot,
             const char* schrift, TextboxStil stil = {}) {
    if (!nurMessen)
      Fliesenzelle(text, x, y, breite, hoehe, tabelle.schrift(slot), schrift, vp, stil);
    else if (!text.trimmed().isEmpty())
      flaechen.push_back(Textflaeche(text, x, y, breite, hoehe, tabelle.schrift(slot),
                                     QString::fromUtf8(schrift), stil.ausrichtung, vp));
  }
};

// typWeit: the tile type's value runs over three columns, as the layout has it; else it
// keeps to its own column, where the price needs the room.
void hauptartikel(const Fliesenmasse& m, bool beschriftung, const Fliesendaten& d,
                  const Fliesenschilddaten& u, bool typWeit, Belegung& belegt) {
  VSPrinter& vp = belegt.vp;
  const int b = m.basis;
  belegt.zelle(d.haupt(1), m.X0 + m.g * 2, m.Y0 + m.u * 4 + m.band, m.breite - m.g * 4, m.texthoehe[1],
               b + kVersatzAlias, "KIPP", {7, 10, 0, 0});

  const QString satz = u.hauptErklaerung ? Verpackungserklaerung(d.haupt(14), d.haupt(15), d.haupt(16),
                                                                 d.haupt(17), d.haupt(12))
                                         : QString();
  if (beschriftung)
    belegt.zelle(satz, m.X0 + kTextRand, m.Y0 + m.hoehe - kFeldRand - kFusszeile, m.breite - kTextRand * 2,
                 kFusszeile, b + kVersatzErklaerung, "Arial", {7, 0, 1, 5});
  else
    belegt.zelle(satz, m.X0 + m.g * 2.1, m.Y0 + m.u * 4 + m.band + m.texthoehe[1], m.breite - m.g * 4,
                 m.g * 0.6, b + kVersatzErklaerung, "Arial", {7, 0, 1, 5});

  const std::array<Hauptzeile, 5> zeilen = hauptzeilen(d, u);
  for (int n = 0; n < 5; ++n) {
    const auto& z = zeilen[n];
    const Length y = m.zeile(n);
    belegt.zelle(QString::fromUtf8(z.marke1), m.Cx[1], y, m.Cw[1], m.zeilenhoehe, b + kVersatzMarke,
                 "Helvetica", {6, 0, 0, 0});
    const Length breite = n == 3 && typWeit ? m.Cw[2] + m.Cw[3] + m.Cw[4] : m.Cw[2];
    belegt.zelle(z.wert1, m.Cx[2], y, breite, m.zeilenhoehe, b + kVersatzWert, "Helvetica", {6, 0, 0, 0});
    if (!z.marke2) continue;
    belegt.zelle(QString::fromUtf8(z.marke2), m.Cx[3], y, m.Cw[3], m.zeilenhoehe, b + kVersatzMarke,
                 "Helvetica", {6, 0, 0, 0});
    belegt.zelle(z.wert2, m.Cx[4], y, m.Cw[4], m.zeilenhoehe, b + kVersatzWert, "Helvetica", {6, 0, 0, 0});
  }

  const QString verpackung[] = {QStringLiteral("VKE: ") + d.haupt(14), QStringLiteral("VPI: ") + d.haupt(15),
                                QStringLiteral("VRM: ") + d.haupt(16), QStringLiteral("VPM: ") + d.haupt(17)};
  if (!beschriftung) {
    for (int n = 0; n < 4; ++n)
      belegt.zelle(verpackung[n], m.X0 + m.breite + m.g, m.zeile(n), m.streifen - m.g, m.zeilenhoehe,
                   b + kVersatzEinheit, "Arial");
  } else if (!(d.haupt(14) + d.haupt(15) + d.haupt(16) + d.haupt(17)).trimmed().isEmpty()) {
    // The label has no strip beside it, and nothing may print past its cut marks: the
    // figures go on one line at the foot of its white field, above the explanation.
    const QString zeile =
        QStringList(std::begin(verpackung), std::end(verpackung)).join(QStringLiteral("  "));
    const Length y = m.Y0 + m.hoehe - kFeldRand - kFusszeile * (satz.isEmpty() ? 1 : 2);
    belegt.zelle(zeile, m.X0 + kTextRand, y, m.breite - kTextRand * 2, kFusszeile, b + kVersatzEinheit,
                 "Arial", {6, 0, 1, 5});
  }

  // The creator line keeps inside the label's inner frame (its line runs at Y0 + 2) and
  // within the strip beside the sale sign.
  const QString ersteller = QStringLiteral(" Erstellt durch ") + u.umfeld.personalName + u' ';
  const QString arial = QStringLiteral("Arial");
  const int slot = b + kVersatzKlein;
  const Schriftslot& schrift = u.umfeld.schrift(slot);
  if (beschriftung)
    belegt.zelle(ersteller, m.X0 + kTextRand, m.Y0 + mm(2.3),
                 Hoechstbreite(ersteller, schrift, arial, vp, m.breite - kTextRand * 2), Length(), slot,
                 "Arial", {6, 0, 0, 0});
  else if (Hoechstbreite(ersteller, schrift, arial, vp, m.streifen - m.g) == Length())
    belegt.zelle(ersteller, m.X0 + m.breite + m.g, m.Y0 + mm(5), Length(), Length(), slot, "Arial",
                 {6, 0, 0, 0});
  else
    // Too long for the strip's width: on two lines there, whole, rather than cut.
    belegt.zelle(ersteller.trimmed(), m.X0 + m.breite + m.g, m.Y0 + mm(5), m.streifen - m.g,
                 vp.TextHeight(ersteller.toStdString()) * 2, slot, "Arial", {0, 0, 0, 0});
}

// The main price: the label at the layout's anchor, the unit line and the shelf line
// below it at the right edge.
struct Hauptpreis {
  Length x, y;  // the label's anchor as the layout gives it
  Length einheitX, einheitY, regalY;
  QString einheit, regalzeile;
  Preisdruck drucken;
};

Hauptpreis hauptpreis(const Fliesenmasse& m, bool beschriftung, const Fliesendaten& d,
                      const Fliesenschilddaten& u) {
  Hauptpreis h;
  h.x = m.X0 + m.g * 4 + m.Cw[1] + m.Cw[2];
  h.y = m.zeilenanfang + m.zeilenhoehe * 4;
  h.einheitX = m.X0 + m.breite - (beschriftung ? kFeldRand : Length()) - m.g - kEinheitBreite;
  h.einheitY = h.y + m.zeilenabstand * 2 + mm(2);
  h.regalY = h.einheitY + m.unterzeilenhoehe;
  h.einheit = d.haupt(12);
  h.regalzeile = d.haupt(13) + (d.haupt(18).isEmpty() ? QString() : QStringLiteral(" R:")) + d.haupt(18);
  const Fliesenpreis p = FliesenpreisBerechnen(d.haupt(10).isEmpty() ? QStringLiteral("0,00") : d.haupt(10),
                                               u.umfeld.waehrungen);
  const auto slot = static_cast<std::int16_t>(m.basis + kVersatzPreis);
  const Length breite = m.Cw[3] + m.Cw[4];
  const bool neu = u.umfeld.neuerStil;
  h.drucken = [p, slot, breite, neu, einheit = h.einheit, schriften = u.umfeld.preisschriften,
               tabelle = &u.umfeld.tabelle()](VSPrinter& vp, Length x, Length y,
                                              const PreisOptionen& optionen) {
    // The size of the large sign's price slot, also on small signs.
    constexpr int kGrosserPreisslot = kFliesenErsterSlot + kVersatzPreis;
    vp.setFontSize(static_cast<float>(*tabelle->schrift(kGrosserPreisslot).groesse));
    vp.setFontName("Kipp");
    const Preisetikett etikett{.preis = Etikettpreis(p.preis),
                               .waehrung = p.zeichen,
                               .einheit = einheit,
                               .slot = slot,
                               .schrifttabelle = *tabelle,
                               .x = x,
                               .y = y,
                               .breite = breite,
                               .optionen = optionen,
                               .nebenpreis = p.zweitpreis,
                               .nebenwaehrung = p.zweitzeichen,
                               .schriften = schriften};
    return neu ? PreisDrucken(vp, etikett) : PreisPolygonDrucken(vp, etikett);
  };
  return h;
}

// Where the main price goes among the texts of the main block, the unit line and the shelf
// line: the sale sign's label stays above the sub-article table, the tile label's inside
// its white field.
Preislage preisPlatzieren(const Fliesenmasse& m, bool beschriftung, const Fliesenschilddaten& u,
                          const Hauptpreis& h, std::vector<Hindernis> belegt, VSPrinter& vp) {
  const QString helvetica = QStringLiteral("Helvetica");
  const Schriftslot& slot = u.umfeld.schrift(m.basis + kVersatzEinheit);
  for (const auto& [text, y] : {std::pair{h.einheit, h.einheitY}, {h.regalzeile, h.regalY}})
    if (!text.trimmed().isEmpty())
      belegt.push_back(Textflaeche(text, h.einheitX, y, kEinheitBreite, Length(), slot, helvetica,
                                   TextboxStil{}.ausrichtung, vp));
  const Length rand = mm(beschriftung ? 3 : 1);
  const Length unten = beschriftung ? m.Y0 + m.hoehe - rand : TabellenOben(m) - rand;
  const Hindernis bereich{m.X0 + rand, m.zeilenanfang, m.X0 + m.breite - rand, unten};
  const Length ax = h.x, ay = h.y;
  const auto relativ = [ax, ay](const Hindernis& r) {
    return Hindernis{r.links - ax, r.oben - ay, r.rechts - ax, r.unten - ay};
  };
  for (Hindernis& r : belegt) r = relativ(r);
  return PreislageSuchen(h.drucken, relativ(bereich), belegt);
}

// The price is placed before anything is drawn, among the texts of the main block as
// measured. Where it finds no room at its full size, the tile type keeps to its own column
// (its box sets it smaller) if that gives the price more. The place, and whether the tile
// type runs over three columns.
std::pair<Preislage, bool> hauptpreisPlatz(const Fliesenmasse& m, bool beschriftung, const Fliesendaten& d,
                                           const Fliesenschilddaten& u, const Hauptpreis& preis,
                                           VSPrinter& vp) {
  const auto texte = [&](bool typWeit) {
    Belegung gemessen{vp, u.umfeld.tabelle(), true, {}};
    hauptartikel(m, beschriftung, d, u, typWeit, gemessen);
    return std::move(gemessen.flaechen);
  };
  const std::vector<Hindernis> weitTexte = texte(true);
  const Preislage weit = preisPlatzieren(m, beschriftung, u, preis, weitTexte, vp);
  if (weit.verdeckt == 0 && weit.optionen.hoechstquer == Length()) return {weit, true};
  // A tile type that fits its column anyway gives no more room.
  const std::vector<Hindernis> schmalTexte = texte(false);
  if (schmalTexte == weitTexte) return {weit, true};
  const Preislage schmal = preisPlatzieren(m, beschriftung, u, preis, schmalTexte, vp);
  // hoechstquer 0 is the full size.
  const auto groesse = [](const Preislage& l) {
    return l.optionen.hoechstquer > Length() ? l.optionen.hoechstquer
                                             : units(std::numeric_limits<double>::max());
  };
  if (schmal.verdeckt < weit.verdeckt ||
      (schmal.verdeckt == weit.verdeckt && groesse(schmal) > groesse(weit)))
    return {schmal, false};
  return {weit, true};
}

// Width and height above 0, or nothing.
std::optional<std::pair<Length, Length>> groesse(std::optional<Length> breite, std::optional<Length> hoehe) {
  if (!breite || !hoehe || *breite <= Length() || *hoehe <= Length()) return std::nullopt;
  return std::pair{*breite, *hoehe};
}

std::optional<WeggelasseneZeilen> schildZeichnen(const Fliesendaten& d, const Fliesenschilddaten& u,
                                                 VSPrinter& vp) {
  auto stueck = [&](int nr) { return TeilString(u.parameter.BH, QStringLiteral("@"), nr); };
  const QString& typ = d.Fliesentyp;
  const bool beschriftung = u.Plakatart == u"A7";
  std::optional<Length> breite, hoehe;
  QString fehler;
  std::int16_t versatz = 12;
  if ((typ == kBodenfliese || typ == kWandfliese || typ == kBestellung) && !beschriftung) {
    breite = mmAusText(stueck(1)), hoehe = mmAusText(stueck(2)), versatz = 0;
    fehler = QStringLiteral(
        "Fliesenschild: Der Parameter FSCHILD-BH (Gruppe PLAKAT) fehlt oder enthält keine gültige Größe.");
  } else if (beschriftung) {
    breite = u.breite, hoehe = u.hoehe;
    fehler = QStringLiteral("Fliesenbeschriftung: Breite und Höhe müssen Zahlen größer 0 sein.");
  } else if (typ == u"Bestellung_klein" || typ == kKuechenfliese) {
    breite = mmAusText(stueck(3)), hoehe = mmAusText(stueck(4));
    fehler = QStringLiteral(
        "Fliesenschild klein: Der Parameter FSCHILD-BH (Gruppe PLAKAT) fehlt oder enthält keine gültige "
        "Größe.");
  }
  const auto masse = groesse(breite, hoehe);
  if (!masse) {
    // No sign of this kind, or none that can be drawn: an empty document, never the last sign.
    KeinFliesenschild(vp);
    if (!fehler.isEmpty()) throw std::runtime_error(fehler.toStdString());
    return std::nullopt;
  }
  const QStringList zeilen =
      FliesenschildZeichnen(masse->first, masse->second, versatz, beschriftung, d, u, vp);
  return WeggelasseneZeilen{typ, u.ArtNr, masse->first, masse->second, zeilen};
}

}  // namespace

Fliesenschildergebnis FliesenschilderDrucken(const Fliesenschilddaten& u, VSPrinter& vp) {
  return passfehlerAlsWert<Fliesenschildergebnis>(
      [&](Fliesenschildergebnis& e) { e.weggelassen = schildZeichnen(u.fliesen, u, vp); });
}

void KeinFliesenschild(VSPrinter& vp) {
  if (auto leer = Seitenfolge(vp).beenden(QStringLiteral("auf das Fliesenschild"))) throw *leer;
}

QStringList FliesenschildZeichnen(Length breite, Length hoehe, std::int16_t versatz, bool beschriftung,
                                  const Fliesendaten& d, const Fliesenschilddaten& u, VSPrinter& vp) {
  const Length band = beschriftung ? hoehe * 0.25 : breite * logoVerhaeltnis(u.parameter.LogoQZM) / 2;
  Seitenfolge folge(vp);
  Fliesenmasse m =
      FliesenmasseBerechnen(breite, hoehe, static_cast<std::int16_t>(kFliesenErsterSlot + versatz), band,
                            u.parameter, u.umfeld.tabelle(), vp);
  if (beschriftung) spaltenInsFeld(m);
  if (beschriftung)
    beschriftungsrahmen(m, u, vp);
  else
    verkaufsrahmen(m, u, vp);
  const Hauptpreis preis = hauptpreis(m, beschriftung, d, u);
  const auto [lage, typWeit] = hauptpreisPlatz(m, beschriftung, d, u, preis, vp);
  Belegung zeichnen{vp, u.umfeld.tabelle(), false, {}};
  hauptartikel(m, beschriftung, d, u, typWeit, zeichnen);
  const QStringList weggelassen = beschriftung ? QStringList() : UnterartikeltabelleZeichnen(m, d, u, vp);
  preis.drucken(vp, preis.x + lage.dx, preis.y + lage.dy, lage.optionen);
  const Schriftslot& einheit = u.umfeld.schrift(m.basis + kVersatzEinheit);
  Fliesenzelle(preis.einheit, preis.einheitX, preis.einheitY, kEinheitBreite, Length(), einheit, "Helvetica",
               vp);
  Fliesenzelle(preis.regalzeile, preis.einheitX, preis.regalY, kEinheitBreite, Length(), einheit, "Helvetica",
               vp);
  RasterZeichnen(kA4Breite, kA4Hoehe, vp, mm(10), u.umfeld.raster ? 1 : 0);
  // Ended here: the main window does not end the document.
  if (auto fehler = folge.beenden(QStringLiteral("auf das Fliesenschild"))) throw *fehler;
  return weggelassen;
}

}  // namespace vovida
