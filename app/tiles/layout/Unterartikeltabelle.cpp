#include <vovida/tiles_layout/Unterartikeltabelle.h>

#include <vovida/tiles_layout/Fliesendaten.h>
#include <vovida/tiles_layout/FliesenschilderDrucken.h>
#include <vovida/tiles_layout/FliesenschildZelle.h>
#include <vovida/tiles_layout/Fliesenslots.h>
#include <vovida/render/PreisDrucken.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/render/Zeichnen.h>

#include <QStringList>

#include <algorithm>

namespace vovida {

namespace {

// Rounding of the sums of heights, far below what a printer shows.
constexpr Length kPasstToleranz = mm(1e-6);

// Rows set smaller than this would no longer be read on a shelf (the small sign's 6 pt rows
// at 4 pt): below it the rows that still do not fit are left off and told.
constexpr double kKleinsterMassstab = 2.0 / 3.0;

// Height of the sign above the table: margin, band, alias and the five main rows.
Length kopfbereich(const Fliesenmasse& m) {
  return m.u * 8 + m.band + m.texthoehe[1] + (m.zeilenhoehe + m.zeilenabstand) * 5;
}

// The scale of the rows: 1 while every row up to the last filled one fits between the
// header and the table's lower edge, else what makes them fit, type, row heights and gaps
// alike; the header keeps its size.
double zeilenmassstab(const Fliesenmasse& m, const Fliesendaten& d) {
  int letzte = 0;
  for (int i = 1; i <= kUnterzeilen; ++i)
    if (!d.zeileLeer(i)) letzte = i;
  if (letzte == 0) return 1;
  const Length platz = TabellenUnten(m) - TabellenZeile(m, 1);
  const Length noetig = m.unterzeilenhoehe * letzte + m.unterzeilenabstand * (letzte - 1);
  if (noetig <= platz + kPasstToleranz) return 1;
  return std::max(platz / noetig, kKleinsterMassstab);
}

void preisZeichnen(const Fliesenmasse& m, const Fliesenschilddaten& u, const Schrifttabelle& tabelle,
                   const QString& eingabe, Length y, VSPrinter& vp) {
  Fliesenpreis p = FliesenpreisBerechnen(eingabe, u.umfeld.waehrungen);
  if (!u.umfeld.waehrungen.zweiPreise) p.zeichen = u.umfeld.waehrungen.NW;
  const auto slot = static_cast<std::int16_t>(m.basis + kVersatzUnterpreis);
  // The label of the last row keeps above the table's lower edge, set smaller if need be.
  // Without the unit: the row's unit column shows it, and in a label of the row's size it
  // would lie on the currency mark.
  const Preisetikett etikett{.preis = Etikettpreis(p.preis),
                             .waehrung = p.zeichen,
                             .slot = slot,
                             .schrifttabelle = tabelle,
                             .x = m.Zx[4],
                             .y = y,
                             .breite = m.Zw[4],
                             .optionen = {.unten = TabellenUnten(m)},
                             .nebenpreis = p.zweitpreis,
                             .nebenwaehrung = p.zweitzeichen,
                             .schriften = u.umfeld.preisschriften};
  if (u.umfeld.neuerStil)
    PreisDrucken(vp, etikett);
  else
    PreisPolygonDrucken(vp, etikett);
  if (m.Zw[5] > Length())
    Fliesenzelle(p.zeichen, m.Zx[5], y, m.Zw[5], m.unterzeilenhoehe,
                 tabelle.schrift(m.basis + kVersatzUnterzusatz), "Helvetica", vp, {7, 0, 0, 0});
}

}  // namespace

Length TabellenOben(const Fliesenmasse& m) { return m.Y0 + kopfbereich(m); }

Length TabellenZeile(const Fliesenmasse& m, int i) {
  return TabellenOben(m) + m.texthoehe[4] + m.abstand[4] +
         (m.unterzeilenhoehe + m.unterzeilenabstand) * (i - 1);
}

Length TabellenUnten(const Fliesenmasse& m) { return m.Y0 + m.hoehe - m.g; }

QStringList UnterartikeltabelleZeichnen(const Fliesenmasse& masse, const Fliesendaten& d,
                                        const Fliesenschilddaten& u, VSPrinter& vp) {
  const int b = masse.basis;
  const Length oben = TabellenOben(masse);
  const Length unten = TabellenUnten(masse);
  auto passt = [&](Length y, Length hoehe) { return y + hoehe <= unten + kPasstToleranz; };
  QStringList weggelassen;
  auto weglassen = [&](int i) {
    if (!d.zeileLeer(i)) weggelassen << d.unter(i, 1);
  };
  if (!passt(oben, masse.texthoehe[4])) {
    for (int i = 1; i <= kUnterzeilen; ++i) weglassen(i);
    return weggelassen;
  }
  PolygonZeichnen(masse.X0 + masse.g, oben, masse.breite - masse.g * 2,
                  (masse.hoehe - masse.g) - kopfbereich(masse), vp, 0, 0, 0, kWeiss, 0);

  // The rows' measures and fonts at the scale that gives each filled row its room.
  const double massstab = zeilenmassstab(masse, d);
  Fliesenmasse m = masse;
  m.unterzeilenhoehe = m.unterzeilenhoehe * massstab;
  m.unterzeilenabstand = m.unterzeilenabstand * massstab;
  // The rows' slots at the same scale: every size and every correction, so that a row keeps
  // its look at a smaller size.
  const Schrifttabelle& tabelle = u.umfeld.tabelle();
  const Schrifttabelle kleiner =
      massstab < 1 ? skaliert(tabelle,
                              {b + kVersatzUnterzusatz, b + kVersatzUnterbezeichnung, b + kVersatzUnterpreis,
                               b + kVersatzErklaerung, b + kVersatzKlein},
                              massstab)
                   : tabelle;
  const auto schrift = [&](int slot) -> const Schriftslot& { return kleiner.schrift(slot); };

  auto spalte = [&](const QString& text, int j, Length y, int slot, const char* name, TextboxStil stil) {
    Fliesenzelle(text, m.Zx[j], y, m.Zw[j], m.unterzeilenhoehe, schrift(slot), name, vp, stil);
  };
  auto kopf = [&](const char* text, int j, std::int32_t ausrichtung) {
    Fliesenzelle(QString::fromUtf8(text), m.Zx[j], oben, m.Zw[j], m.texthoehe[4],
                 schrift(b + kVersatzTabellenkopf), "Helvetica", vp, {ausrichtung, 0, 0, 0});
  };
  kopf("Zusatz", 1, 3);
  kopf("Bezeichnung", 2, 3);
  kopf("Art.Nr.", 6, 4);
  if (m.Zw[7] > Length()) kopf("VP Inh.", 7, 4);
  kopf("Preis", 4, 4);

  // Every row that fits, empty ones too; a row below the table's edge (only where the rows
  // would have to be set smaller than can be read) would hang out of the sign.
  for (int i = 1; i <= kUnterzeilen; ++i) {
    auto f = [&](int feld) -> const QString& { return d.unter(i, feld); };
    const Length y = TabellenZeile(m, i);
    // The note line ends where the row's text begins, in the room above it: it reads with
    // its own row, not with the one above.
    const Length notiz = y + m.u * kZeilenluft * massstab - m.unterzeilenhoehe;
    if (!passt(y, m.unterzeilenhoehe)) {
      weglassen(i);
      continue;
    }

    // A line text repeated from the row above is printed once.
    spalte(i == 1 || f(2) != d.unter(i - 1, 2) ? f(2) : QString(), 1, y, b + kVersatzUnterzusatz, "Helvetica",
           {6, 0, 0, 0});

    if (f(10) != u"1" || f(1).isEmpty())
      spalte(f(9), 2, notiz, b + kVersatzErklaerung, "Arial", {6, 0, 0, 0});
    else
      Fliesenzelle(Verpackungserklaerung(f(11), f(12), f(13), f(14), f(4)), m.Zx[2], notiz,
                   m.breite - m.Zw[2], m.unterzeilenhoehe, schrift(b + kVersatzErklaerung), "Arial", vp,
                   {6, 0, 0, 0});
    if (f(10) == u"0") spalte(f(7), 6, notiz, b + kVersatzErklaerung, "Arial", {6, 0, 0, 0});

    spalte(f(3), 2, y, b + kVersatzUnterbezeichnung, "Helvetica", {6, 5, 0, 0});
    if (f(1) != u"0") spalte(f(1), 6, y, b + kVersatzUnterbezeichnung, "Helvetica", {7, 5, 0, 0});
    if (m.Zw[7] > Length()) spalte(f(12), 7, y, b + kVersatzUnterbezeichnung, "Helvetica", {7, 5, 0, 0});
    // A row without a price gets no price band of blanks, nor does a row without a
    // number: the editor leaves its price box's "0,00" there.
    if (!f(5).isEmpty() && !d.zeileLeer(i)) preisZeichnen(m, u, kleiner, f(5), y, vp);
    spalte(f(4), 3, y, b + kVersatzUnterzusatz, "Helvetica", {7, 5, 0, 0});

    if (!f(3).isEmpty())
      Fliesenzelle(QStringLiteral("VKE: ") + f(11) + QStringLiteral(" VPI: ") + f(12) +
                       QStringLiteral(" VRM: ") + f(13) + QStringLiteral(" VPM: ") + f(14) +
                       QStringLiteral(" LoB: ") + f(15),
                   m.X0 + m.breite + m.g, y, m.streifen - m.g, m.unterzeilenhoehe, schrift(b + kVersatzKlein),
                   "Arial", vp, {6, 0, 1, 2});
  }
  return weggelassen;
}

}  // namespace vovida
