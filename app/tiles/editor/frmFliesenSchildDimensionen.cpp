/*
 * Edits the tile-sign dimension parameters. The constructor builds three groups of boxes: the sign
 * sizes, the gap with the per-column shares, and read-only millimetre displays. Form_Load fills
 * the input boxes from the server parameters. Each textChanged on the gap or a share runs its
 * handler, which recomputes that row's displays from the large and small widths; a share's handler
 * also refreshes the two heading sums. The table from masse() ties every input box to its label
 * and range, and it feeds both the per-box check set up in the constructor and the full check
 * Speichern_Click runs before writing; every connected handler is run through Ereignis.
 */
#include <vovida/tiles/frmFliesenSchildDimensionen.h>

#include <vovida/windows/Schildgroesse.h>
#include <vovida/windows/AOBStandard.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/base/KestoapiHilfen.h>
#include <vovida/text/NumberText.h>
#include <vovida/windows/PlakatGlobal.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/text/TextKonvertierung.h>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <services/MessageBox.h>

#include <cmath>
#include <span>

namespace vovida {

namespace {

// The parameter group that all four FSCHILD keys are read from and written to.
const QString kGruppe = QStringLiteral("PLAKAT");

// With anzeige set the box is read-only, which is how every millimetre display is made.
QLineEdit* box(const QString& name, bool anzeige = false) {
  auto* b = new QLineEdit;
  b->setObjectName(name);
  b->setReadOnly(anzeige);
  b->setMaximumWidth(60);
  return b;
}

// A millimetre display: the share of the sign width, as the layout prints it (x width / 100).
void anzeigen(QLineEdit& anzeige, double prozent, const QLineEdit& breite) {
  // A width that is empty or not a number counts as 0, so the display then shows 0 rather than
  // keeping its old text. Example: 12.5 % of a 200 mm sign shows 25.
  anzeige.setText(zahlText(prozent * Boxwert(breite).value_or(0) / 100));
}

// Total width of a block in percent: the gap times the number of gaps, plus each share, with an
// empty or non-numeric share counting as 0. Example: gap 2 with 5 gaps gives 10, and shares 20,
// 30, 25 and 15 bring it to 100.
double summe(double abstand, int abstaende, const auto& felder) {
  double s = abstand * abstaende;
  for (const QLineEdit* f : felder) s += Boxwert(*f).value_or(0);
  return s;
}

}  // namespace

frmFlliesenSchildDimensionen::frmFlliesenSchildDimensionen() {
  setObjectName(QString::fromLatin1(kName));
  setWindowTitle(QStringLiteral("Fliesenschild Dimensionen"));
  auto* spalte = new QVBoxLayout(this);
  auto* groessen = new QGridLayout;
  BGrosz = box(QStringLiteral("BGrosz"));
  HGrosz = box(QStringLiteral("HGrosz"));
  BKlein = box(QStringLiteral("BKlein"));
  HKlein = box(QStringLiteral("HKlein"));
  groessen->addWidget(new QLabel(QStringLiteral("Großes Schild B x H (mm):")), 0, 0);
  groessen->addWidget(BGrosz, 0, 1);
  groessen->addWidget(HGrosz, 0, 2);
  groessen->addWidget(new QLabel(QStringLiteral("Kleines Schild B x H (mm):")), 1, 0);
  groessen->addWidget(BKlein, 1, 1);
  groessen->addWidget(HKlein, 1, 2);
  spalte->addLayout(groessen);

  auto* spalten = new QGridLayout;
  spalten->addWidget(new QLabel(QStringLiteral("%")), 0, 1);
  spalten->addWidget(new QLabel(QStringLiteral("mm groß")), 0, 2);
  spalten->addWidget(new QLabel(QStringLiteral("mm klein")), 0, 3);
  Abstand = box(QStringLiteral("Abstand"));
  AbstandG = box(QStringLiteral("AbstandG"), true);
  AbstandK = box(QStringLiteral("AbstandK"), true);
  spalten->addWidget(new QLabel(QStringLiteral("Abstand")), 1, 0);
  spalten->addWidget(Abstand, 1, 1);
  spalten->addWidget(AbstandG, 1, 2);
  spalten->addWidget(AbstandK, 1, 3);
  // A block of column rows under its heading: the share and the two widths of each column.
  int r = 2;
  // r is shared with the enclosing scope, so the second block starts below the first: the main
  // heading takes row 2 and its columns rows 3 to 6, the sub-article heading row 7 and its columns
  // rows 8 to 14. The spans are filled in place, and the returned heading is the label
  // summenZeigen later rewrites with the sum.
  auto block = [&](const QString& titel, const QString& name, const QString& vorsilbe,
                   std::span<QLineEdit*> anteil, std::span<QLineEdit*> gross, std::span<QLineEdit*> klein) {
    auto* ueberschrift = new QLabel(titel);
    ueberschrift->setObjectName(name);
    spalten->addWidget(ueberschrift, r++, 0, 1, 4);
    for (std::size_t i = 0; i < anteil.size(); ++i, ++r) {
      const QString n = QString::number(i + 1);
      // Object names are the prefix, then F_, GA_ or KA_, then the 1-based column number, for
      // example HF_1 or ZKA_7.
      anteil[i] = box(vorsilbe + QStringLiteral("F_") + n);
      gross[i] = box(vorsilbe + QStringLiteral("GA_") + n, true);
      klein[i] = box(vorsilbe + QStringLiteral("KA_") + n, true);
      spalten->addWidget(new QLabel(QStringLiteral("Spalte ") + n), r, 0);
      spalten->addWidget(anteil[i], r, 1);
      spalten->addWidget(gross[i], r, 2);
      spalten->addWidget(klein[i], r, 3);
    }
    return ueberschrift;
  };
  Hauptartikel = block(QStringLiteral("Spaltenbreiten Hauptartikel"), QStringLiteral("Hauptartikel"),
                       QStringLiteral("H"), HF, HGA, HKA);
  Zusatzartikel = block(QStringLiteral("Spaltenbreiten Zusatzartikel"), QStringLiteral("Zusatzartikel"),
                        QStringLiteral("Z"), ZF, ZGA, ZKA);
  spalte->addLayout(spalten);
  auto* knoepfe = new QHBoxLayout;
  Speichern = new QPushButton(QStringLiteral("&Speichern"));
  Speichern->setObjectName(QStringLiteral("Speichern"));
  ctPush1 = new QPushButton(QStringLiteral("&Schließen"));
  ctPush1->setObjectName(QStringLiteral("ctPush1"));
  knoepfe->addStretch(1);
  knoepfe->addWidget(Speichern);
  knoepfe->addWidget(ctPush1);
  spalte->addLayout(knoepfe);

  // Only the gap and the share boxes drive displays; the size boxes have no textChanged handler,
  // so editing a width leaves the millimetre displays as they are until the gap or a share
  // changes.
  connect(Abstand, &QLineEdit::textChanged, this, [this] { Ereignis([this] { Abstand_Change(); }); });
  // The captured 0-based i is passed on as the 1-based column number the handlers take.
  for (std::size_t i = 0; i < HF.size(); ++i)
    connect(HF[i], &QLineEdit::textChanged, this,
            [this, i] { Ereignis([this, i] { HF_Change(static_cast<int>(i) + 1); }); });
  for (std::size_t i = 0; i < ZF.size(); ++i)
    connect(ZF[i], &QLineEdit::textChanged, this,
            [this, i] { Ereignis([this, i] { ZF_Change(static_cast<int>(i) + 1); }); });
  for (const Mass& m : masse()) {
    // The range is copied into the validator, because the vector masse() returns is a temporary
    // that is gone after the loop.
    const Mass bereich = m;
    GutenWertMerken(*m.box, [bereich](const QString& text) {
      const std::optional<double> wert = zahlAusText(text.trimmed());
      return wert && *wert >= bereich.kleinst && *wert <= bereich.groesst;
    });
    // Leaving a box or pressing Enter runs the same range check that Speichern_Click runs on every
    // box.
    connect(m.box, &QLineEdit::editingFinished, this,
            [this, box = m.box] { Ereignis([this, box] { MassBestaetigen(*box); }); });
  }
  connect(Speichern, &QPushButton::clicked, this, [this] { Ereignis([this] { Speichern_Click(); }); });
  connect(ctPush1, &QPushButton::clicked, this, [this] { Ereignis([this] { ctPush1_Click(); }); });
}

void frmFlliesenSchildDimensionen::Form_Load() {
  auto teil = [](const QString& text, int n) { return TeilString(text, QStringLiteral("@"), n); };
  // The sizes first: the gap's display is computed from them.
  const QString masse = ParameterText(kGruppe, QStringLiteral("FSCHILD-BH"));
  // FSCHILD-BH holds the four sizes as one "@"-separated text in the order large width, large
  // height, small width, small height, matching what Speichern_Click writes.
  BGrosz->setText(teil(masse, 1));
  HGrosz->setText(teil(masse, 2));
  BKlein->setText(teil(masse, 3));
  HKlein->setText(teil(masse, 4));
  // The gap is set before the shares because each share's handler ends in summenZeigen, which
  // reads the gap.
  Abstand->setText(ParameterText(kGruppe, QStringLiteral("FSCHILD-B3")));
  const QString b1 = ParameterText(kGruppe, QStringLiteral("FSCHILD-B1"));
  for (std::size_t i = 0; i < HF.size(); ++i) HF[i]->setText(teil(b1, static_cast<int>(i) + 1));
  const QString b2 = ParameterText(kGruppe, QStringLiteral("FSCHILD-B2"));
  for (std::size_t i = 0; i < ZF.size(); ++i) ZF[i]->setText(teil(b2, static_cast<int>(i) + 1));
}

// The displays follow a box while it holds a number; what it takes is checked when editing
// ends (MassBestaetigen), with the box's name and range.
void frmFlliesenSchildDimensionen::Abstand_Change() {
  const std::optional<double> abstand = Boxwert(*Abstand);
  if (!abstand) return;
  anzeigen(*AbstandG, *abstand, *BGrosz);
  anzeigen(*AbstandK, *abstand, *BKlein);
}

void frmFlliesenSchildDimensionen::HF_Change(int index) {
  // index is 1-based; at() throws std::out_of_range for an index outside 1..4 before any display
  // is touched.
  const std::size_t i = static_cast<std::size_t>(index - 1);
  const std::optional<double> wert = Boxwert(*HF.at(i));
  if (!wert) return;
  anzeigen(*HGA[i], *wert, *BGrosz);
  anzeigen(*HKA[i], *wert, *BKlein);
  // The sums are refreshed only after a share changes to a text that parses as a number.
  summenZeigen();
}

void frmFlliesenSchildDimensionen::ZF_Change(int index) {
  const std::size_t i = static_cast<std::size_t>(index - 1);
  const std::optional<double> wert = Boxwert(*ZF.at(i));
  if (!wert) return;
  anzeigen(*ZGA[i], *wert, *BGrosz);
  anzeigen(*ZKA[i], *wert, *BKlein);
  summenZeigen();
}

// Rebuilt on every call from the current box pointers: five size and gap entries, then four main
// and seven sub-article shares, sixteen in all. Sizes accept 1 to 999.99, the gap and the shares 0
// to 99.99.
std::vector<frmFlliesenSchildDimensionen::Mass> frmFlliesenSchildDimensionen::masse() const {
  // Sizes in mm with three digits before the comma, shares in % with two.
  std::vector<Mass> m{{BGrosz, QStringLiteral("Breite großes Schild"), 1, 999.99},
                      {HGrosz, QStringLiteral("Höhe großes Schild"), 1, 999.99},
                      {BKlein, QStringLiteral("Breite kleines Schild"), 1, 999.99},
                      {HKlein, QStringLiteral("Höhe kleines Schild"), 1, 999.99},
                      {Abstand, QStringLiteral("Abstand"), 0, 99.99}};
  for (std::size_t i = 0; i < HF.size(); ++i)
    m.push_back({HF[i], QStringLiteral("Spalte %1 Hauptartikel").arg(i + 1), 0, 99.99});
  for (std::size_t i = 0; i < ZF.size(); ++i)
    m.push_back({ZF[i], QStringLiteral("Spalte %1 Zusatzartikel").arg(i + 1), 0, 99.99});
  return m;
}

bool frmFlliesenSchildDimensionen::MassBestaetigen(QLineEdit& box) {
  for (const Mass& m : masse()) {
    // Only the entry for this exact box is checked; the first match decides.
    if (m.box != &box) continue;
    if (MassImBereich(box.text(), m.name, m.kleinst, m.groesst)) {
      GutenWertNehmen(box);
      return true;
    }
    GutenWertZurueck(box);
    TextMarkieren(box);
    return false;
  }
  // A box with no entry in masse() is accepted without a check.
  return true;
}

void frmFlliesenSchildDimensionen::summenZeigen() {
  // An empty or non-numeric gap counts as 0 here, so the sums then show the shares alone.
  const double abstand = Boxwert(*Abstand).value_or(0);
  // The gap counts five times for the four main columns and six times for the seven sub-article
  // columns, the same counts that Speichern_Click checks and that its warnings spell out.
  Hauptartikel->setText(QStringLiteral("Spaltenbreiten Hauptartikel = ") + zahlText(summe(abstand, 5, HF)) +
                        QStringLiteral(" %"));
  Zusatzartikel->setText(QStringLiteral("Spaltenbreiten Zusatzartikel = ") + zahlText(summe(abstand, 6, ZF)) +
                         QStringLiteral(" %"));
}

void frmFlliesenSchildDimensionen::Speichern_Click() {
  // Every box first: a half-written set of parameters would draw mismatched columns.
  for (const Mass& m : masse())
    if (!MassBestaetigen(*m.box)) return;

  auto warnen = [](const char* text) {
    kesto::services::messageBox(text, "Warnung", MB_OK | MB_ICONEXCLAMATION);
  };
  // A sum counts as full only within 1e-9 of 100, so a sum of 99.99 brings up the warning.
  auto voll = [](double s) { return std::abs(s - 100) < 1e-9; };
  const QString at = QStringLiteral("@");
  // The sizes are written before the sums are checked, so they are saved even when a warning
  // follows.
  ParameterSchreiben(kGruppe, QStringLiteral("FSCHILD-BH"),
                     BGrosz->text() + at + HGrosz->text() + at + BKlein->text() + at + HKlein->text());
  // Dereferenced without a check: the loop above has already returned unless Abstand passed its
  // range check.
  const double abstand = *Boxwert(*Abstand);
  QString b1;
  // Each share is followed by "@", the last one included: shares 20, 30, 25 and 15 give
  // "20@30@25@15@".
  for (const QLineEdit* f : HF) b1 += f->text() + at;
  // The warning only informs; the box offers OK alone, and B1 is written afterwards either way.
  if (!voll(summe(abstand, 5, HF)))
    warnen(
        "Achtung: Hauptartikelspalten füllen nicht die Ganze Seitenbreite\r\nSeitenbreite = 5 * Abstand + "
        "Felder");
  ParameterSchreiben(kGruppe, QStringLiteral("FSCHILD-B1"), b1);
  QString b2;
  for (const QLineEdit* f : ZF) b2 += f->text() + at;
  if (!voll(summe(abstand, 6, ZF)))
    warnen(
        "Achtung: Zusatzartikelspalten füllen nicht die Ganze Seitenbreite\r\nSeitenbreite = 6 * Abstand + "
        "Felder");
  ParameterSchreiben(kGruppe, QStringLiteral("FSCHILD-B2"), b2);
  // The gap is stored as typed, not in its parsed form.
  ParameterSchreiben(kGruppe, QStringLiteral("FSCHILD-B3"), Abstand->text());
  // Runs last, once all four parameters are written.
  VorschauTimerNeustart();
}

void frmFlliesenSchildDimensionen::ctPush1_Click() {
  // Unloads this window through the window list.
  fensterliste().entladen<frmFlliesenSchildDimensionen>();
}

}  // namespace vovida
