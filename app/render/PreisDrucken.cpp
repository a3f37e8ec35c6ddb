// The new-style price label: info band on top, price band below, a rounded frame.
#include "PreisDrucken.h"

#include "Preistext.h"
#include "Schriftdefinitionen.h"
#include "Preisschritte.h"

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
  const std::int16_t slot = etikett.slot, zehntel = anfang->zehntel;
  const Schriftslot& schrift = etikett.schrifttabelle.schrift(slot);
  const double a = anfang->winkel, x = anfang->x, y = anfang->y, breite = anfang->breite,
               grenze = anfang->grenze;
  const Preisschriften& g = etikett.schriften;

  // Measured with the extras given and at a price size; the currency mark and the unit follow
  // the price's scale.
  struct Mass {
    Anfang an;
    double groesse = 0;
    Preisblock b;
    double Hi = 0, rahmenmass = 0, gesamt = 0, quer = 0, reichweite = 0;
    Senkrecht senkrecht;
  };
  const auto ausmessen = [&](const Anfang& an, double groesse) {
    Mass m;
    m.an = an;
    m.groesse = groesse;
    m.b = preisblockMessen(vp, preisText, waehrung, einheit, an, groesse, 1.1);
    const Ausdehnung inf = messen(vp, info.isEmpty() ? QStringLiteral("Ag12X") : info,
                                  an.zusatz.infotextGroesse, g.INFO, {.fett = true});
    m.Hi = inf.hoehe;
    m.rahmenmass = 0.3 * m.Hi;
    const double rand = opt.rahmen ? rahmenUeberstand(m.rahmenmass, a) : 0;
    m.gesamt = m.b.breite;
    m.quer = (m.Hi + m.b.preisHoehe) * std::sin(a) + m.gesamt * std::cos(a);
    // An info text wider than the price block widens the label, but not past its limit:
    // there the info box sets its text smaller.
    double Wi = 1.1 * inf.breite;
    if (grenze > 0) Wi = std::min(Wi, breiteHoechstens(grenze, m.b.preisHoehe + m.Hi, a, rand));
    const double infoQuer = (m.b.preisHoehe + m.Hi) * std::sin(a) + Wi * std::cos(a);
    if (infoQuer > m.quer) {
      m.quer = infoQuer;
      m.gesamt = Wi;
    }
    m.reichweite = m.quer + 2 * rand;
    const double aussen = opt.rahmen ? rahmenAussen(m.rahmenmass) : 0;
    m.senkrecht = senkrecht(a, {{-aussen, -aussen, m.gesamt + 2 * aussen, m.Hi + m.b.preisHoehe + 2 * aussen},
                                zentriert(-an.zusatz.infotextHoehe, m.gesamt, inf.breite, m.Hi),
                                {m.b.spalte + schrift.schattenHor->mm(), m.Hi - schrift.schattenVer->mm(),
                                 m.b.preisBreite, m.b.preisHoehe}});
    return m;
  };
  // A price too wide for the width given is set smaller, so that the label keeps to its slot;
  // a label too high for the room up and down is set smaller as a whole.
  const Mass m = labelEinpassen(*anfang, y + schrift.topKorrektur->mm(), ausmessen);
  const Zusaetze& z = m.an.zusatz;
  const double groesse = m.groesse, Hi = m.Hi;
  const Preisblock& b = m.b;
  const double gesamt = m.gesamt, quer = m.quer;
  ausmass.quer = mm(quer);

  double x0;
  if (opt.platzierung == 1)
    x0 = x + schrift.randKorrektur->mm();
  else if (opt.platzierung == 3)
    x0 = x + breite - quer + schrift.randKorrektur->mm();
  else
    x0 = x + (breite - quer) / 2 + schrift.randKorrektur->mm();
  const Punkt T{x0, y + schrift.topKorrektur->mm()};
  const Punkt B1 = gedreht(T, a, 0, Hi);
  const Punkt B2 = gedreht(B1, a, 0, b.preisHoehe);
  const Punkt TR = gedreht(T, a, gesamt, 0);
  const Punkt BR = gedreht(B2, a, gesamt, 0);
  ausmass.rechtsObenX = mm(TR.x);
  ausmass.rechtsObenY = mm(TR.y);
  ausmass.runter = mm(B2.y - gedreht(T, a, quer, 0).y);

  if (opt.rahmen) {
    band(vp, z.nebenwaehrungGroesse, g.NW, true, kGruen, zehntel, T, gesamt, Hi);
    band(vp, groesse, g.HW, false, kRot, zehntel, B1, gesamt, b.preisHoehe);
    PreisRahmenZeichnen({T, B1, TR, B2, BR, a, m.rahmenmass, gesamt, g.NW,
                         etikett.schrifttabelle.schrift(kRahmenslot).groesse},
                        vp);
  }

  preisDurchgaenge(vp, schrift,
                   {preisText, B1, a, zehntel, b.spalte, b.preisBreite, breite, 1, groesse, g.HW});

  const bool schwarz = !opt.rahmen || opt.schwarz;
  const Colour extrafarbe = schwarz ? kSchwarz : *schrift.schriftFarbe;

  DruckerSchriftSetzen(vp, z.waehrungskzGroesse * b.massstab, g.PKZHW,
                       {.textfarbe = extrafarbe, .ausrichtung = 6, .winkel = zehntel});
  drucken(
      vp, waehrung,
      gedreht(B2, a, b.abstand, -(b.waehrungHoehe + 0.16 * b.preisHoehe + z.waehrungskzHoehe * b.massstab)),
      b.waehrungBreite, breite);

  DruckerSchriftSetzen(vp, z.einheitGroesse * b.massstab, g.PER,
                       {.fett = true, .textfarbe = extrafarbe, .ausrichtung = 6, .winkel = zehntel});
  drucken(vp, einheit, gedreht(B1, a, b.abstand, 0.2 * b.preisHoehe + z.einheitHoehe * b.massstab),
          b.einheitBreite, breite);

  DruckerSchriftSetzen(
      vp, z.infotextGroesse, g.INFO,
      {.fett = true, .textfarbe = schwarz ? kSchwarz : kGelb, .ausrichtung = 7, .winkel = zehntel});
  drucken(vp, info, gedreht(T, a, 0, -z.infotextHoehe), gesamt, breite);

  zuruecksetzen(vp);
  return ausmass;
}

}  // namespace vovida
