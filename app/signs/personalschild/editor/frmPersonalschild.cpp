/*
 * The badge editor window. On load it fills the department box from the server, loads the stored
 * badge size into the width and height boxes, and loads the company logo. The load button fetches
 * the chosen department's staff names into a tickable list, capitalised word by word. The size
 * boxes are checked digit by digit as the user types. A size is accepted against the A4 limits
 * only on Enter or when the box loses focus. The accepted texts are kept in breite_ and hoehe_,
 * and Save stores them for all users. Changes to the names, the ticks, the count or an accepted
 * size restart the main window's preview countdown.
 */
#include <vovida/personalschild/frmPersonalschild.h>

#include <vovida/windows/Schildgroesse.h>
#include <vovida/windows/Benannt.h>
#include <vovida/windows/AOBStandard.h>
#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/warteschlange/Firmenlogo.h>
#include <vovida/base/Kestoapi.h>
#include <vovida/windows/PlakatGlobal.h>
#include <vovida/windows/Tastatur.h>
#include <vovida/base/ResultSet.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/text/TextKonvertierung.h>
#include <vovida/personalschild/frmNamenbestaetigung.h>

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <activex/ColumnList.h>

namespace vovida {

namespace {

QString ferrix(const QString& text) { return TextKonvertieren(text, QStringLiteral("Ferrix"), false); }

const QString kGruppe = QStringLiteral("PLAKAT");
const QString kGroesse = QStringLiteral("PSCHILD-BH");

// The badges stand two across and eight down on A4, 10 mm from the left and 7.5 mm from
// the top, 5.2 mm and 1.7 mm apart: larger ones would run off the sheet.
constexpr double kKleinstesMass = 10;
// (210 − 10 − 5.2) / 2 = 97.4 mm.
constexpr double kGroessteBreite = (210 - 10 - 5.2) / 2;
// (297 − 7.5 − 11.9) / 8 = 34.7 mm.
constexpr double kGroessteHoehe = (297 - 7.5 - 7 * 1.7) / 8;

// Digits before and after the decimal comma, reported and re-selected by ZahlPruefen.
void ziffernPruefen(QLineEdit& feld, int vorKomma, int nachKomma) {
  // The error flag is not used further: ZahlPruefen itself reports the error and re-selects the
  // text.
  bool fehler = false;
  ZahlPruefen(vorKomma, nachKomma, feld, false, fehler);
}

// The preview follows the names, the ticks and the count within its countdown.
void vorschauVeraltet() {
  // Without the main window loaded, the editor changes nothing but itself.
  if (fensterliste().geladen<FMStart>()) VorschauTimerNeustart();
}

}  // namespace

// The first letter of each blank-separated word is upper-cased and every other letter lower-cased.
// For example, "MÜLLER-LÜDENSCHEID HANS" becomes "Müller-lüdenscheid Hans", because a hyphen does
// not start a word.
QString Namensschreibweise(const QString& text) {
  QString ergebnis = text;
  for (qsizetype i = 0; i < ergebnis.size(); ++i) {
    const bool wortanfang = i == 0 || ergebnis[i - 1] == u' ';
    ergebnis[i] = wortanfang ? ergebnis[i].toUpper() : ergebnis[i].toLower();
  }
  return ergebnis;
}

frmPersonalschild::frmPersonalschild() {
  setObjectName(QString::fromLatin1(kName));
  setWindowTitle(QStringLiteral("Eingabe Personalschilder"));
  auto* spalte = new QVBoxLayout(this);
  auto* oben = new QGridLayout;
  Abteilung = benannt(new QComboBox, "Abteilung");
  Abteilung->setToolTip(QStringLiteral("Abteilungsselektion (leer = alle)"));
  Abteilung->setMinimumWidth(220);
  Personalberechnung = benannt(new QPushButton(QStringLiteral("Daten &Laden")), "Personalberechnung");
  Personalberechnung->setToolTip(QStringLiteral("Namen nach Abteilungsvorwahl aus Datenbank holen"));
  oben->addWidget(new QLabel(QStringLiteral("Abteilung:")), 0, 0);
  oben->addWidget(Abteilung, 0, 1);
  oben->addWidget(Personalberechnung, 0, 2);
  spalte->addLayout(oben);

  Namen = benannt(new kesto::activex::ColumnList, "Namen");
  Namen->setColumnHeaders({QStringLiteral("Personalnamen")});
  Namen->setMinimumHeight(200);
  spalte->addWidget(Namen, 1);

  auto* unten = new QGridLayout;
  // The count starts at one badge per name.
  Etikettenanzahl = benannt(new QLineEdit(QStringLiteral("1")), "Etikettenanzahl");
  Etikettenanzahl->setToolTip(QStringLiteral("Anzahl der zu druckenden Etiketten gleichen Namens"));
  B = benannt(new QLineEdit, "B");
  H = benannt(new QLineEdit, "H");
  Save = benannt(new QPushButton(QStringLiteral("&Speichern")), "Save");
  Save->setToolTip(QStringLiteral("Schildgröße für alle Benutzer speichern"));
  unten->addWidget(new QLabel(QStringLiteral("Anzahl:")), 0, 0);
  unten->addWidget(Etikettenanzahl, 0, 1);
  unten->addWidget(new QLabel(QStringLiteral("Breite (mm):")), 1, 0);
  unten->addWidget(B, 1, 1);
  unten->addWidget(new QLabel(QStringLiteral("Höhe (mm):")), 2, 0);
  unten->addWidget(H, 2, 1);
  unten->addWidget(Save, 2, 2);
  spalte->addLayout(unten);

  connect(Personalberechnung, &QPushButton::clicked, this,
          [this] { Ereignis([this] { Personalberechnung_Click(); }); });
  connect(Save, &QPushButton::clicked, this, [this] { Ereignis([this] { Save_Click(); }); });
  // The text signals only check digits. Accepting a size waits for Enter or focus loss, through
  // the event filter installed below.
  connect(B, &QLineEdit::textChanged, this, [this] { Ereignis([this] { B_Change(); }); });
  connect(H, &QLineEdit::textChanged, this, [this] { Ereignis([this] { H_Change(); }); });
  B->installEventFilter(this);
  H->installEventFilter(this);
  connect(Etikettenanzahl, &QLineEdit::textChanged, this,
          [this] { Ereignis([this] { Etikettenanzahl_Change(); }); });
  Namen->Edit = [this] { Ereignis([this] { Namen_Edit(); }); };
  // A row ticked, unticked or renamed is an edit of the sheet, as the count is.
  connect(Namen, &QTreeWidget::itemChanged, this, [] { Ereignis([] { vorschauVeraltet(); }); });
}

frmPersonalschild::~frmPersonalschild() = default;

void frmPersonalschild::Form_Load() {
  Abteilung->clear();
  // The empty first entry stands for all departments.
  Abteilung->addItem(QString());
  serverFehlerAbfangen(
      [&] {
        Serverarbeit arbeit;
        ResultSet ergebnis(QStringLiteral("FRX.ParPersAbt"), QStringLiteral("AbtNrBez"));
        ergebnis.Execute(FirmaParameter({QString()}));
        while (ergebnis.Next())
          Abteilung->addItem(ferrix(ergebnis.GetData(1)) + u' ' + ferrix(ergebnis.GetData(2)));
      },
      [](const ServerFehler& fehler) { ZugriffsfehlerMelden(fehler, QStringLiteral("Abteilungen lesen")); });

  // The stored size becomes the accepted value as well, so MassBestaetigen compares the first
  // edits against it.
  SchildgroesseLesen(kGroesse, *B, *H);
  breite_ = B->text();
  hoehe_ = H->text();

  FirmenlogoLaden();
}

void frmPersonalschild::Personalberechnung_Click() {
  // Zeiger restores the cursor when the method is left, including when an exception passes
  // through.
  setCursor(Qt::WaitCursor);
  struct Zeiger {
    QWidget* w;
    ~Zeiger() { w->unsetCursor(); }
  } zeiger{this};
  // The list is emptied first, so a failed fetch leaves it empty rather than stale.
  Namen->Clear();
  // The first blank-separated field: the department number, empty for all departments.
  const QString abteilung = TeilString(Abteilung->currentText(), QStringLiteral(" "), 1);
  serverFehlerAbfangen(
      [&] {
        Serverarbeit arbeit;
        ResultSet ergebnis(QStringLiteral("FRX.ParPersEdv"), QStringLiteral("Name"));
        ergebnis.Execute(FirmaParameter({QStringLiteral("J"), abteilung, QString()}));
        while (ergebnis.Next()) Namen->AddItem(Namensschreibweise(ferrix(ergebnis.GetData(1))));
      },
      [](const ServerFehler& fehler) {
        ZugriffsfehlerMelden(fehler, QStringLiteral("Personalnamen lesen"));
      });
  // Runs after the fetch whether it succeeded or its error was reported.
  vorschauVeraltet();
}

// Opens the confirmation dialog once for each ticked row, in row order.
void frmPersonalschild::Namen_Edit() {
  for (int zeile = 0; zeile < Namen->ListCount(); ++zeile)
    if (Namen->ItemMark(zeile) != 0) FormHolen<frmNamenbestaetigung>().Bestaetigen(zeile);
}

// Up to three digits before the decimal comma and one after, as in "97,4".
void frmPersonalschild::B_Change() { ziffernPruefen(*B, 3, 1); }
void frmPersonalschild::H_Change() { ziffernPruefen(*H, 3, 1); }
void frmPersonalschild::Etikettenanzahl_Change() {
  // Two digits and no decimals, matching the print cap of 99.
  ziffernPruefen(*Etikettenanzahl, 2, 0);
  vorschauVeraltet();
}

void frmPersonalschild::Save_Click() {
  // The width is checked first; if it is refused, the height is not checked and nothing is saved.
  if (!MassBestaetigen(*B) || !MassBestaetigen(*H)) return;
  SchildgroesseSpeichern(kGroesse, *B, *H);
}

bool frmPersonalschild::MassBestaetigen(QLineEdit& feld) {
  // Which box this is, decided by address. That choice picks the accepted text, the label and the
  // upper limit.
  const bool breite = &feld == B;
  QString& genommen = breite ? breite_ : hoehe_;
  const QString vorher = genommen;
  const bool ok = MassAnnehmen(feld, genommen, breite ? QStringLiteral("Breite") : QStringLiteral("Höhe"),
                               kKleinstesMass, breite ? kGroessteBreite : kGroessteHoehe);
  // Only a change to the accepted value restarts the preview. A refused or unchanged entry leaves
  // the countdown alone.
  if (genommen != vorher) VorschauTimerNeustart();
  return ok;
}

bool frmPersonalschild::eventFilter(QObject* objekt, QEvent* ereignis) {
  // Enter counts on key release.
  const bool enter = ereignis->type() == QEvent::KeyRelease &&
                     Tastencode(static_cast<QKeyEvent*>(ereignis)->key()) == kTasteEnter;
  if ((objekt == B || objekt == H) && (enter || ereignis->type() == QEvent::FocusOut))
    Ereignis([this, objekt] { MassBestaetigen(*static_cast<QLineEdit*>(objekt)); });
  // The event is passed on rather than consumed, so the box still handles the key or focus change
  // itself.
  return QWidget::eventFilter(objekt, ereignis);
}

}  // namespace vovida
