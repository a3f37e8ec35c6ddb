/*
 * Measures and draws the parts of a new-style price label. anfangen gathers a label's starting
 * values from its font slot and options, and preisblockMessen measures price, currency mark and
 * unit in that slot's fonts to lay out their widths. grenzeVon, breiteHoechstens, senkrecht and
 * senkrechtUeber turn limits and a turned text's boxes into sizes and overflow ratios, while
 * preisDurchgaenge and band draw. Several helpers leave the printer's font set as they go, and
 * zuruecksetzen sets it back to a fixed one.
 */
#include <vovida/render/Preisschritte.h>

#include <vovida/render/Feldwerte.h>
#include <vovida/text/Preistext.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/text/TextKonvertierung.h>

#include <algorithm>
#include <cmath>

namespace vovida::preis {

// Each extra's size and its height correction, in the order Zusaetze takes them.
Zusaetze zusaetzeVon(const Schriftslot& slot) {
  const auto z = [&slot](Preiszusatz p) { return *slot.zusatz(p); };
  // The table holds the height corrections in millimetres.
  const auto h = [&z](Preiszusatz p) { return mm(z(p)); };
  return {z(Preiszusatz::Kommastellen),  h(Preiszusatz::KommastellenHoehe),
          z(Preiszusatz::Waehrungskz),   h(Preiszusatz::WaehrungskzHoehe),
          z(Preiszusatz::Nebenwaehrung), h(Preiszusatz::NebenwaehrungHoehe),
          z(Preiszusatz::Einheit),       h(Preiszusatz::EinheitHoehe),
          z(Preiszusatz::Infotext),      h(Preiszusatz::InfotextHoehe)};
}

// No price text gives nothing. The result points at the label's font set, so the label must
// outlive it.
std::optional<Anfang> anfangen(const Preisetikett& etikett) {
  const std::int16_t slot = etikett.slot;
  if (etikett.preis.isEmpty()) return std::nullopt;
  Anfang a;
  const Schriftslot& s = etikett.schrifttabelle.schrift(slot);
  a.zusatz = zusaetzeVon(s);
  a.groesse = *s.groesse;
  a.winkel = etikett.optionen.winkel;
  // The texts take it in tenths: one they cannot take fails before anything is measured.
  a.winkel.zehntel();
  a.x = etikett.x;
  a.y = etikett.y;
  a.breite = etikett.breite;
  a.grenze = grenzeVon(a.breite, etikett.optionen.hoechstquer);
  a.oben = etikett.optionen.oben;
  a.unten = etikett.optionen.unten;
  a.schriften = &etikett.schriften;
  return a;
}

// Sets the printer's font for the text before measuring and leaves it set.
Ausdehnung messen(VSPrinter& vp, const QString& text, double groesse, const QString& schrift,
                  const SchriftEinstellung& e) {
  DruckerSchriftSetzen(vp, groesse, schrift, e);
  const std::string utf8 = text.toStdString();
  return {vp.TextWidth(utf8), vp.TextHeight(utf8)};
}

void drucken(VSPrinter& vp, const QString& text, Point p, Length breite, Length ersatzbreite, double faktor) {
  // A zero width takes ersatzbreite instead; breite 0, ersatzbreite 30mm and faktor 0.9 give a
  // 27mm box.
  const Length b = (breite == Length() ? ersatzbreite : breite) * faktor;
  vp.TextBox(text.toStdString(), p.x, p.y, b, Length(), false, false, false);
}

void band(VSPrinter& vp, double groesse, const QString& schrift, bool fett, Colour farbe, Winkel winkel,
          Point p, Length breite, Length hoehe) {
  SchriftEinstellung e;
  e.fett = fett;
  e.winkel = winkel;
  e.stiftfarbe = farbe;
  e.stiftstil = 0;
  e.stiftbreite = 1;
  e.pinselfarbe = farbe;
  e.pinselstil = 0;
  DruckerSchriftSetzen(vp, groesse, schrift, e);
  vp.TextBox(" ", p.x, p.y, breite, hoehe, false, false, true);
}

void preisDurchgaenge(VSPrinter& vp, const Schriftslot& s, const Preiszeile& z) {
  // A shadow colour other than kKeineFarbe adds a second pass.
  const int durchgaenge = *s.schattenFarbe != static_cast<Colour>(kKeineFarbe) ? 1 : 0;
  // The shadow pass (p = 1) runs first, offset by schattenHor across and minus schattenVer along
  // the turned axes, so the text printed after it lies on top.
  for (int p = durchgaenge; p >= 0; --p) {
    const Point punkt = gedreht(z.bandstart, z.winkel, z.spalte + *s.schattenHor * p, -*s.schattenVer * p);
    SchriftEinstellung e;
    e.textfarbe = p == 1 ? *s.schattenFarbe : *s.schriftFarbe;  // shadow colour in the shadow pass
    e.ausrichtung = 6;
    e.winkel = z.winkel;
    DruckerSchriftSetzen(vp, z.groesse, z.schrift, e);
    drucken(vp, z.preis, punkt, z.breite, z.ersatzbreite, z.faktor);
  }
}

Preisblock preisblockMessen(VSPrinter& vp, const QString& preis, const QString& waehrung,
                            const QString& einheit, const Anfang& anfang, double groesse, double faktor) {
  const Preisschriften& g = *anfang.schriften;
  Preisblock b;
  // Extras follow the price's size relative to the slot's: at 60 against 40, a 20 mark becomes 30.
  b.massstab = groesse / anfang.groesse;
  const Ausdehnung p = messen(vp, preis, groesse, g.HW);
  const Ausdehnung mark = messen(vp, waehrung, anfang.zusatz.waehrungskzGroesse * b.massstab, g.PKZHW,
                                 {.textfarbe = kSchwarz, .ausrichtung = 6});
  const Ausdehnung unit =
      messen(vp, einheit, anfang.zusatz.einheitGroesse * b.massstab, g.PER, {.fett = true});
  b.preisBreite = p.breite * faktor;
  b.preisHoehe = p.hoehe;
  b.waehrungBreite = mark.breite * faktor;
  b.waehrungHoehe = mark.hoehe;
  b.einheitBreite = unit.breite * faktor;
  // Currency mark and unit share one column as wide as the wider of them.
  const Length spaltenbreite = std::max(b.waehrungBreite, b.einheitBreite);
  // Gaps are 8% of the price width; price 40mm and column 10mm give abstand 3.2mm, breite 62.8mm
  // and spalte 16.4mm. Heights are not multiplied by faktor.
  b.abstand = b.preisBreite * 0.08;
  b.breite = b.preisBreite + b.abstand * 4 + spaltenbreite;
  b.spalte = spaltenbreite + b.abstand * 2;
  return b;
}

// A negative width counts as none and a cap of zero or less as no cap; breite 0 with cap 50mm
// gives 50mm, breite 60mm gives 50mm too.
Length grenzeVon(Length breite, Length hoechstquer) {
  const Length grenze = std::max(breite, Length());
  if (hoechstquer <= Length()) return grenze;
  return grenze > Length() ? std::min(grenze, hoechstquer) : hoechstquer;
}

Length breiteHoechstens(Length grenze, Length hoehe, Winkel winkel, Length rand) {
  const double w = winkel.bogen();
  // The widest text whose turned extent across, width times cos plus height times sin plus rand on
  // each side, stays within grenze; grenze 60mm, height 10mm, angle 0 and rand 2mm give 56mm, and
  // anything below zero gives zero.
  return std::max(Length(), (grenze - hoehe * std::sin(w) - rand * 2) / std::cos(w));
}

Box zentriert(Length dy, Length feld, Length breite, Length hoehe) {
  const Length b = std::min(breite, feld);
  return {(feld - b) / 2, dy, b, hoehe};
}

// How far the turned boxes reach above (auf) and below (ab) the turning point, taken from each
// corner of each non-empty box, starting from the struct's defaults.
Senkrecht senkrecht(Winkel winkel, std::initializer_list<Box> kaesten) {
  Senkrecht s;
  for (const Box& k : kaesten)
    if (k.width > Length() && k.height > Length())  // an empty line has no ink
      for (const Length dx : {k.left, k.left + k.width})
        for (const Length dy : {k.top, k.top + k.height}) {
          const Length y = gedreht(Point{}, winkel, dx, dy).y;
          s.auf = std::max(s.auf, -y);
          s.ab = std::max(s.ab, y);
        }
  return s;
}

// The largest share of the room up to a limit that the text uses: ab 12mm with unten 8mm below y
// gives 1.5. A limit of zero or less, or on the wrong side of y, is ignored; with none the result
// is 0.
double senkrechtUeber(const Senkrecht& s, Length y, Length oben, Length unten) {
  double ueber = 0;
  if (unten > Length() && unten > y) ueber = std::max(ueber, s.ab / (unten - y));
  if (oben > Length() && oben < y) ueber = std::max(ueber, s.auf / (y - oben));
  return ueber;
}

// Only the secondary currency and the info text change; the rest of the copy stays as passed.
Anfang skaliert(Anfang a, double f) {
  Zusaetze& z = a.zusatz;
  z.nebenwaehrungGroesse *= f;
  z.nebenwaehrungHoehe = z.nebenwaehrungHoehe * f;
  z.infotextGroesse *= f;
  z.infotextHoehe = z.infotextHoehe * f;
  return a;
}

void zuruecksetzen(VSPrinter& vp) { DruckerSchriftSetzen(vp, 1, QStringLiteral("Arial")); }

}  // namespace vovida::preis
