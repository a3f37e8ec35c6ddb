#include "Preisschritte.h"

#include "Feldwerte.h"
#include "Preistext.h"
#include "Schriftdefinitionen.h"
#include "TextKonvertierung.h"

#include <algorithm>
#include <cmath>

namespace vovida::preis {

Zusaetze zusaetzeVon(const Schriftslot& slot) {
  const auto z = [&slot](Preiszusatz p) { return *slot.zusatz(p); };
  return {z(Preiszusatz::Kommastellen),  z(Preiszusatz::KommastellenHoehe),
          z(Preiszusatz::Waehrungskz),   z(Preiszusatz::WaehrungskzHoehe),
          z(Preiszusatz::Nebenwaehrung), z(Preiszusatz::NebenwaehrungHoehe),
          z(Preiszusatz::Einheit),       z(Preiszusatz::EinheitHoehe),
          z(Preiszusatz::Infotext),      z(Preiszusatz::InfotextHoehe)};
}

std::optional<Anfang> anfangen(const Preisetikett& etikett) {
  const std::int16_t slot = etikett.slot;
  const double grad = etikett.optionen.winkel;
  if (etikett.preis.isEmpty()) return std::nullopt;
  Anfang a;
  const Schriftslot& s = etikett.schrifttabelle.schrift(slot);
  a.zusatz = zusaetzeVon(s);
  a.groesse = *s.groesse;
  a.winkel = gradInBogen(grad);
  a.zehntel = winkelZehntel(grad);
  a.x = etikett.x.mm();
  a.y = etikett.y.mm();
  a.breite = etikett.breite.mm();
  a.grenze = grenzeVon(a.breite, etikett.optionen.hoechstquer.mm());
  a.oben = etikett.optionen.oben.mm();
  a.unten = etikett.optionen.unten.mm();
  a.schriften = &etikett.schriften;
  return a;
}

std::int16_t winkelZehntel(double grad) { return ganzzahl16(grad * 10); }

Ausdehnung messen(VSPrinter& vp, const QString& text, double groesse, const QString& schrift,
                  const SchriftEinstellung& e) {
  DruckerSchriftSetzen(vp, groesse, schrift, e);
  const std::string utf8 = text.toStdString();
  return {vp.TextWidth(utf8).mm(), vp.TextHeight(utf8).mm()};
}

void drucken(VSPrinter& vp, const QString& text, Punkt p, double breiteMm, double ersatzbreite,
             double faktor) {
  const double b = (breiteMm == 0 ? ersatzbreite : breiteMm) * faktor;
  vp.TextBox(text.toStdString(), mm(p.x), mm(p.y), mm(b), mm(0), false, false, false);
}

void band(VSPrinter& vp, double groesse, const QString& schrift, bool fett, Colour farbe, std::int16_t winkel,
          Punkt p, double breite, double hoehe) {
  SchriftEinstellung e;
  e.fett = fett;
  e.winkel = winkel;
  e.stiftfarbe = farbe;
  e.stiftstil = 0;
  e.stiftbreite = 1;
  e.pinselfarbe = farbe;
  e.pinselstil = 0;
  DruckerSchriftSetzen(vp, groesse, schrift, e);
  vp.TextBox(" ", mm(p.x), mm(p.y), mm(breite), mm(hoehe), false, false, true);
}

void preisDurchgaenge(VSPrinter& vp, const Schriftslot& s, const Preiszeile& z) {
  const int durchgaenge = *s.schattenFarbe != static_cast<Colour>(kKeineFarbe) ? 1 : 0;
  for (int p = durchgaenge; p >= 0; --p) {
    const Punkt punkt =
        gedreht(z.bandstart, z.winkel, z.spalte + p * s.schattenHor->mm(), -p * s.schattenVer->mm());
    SchriftEinstellung e;
    e.textfarbe = p == 1 ? *s.schattenFarbe : *s.schriftFarbe;  // shadow colour in the shadow pass
    e.ausrichtung = 6;
    e.winkel = z.zehntel;
    DruckerSchriftSetzen(vp, z.groesse, z.schrift, e);
    drucken(vp, z.preis, punkt, z.breite, z.ersatzbreite, z.faktor);
  }
}

Preisblock preisblockMessen(VSPrinter& vp, const QString& preis, const QString& waehrung,
                            const QString& einheit, const Anfang& anfang, double groesse, double faktor) {
  const Preisschriften& g = *anfang.schriften;
  Preisblock b;
  b.massstab = groesse / anfang.groesse;
  const Ausdehnung p = messen(vp, preis, groesse, g.HW);
  const Ausdehnung mark = messen(vp, waehrung, anfang.zusatz.waehrungskzGroesse * b.massstab, g.PKZHW,
                                 {.textfarbe = kSchwarz, .ausrichtung = 6});
  const Ausdehnung unit =
      messen(vp, einheit, anfang.zusatz.einheitGroesse * b.massstab, g.PER, {.fett = true});
  b.preisBreite = faktor * p.breite;
  b.preisHoehe = p.hoehe;
  b.waehrungBreite = faktor * mark.breite;
  b.waehrungHoehe = mark.hoehe;
  b.einheitBreite = faktor * unit.breite;
  const double spaltenbreite = b.waehrungBreite >= b.einheitBreite ? b.waehrungBreite : b.einheitBreite;
  b.abstand = 0.08 * b.preisBreite;
  b.breite = b.preisBreite + 4 * b.abstand + spaltenbreite;
  b.spalte = spaltenbreite + 2 * b.abstand;
  return b;
}

double grenzeVon(double breite, double hoechstquer) {
  const double grenze = breite > 0 ? breite : 0;
  if (hoechstquer <= 0) return grenze;
  return grenze > 0 ? std::min(grenze, hoechstquer) : hoechstquer;
}

double breiteHoechstens(double grenze, double hoehe, double winkel, double rand) {
  return std::max(0.0, (grenze - hoehe * std::sin(winkel) - 2 * rand) / std::cos(winkel));
}

Kasten zentriert(double dy, double feld, double breite, double hoehe) {
  const double b = std::min(breite, feld);
  return {(feld - b) / 2, dy, b, hoehe};
}

Senkrecht senkrecht(double winkel, std::initializer_list<Kasten> kaesten) {
  Senkrecht s;
  const Punkt null{0, 0};
  for (const Kasten& k : kaesten)
    if (k.breite > 0 && k.hoehe > 0)  // an empty line has no ink
      for (const double dx : {k.dx, k.dx + k.breite})
        for (const double dy : {k.dy, k.dy + k.hoehe}) {
          const double y = gedreht(null, winkel, dx, dy).y;
          s.auf = std::max(s.auf, -y);
          s.ab = std::max(s.ab, y);
        }
  return s;
}

double senkrechtUeber(const Senkrecht& s, double y, double oben, double unten) {
  double ueber = 0;
  if (unten > 0 && unten > y) ueber = std::max(ueber, s.ab / (unten - y));
  if (oben > 0 && oben < y) ueber = std::max(ueber, s.auf / (y - oben));
  return ueber;
}

Anfang skaliert(Anfang a, double f) {
  for (double* z : {&a.zusatz.nebenwaehrungGroesse, &a.zusatz.nebenwaehrungHoehe, &a.zusatz.infotextGroesse,
                    &a.zusatz.infotextHoehe})
    *z *= f;
  return a;
}

void zuruecksetzen(VSPrinter& vp) { DruckerSchriftSetzen(vp, 1, QStringLiteral("Arial")); }

}  // namespace vovida::preis
