// The new-style price label: info band on top, price band below, a rounded frame.
#include <vovida/render/PreisDrucken.h>

#include <vovida/text/Preistext.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/render/Preisschritte.h>

#include <algorithm>
#include <cmath>

namespace vovida {

using namespace preis;

namespace {

// The slot whose size the frame's label takes.
constexpr int kRahmenslot = 1;

}  // namespace

QString Etikettpreis(const QString& preis) { return preis.size() < 3 ? PreisFormatieren(preis) : preis; }

PreisAusmass PreisDrucken(VSPrinter& vp, const Preisetikett& etikett) {
  PreisAusmass ausmass;
  const std::optional<Anfang> anfang = anfangen(etikett);
  if (!anfang) return ausmass;
  const QString& preisText = etikett.preis;
  const QString &waehrung = etikett.waehrung, &einheit = etikett.einheit, &info = etikett.info;
  const PreisOptionen& opt = etikett.optionen;
  const std::int16_t slot = etikett.slot;
  const Schriftslot& schrift = etikett.schrifttabelle.schrift(slot);
  const Winkel a = anfang->winkel;
  const Length x = anfang->x, y = anfang->y, breite = anfang->breite, grenze = anfang->grenze;
  const Preisschriften& g = etikett.schriften;

  // Measured with the extras given and at a price size; the currency mark and the unit follow
  // the price's scale.
  struct Mass {
    Anfang an;
    double groesse = 0;
    Preisblock b;
    Length infoHoehe, rahmenmass, gesamt, quer, reichweite;
    Senkrecht senkrecht;
  };
  const auto ausmessen = [&](const Anfang& an, double groesse) {
    Mass m;
    m.an = an;
    m.groesse = groesse;
    m.b = preisblockMessen(vp, preisText, waehrung, einheit, an, groesse, 1.1);
    const Ausdehnung inf = messen(vp, info.isEmpty() ? QStringLiteral("Ag12X") : info,
                                  an.zusatz.infotextGroesse, g.INFO, {.fett = true});
    m.infoHoehe = inf.hoehe;
    m.rahmenmass = m.infoHoehe * 0.3;
    const Length rand = opt.rahmen ? rahmenUeberstand(m.rahmenmass, a) : Length();
    m.gesamt = m.b.breite;
    m.quer = (m.infoHoehe + m.b.preisHoehe) * std::sin(a.bogen()) + m.gesamt * std::cos(a.bogen());
    // An info text wider than the price block widens the label, but not past its limit:
    // there the info box sets its text smaller.
    Length infoBreite = inf.breite * 1.1;
    if (grenze > Length())
      infoBreite = std::min(infoBreite, breiteHoechstens(grenze, m.b.preisHoehe + m.infoHoehe, a, rand));
    const Length infoQuer =
        (m.b.preisHoehe + m.infoHoehe) * std::sin(a.bogen()) + infoBreite * std::cos(a.bogen());
    if (infoQuer > m.quer) {
      m.quer = infoQuer;
      m.gesamt = infoBreite;
    }
    m.reichweite = m.quer + rand * 2;
    const Length aussen = opt.rahmen ? rahmenAussen(m.rahmenmass) : Length();
    m.senkrecht =
        senkrecht(a, {{-aussen, -aussen, m.gesamt + aussen * 2, m.infoHoehe + m.b.preisHoehe + aussen * 2},
                      zentriert(-an.zusatz.infotextHoehe, m.gesamt, inf.breite, m.infoHoehe),
                      {m.b.spalte + *schrift.schattenHor, m.infoHoehe - *schrift.schattenVer, m.b.preisBreite,
                       m.b.preisHoehe}});
    return m;
  };
  // A price too wide for the width given is set smaller, so that the label keeps to its slot;
  // a label too high for the room up and down is set smaller as a whole.
  const Mass m = labelEinpassen(*anfang, y + *schrift.topKorrektur, ausmessen);
  const Zusaetze& z = m.an.zusatz;
  const double groesse = m.groesse;
  const Length infoHoehe = m.infoHoehe;
  const Preisblock& b = m.b;
  const Length gesamt = m.gesamt, quer = m.quer;
  ausmass.quer = quer;

  Length x0;
  if (opt.platzierung == 1)
    x0 = x + *schrift.randKorrektur;
  else if (opt.platzierung == 3)
    x0 = x + breite - quer + *schrift.randKorrektur;
  else
    x0 = x + (breite - quer) / 2 + *schrift.randKorrektur;
  const Point T{x0, y + *schrift.topKorrektur};
  const Point B1 = gedreht(T, a, Length(), infoHoehe);
  const Point B2 = gedreht(B1, a, Length(), b.preisHoehe);
  const Point TR = gedreht(T, a, gesamt, Length());
  const Point BR = gedreht(B2, a, gesamt, Length());
  ausmass.rechtsObenX = TR.x;
  ausmass.rechtsObenY = TR.y;
  ausmass.runter = B2.y - gedreht(T, a, quer, Length()).y;

  if (opt.rahmen) {
    band(vp, z.nebenwaehrungGroesse, g.NW, true, kGruen, a, T, gesamt, infoHoehe);
    band(vp, groesse, g.HW, false, kRot, a, B1, gesamt, b.preisHoehe);
    PreisRahmenZeichnen({T, B1, TR, B2, BR, a, m.rahmenmass, gesamt, g.NW,
                         etikett.schrifttabelle.schrift(kRahmenslot).groesse},
                        vp);
  }

  preisDurchgaenge(vp, schrift, {preisText, B1, a, b.spalte, b.preisBreite, breite, 1, groesse, g.HW});

  const bool schwarz = !opt.rahmen || opt.schwarz;
  const Colour extrafarbe = schwarz ? kSchwarz : *schrift.schriftFarbe;

  DruckerSchriftSetzen(vp, z.waehrungskzGroesse * b.massstab, g.PKZHW,
                       {.textfarbe = extrafarbe, .ausrichtung = 6, .winkel = a});
  drucken(
      vp, waehrung,
      gedreht(B2, a, b.abstand, -(b.waehrungHoehe + b.preisHoehe * 0.16 + z.waehrungskzHoehe * b.massstab)),
      b.waehrungBreite, breite);

  DruckerSchriftSetzen(vp, z.einheitGroesse * b.massstab, g.PER,
                       {.fett = true, .textfarbe = extrafarbe, .ausrichtung = 6, .winkel = a});
  drucken(vp, einheit, gedreht(B1, a, b.abstand, b.preisHoehe * 0.2 + z.einheitHoehe * b.massstab),
          b.einheitBreite, breite);

  DruckerSchriftSetzen(
      vp, z.infotextGroesse, g.INFO,
      {.fett = true, .textfarbe = schwarz ? kSchwarz : kGelb, .ausrichtung = 7, .winkel = a});
  drucken(vp, info, gedreht(T, a, Length(), -z.infotextHoehe), gesamt, breite);

  zuruecksetzen(vp);
  return ausmass;
}

}  // namespace vovida
