// The old-style price label: secondary price on top, price band, info band, and a
// black wedge along the right edge.
#include <vovida/render/PreisDrucken.h>

#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/render/Preisschritte.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vovida {

using namespace preis;

namespace {

// Prints at 1.1 times the width given, as the old style always did.
constexpr double kBreitenFaktor = 1.1;

}  // namespace

PreisAusmass PreisPolygonDrucken(VSPrinter& vp, const Preisetikett& etikett) {
  PreisAusmass ausmass;
  const std::optional<Anfang> anfang = anfangen(etikett);
  if (!anfang) return ausmass;
  const QString& preisText = etikett.preis;
  QString nebenpreis = etikett.nebenpreis.value_or(QString());
  QString nebenwaehrung = etikett.nebenwaehrung.value_or(QString());
  const QString &waehrung = etikett.waehrung, &einheit = etikett.einheit, &info = etikett.info;
  const PreisOptionen& opt = etikett.optionen;
  const std::int16_t slot = etikett.slot;
  const Schriftslot& schrift = etikett.schrifttabelle.schrift(slot);
  const Winkel a = anfang->winkel;
  const Length x = anfang->x, y = anfang->y, breite = anfang->breite, grenze = anfang->grenze;
  const Preisschriften& g = etikett.schriften;

  if (preisText.endsWith(u'%')) {
    nebenpreis = QStringLiteral("   ");
    nebenwaehrung.clear();
  }
  // The last two characters are the decimals; a shorter or empty secondary price has
  // no whole part.
  QString ganz, dezimal;
  if (!nebenpreis.endsWith(u'-')) {
    dezimal = nebenpreis.right(2);
    ganz = nebenpreis.left(std::max<qsizetype>(0, nebenpreis.size() - 2));
  } else {
    dezimal = QStringLiteral(" ");
    ganz = nebenpreis;
  }

  const QString nebenzeile = nebenwaehrung + QStringLiteral("  ") + ganz + dezimal;
  const double sinus = std::sin(a.bogen()), kosinus = std::cos(a.bogen());

  // Measured with the extras given and at a price size. Where only the width is short, the
  // secondary line, the info text and their bands keep their sizes and the price, its mark and
  // its unit follow the price's scale.
  struct Mass {
    Anfang an;
    double groesse = 0;
    Preisblock b;
    Length nebenHoehe, infoHoehe, hoehe, gesamt, quer, reichweite;
    // The secondary line and the info set in the label's width rather than a tenth wider.
    bool imBand[2] = {false, false};
    Senkrecht senkrecht;
  };
  const auto ausmessen = [&](const Anfang& an, double groesse) {
    const Zusaetze& z = an.zusatz;
    Mass m;
    m.an = an;
    m.groesse = groesse;
    m.b = preisblockMessen(vp, preisText, waehrung, einheit, an, groesse, 1);
    const Ausdehnung neben = messen(vp, ganz, z.nebenwaehrungGroesse, g.NW);
    const Length nebenzeichenBreite =
        messen(vp, nebenwaehrung + QStringLiteral("XX"), z.infotextGroesse, g.NW).breite;
    const Ausdehnung inf = messen(vp, info.isEmpty() ? QStringLiteral("Ag12X") : info, z.infotextGroesse,
                                  g.INFO, {.fett = true});
    const Ausdehnung gedruckt[2] = {messen(vp, nebenzeile, z.nebenwaehrungGroesse, g.NW, {.fett = true}),
                                    messen(vp, info, z.infotextGroesse, g.INFO)};
    const Length nebenBreite = neben.breite, infoBreite = inf.breite;
    m.nebenHoehe = neben.hoehe;
    m.infoHoehe = inf.hoehe;
    m.hoehe = m.nebenHoehe + m.b.preisHoehe + m.infoHoehe;
    // How far the wedge reaches past the label's right edge.
    const Length keil = opt.rahmen ? std::max(m.infoHoehe / 3 * (kosinus - sinus),
                                              m.infoHoehe / 3 * (kosinus + sinus) - m.hoehe * sinus)
                                   : Length();
    // The info text or the secondary line may be wider than the price block. Where the label
    // must keep to its limit, they widen it only up to there, and a line that would reach
    // past the label's right edge is set in the label's width, its box setting it smaller.
    const auto auslegen = [&](Length hoechstens, bool eng) {
      m.gesamt = m.b.breite;
      m.quer = m.hoehe * sinus + m.gesamt * kosinus;
      for (const Length w :
           {std::min(infoBreite, hoechstens), std::min(nebenzeichenBreite + nebenBreite, hoechstens)}) {
        const Length kandidat = m.hoehe * sinus + w * kosinus;
        if (kandidat > m.quer) {
          m.quer = kandidat;
          m.gesamt = w;
        }
      }
      // Centred, what reaches past the right edge needs as much room on the left.
      Length ueber = keil;
      for (int i = 0; i < 2; ++i) {
        const Length rest = (std::min(gedruckt[i].breite, m.gesamt * kBreitenFaktor) / 2 -
                             m.gesamt * (1 - kBreitenFaktor / 2)) *
                            kosinus;
        m.imBand[i] = eng && rest > Length();
        if (!m.imBand[i]) ueber = std::max(ueber, rest);
      }
      m.reichweite = m.quer + std::max(Length(), ueber) * 2;
    };
    auslegen(kesto::activex::units(std::numeric_limits<double>::infinity()), false);
    if (grenze > Length() && m.reichweite > grenze)
      auslegen(breiteHoechstens(grenze, m.hoehe, a, keil), true);
    // The wedge lies within the bands' height; the lines may stand out above and below them.
    const auto zeile = [&](int i, Length dy) {
      return zentriert(dy, m.gesamt * (m.imBand[i] ? 1 : kBreitenFaktor), gedruckt[i].breite,
                       gedruckt[i].hoehe);
    };
    m.senkrecht = senkrecht(a, {{Length(), Length(), m.gesamt, m.hoehe},
                                zeile(0, -z.nebenwaehrungHoehe),
                                zeile(1, m.nebenHoehe + m.b.preisHoehe + z.infotextHoehe),
                                {m.b.spalte + *schrift.schattenHor, m.nebenHoehe - *schrift.schattenVer,
                                 m.b.preisBreite, m.b.preisHoehe}});
    return m;
  };
  // A price too wide for the width given is set smaller, so that the label keeps to its slot;
  // a label too high for the room up and down is set smaller as a whole.
  const Mass m = labelEinpassen(*anfang, y + *schrift.topKorrektur, ausmessen);
  const Zusaetze& z = m.an.zusatz;
  const double groesse = m.groesse;
  const Length nebenHoehe = m.nebenHoehe, infoHoehe = m.infoHoehe;
  const Preisblock& b = m.b;
  const Length gesamt = m.gesamt, quer = m.quer;
  const bool* imBand = m.imBand;
  ausmass.quer = quer;

  const Point T{(breite - quer) / 2 + x + *schrift.randKorrektur, y + *schrift.topKorrektur};
  const Point B1 = gedreht(T, a, Length(), nebenHoehe);
  const Point B2 = gedreht(B1, a, Length(), b.preisHoehe);
  const Point TR = gedreht(T, a, gesamt, Length());
  const Point BR = gedreht(B2, a, gesamt, infoHoehe);
  ausmass.rechtsObenX = TR.x;
  ausmass.rechtsObenY = TR.y;
  ausmass.runter = (BR.y - TR.y) + (T.y - TR.y);

  if (opt.rahmen) {
    DruckerSchriftSetzen(
        vp, 1, QStringLiteral("Arial"),
        {.stiftfarbe = kSchwarz, .stiftstil = 0, .stiftbreite = 1, .pinselfarbe = kSchwarz, .pinselstil = 0});
    vp.Polygon(Seitenpunkte({TR, BR, gedreht(BR, a, infoHoehe / 3, -infoHoehe / 3),
                             gedreht(TR, a, infoHoehe / 3, infoHoehe / 3), TR}));
    band(vp, z.nebenwaehrungGroesse, g.NW, false, kGruen, a, T, gesamt, nebenHoehe);
    band(vp, z.infotextGroesse, g.INFO, false, kGruen, a, B2, gesamt, infoHoehe);
    band(vp, groesse, g.HW, false, kRot, a, B1, gesamt, b.preisHoehe);
  }

  preisDurchgaenge(vp, schrift,
                   {preisText, B1, a, b.spalte, b.preisBreite, breite, kBreitenFaktor, groesse, g.HW});

  DruckerSchriftSetzen(vp, z.waehrungskzGroesse * b.massstab, g.PKZHW,
                       {.textfarbe = kSchwarz, .ausrichtung = 6, .winkel = a});
  drucken(vp, waehrung,
          gedreht(B2, a, b.abstand, -b.waehrungHoehe - b.preisHoehe * 0.16 + z.waehrungskzHoehe * b.massstab),
          b.waehrungBreite, breite, kBreitenFaktor);

  const Colour farbe = !opt.rahmen || opt.schwarz ? kSchwarz : kWeiss;
  DruckerSchriftSetzen(vp, z.einheitGroesse * b.massstab, g.PER,
                       {.fett = true, .textfarbe = farbe, .ausrichtung = 6, .winkel = a});
  drucken(vp, einheit, gedreht(B1, a, b.abstand, b.preisHoehe * 0.2 + z.einheitHoehe * b.massstab),
          b.einheitBreite, breite, kBreitenFaktor);

  DruckerSchriftSetzen(vp, z.nebenwaehrungGroesse, g.NW,
                       {.fett = true, .textfarbe = farbe, .ausrichtung = 7, .winkel = a});
  drucken(vp, nebenzeile, gedreht(T, a, Length(), -z.nebenwaehrungHoehe), gesamt, breite,
          imBand[0] ? 1 : kBreitenFaktor);

  DruckerSchriftSetzen(vp, z.infotextGroesse, g.INFO, {.textfarbe = farbe, .ausrichtung = 7, .winkel = a});
  drucken(vp, info, gedreht(B2, a, Length(), z.infotextHoehe), gesamt, breite,
          imBand[1] ? 1 : kBreitenFaktor);

  zuruecksetzen(vp);
  return ausmass;
}

}  // namespace vovida
