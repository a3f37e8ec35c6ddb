/*
 * Turns the layout parameters and a sign width into the column grid, then measures the font slots
 * on the printer to derive text heights and row heights. FliesenspaltenBerechnen parses the
 * percent pieces, and FliesenmasseBerechnen copies its result into the base part of Fliesenmasse,
 * then adds the size, band and font measures. The printer is left set to the last slot measured.
 */
#include <vovida/tiles_layout/FliesenschildMasse.h>

#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/text/NumberText.h>
#include <vovida/text/TextKonvertierung.h>

namespace vovida {

namespace {

// Piece nr of an "@" list as a number; missing, empty or no number counts as 0, so that
// the columns collapse onto the margin instead of the sign being lost.
double stueck(const QString& text, int nr) {
  return zahlAusText(TeilString(text, QStringLiteral("@"), nr)).value_or(0);
}

}  // namespace

Fliesenspalten FliesenspaltenBerechnen(Length breite, const QString& b1, const QString& b2,
                                       const QString& b3) {
  Fliesenspalten s;
  // u is one percent of the width: a 200 mm sign gives 2, and a gap of "2" in b3 then gives g = 4.
  s.u = breite / 100;
  s.g = s.u * stueck(b3, 1);
  Length summe;
  // With u 2, g 4 and a first width of 20: Cx[1] = 7 + 0 + 4 = 11 and Cw[1] = 40, so Cx[2] = 7 +
  // 40 + 8 = 55.
  for (int i = 1; i <= 4; ++i) {
    // Each column's position from the widths before it only.
    s.Cx[i] = kFliesenRandLinks + summe + s.g * i;
    s.Cw[i] = s.u * stueck(b1, i);
    summe += s.Cw[i];
  }
  summe = Length();
  for (int j = 1; j <= 7; ++j) {
    // Sub-columns start one full gap in and then step by half a gap per column: with g 4, Zx[1] =
    // 7 + 4 + 0 + 2 = 13.
    s.Zx[j] = kFliesenRandLinks + s.g + summe + s.g * j / 2;
    s.Zw[j] = s.u * stueck(b2, j);
    summe += s.Zw[j];
  }
  return s;
}

Fliesenmasse FliesenmasseBerechnen(Length breite, Length hoehe, std::int16_t basis, Length band,
                                   const Fliesenparameter& p, const Schrifttabelle& tabelle,
                                   kesto::activex::VSPrinter& vp) {
  Fliesenmasse m;
  static_cast<Fliesenspalten&>(m) = FliesenspaltenBerechnen(breite, p.B1, p.B2, p.B3);
  m.breite = breite;
  m.hoehe = hoehe;
  // The room right of the sign: a 150 mm sign leaves 210 − 150 − 14 = 46.
  m.streifen = (kA4Breite - breite) - m.X0 * 2;
  m.band = band;
  m.basis = basis;

  // Index 0 is padding, so k runs 1..6 like the other arrays.
  constexpr std::array<int, 7> versatz{0,
                                       kVersatzAlias,
                                       kVersatzMarke,
                                       kVersatzWert,
                                       kVersatzTabellenkopf,
                                       kVersatzUnterzusatz,
                                       kVersatzUnterbezeichnung};
  for (int k = 1; k <= 6; ++k) {
    const int slot = basis + versatz[k];
    // Slot k 1 uses Kipp and the rest Helvetica, so the printer ends on Helvetica at the size of
    // the sixth slot.
    vp.setFontName(k == 1 ? "Kipp" : "Helvetica");
    const Schriftslot& schrift = tabelle.schrift(slot);
    vp.setFontSize(static_cast<float>(*schrift.groesse));
    m.abstand[k] = *schrift.abstand;
    // Each height is the sample's measured height plus room above it: 2 % of the width for the
    // band text, kZeilenluft % for the others.
    m.texthoehe[k] = vp.TextHeight(kFliesenMusterText) + m.u * (k == 1 ? 2 : kZeilenluft);
  }
  // A tie goes to the value slot.
  const int zeile = m.texthoehe[2] > m.texthoehe[3] ? 2 : 3;
  m.zeilenhoehe = m.texthoehe[zeile];
  m.zeilenabstand = m.abstand[zeile];
  // A tie picks slot 6.
  const int unter = m.texthoehe[5] > m.texthoehe[6] ? 5 : 6;
  m.unterzeilenhoehe = m.texthoehe[unter];
  m.unterzeilenabstand = m.abstand[unter];
  // First main row: the top margin, then 6 % of the width, then the band and the band text's
  // height. Example: 15 + 12 + 30 + 10 = 67 for u 2, a band of 30 and a height of 10.
  m.zeilenanfang = m.Y0 + m.u * 6 + m.band + m.texthoehe[1];
  return m;
}

}  // namespace vovida
