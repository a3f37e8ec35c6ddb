/*
 * Runs the shelf-label editor window. The constructor builds the fields, the size row and the
 * headline options, and routes each signal through Ereignis to a handler. The label size in B and
 * H is loaded from the PLAKAT/RBESCH-BH setting on Form_Load and saved to it on request. The
 * entry's list position and the height give the preview page to show. RegalschilddatenLesen turns
 * the open editor and the main window's surroundings into a label record, with a bar code fetched
 * from the server for each sign. RegalschildEinrichten registers the editor, the drawing and the
 * page bar under the kind "SCHILD".
 */
#include <vovida/regalbeschriftung/frmRegalBesch.h>

#include <vovida/windows/Schildgroesse.h>
#include <vovida/windows/Benannt.h>
#include <vovida/windows/AOBStandard.h>
#include <vovida/windows/FMStart.h>
#include <vovida/windows/Farbe.h>
#include <vovida/base/KestoapiHilfen.h>
#include <vovida/base/Kestoapi.h>
#include <vovida/windows/PlakatGlobal.h>
#include <vovida/windows/Schildarten.h>
#include <vovida/windows/Schildfenster.h>
#include <vovida/schildsatz/Schildhoehe.h>
#include <vovida/windows/SchildumfeldLesen.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/text/TextKonvertierung.h>
#include <vovida/windows/Ueberschriftwahl.h>
#include <vovida/plakat/frmPlakat.h>
#include <vovida/windows/VPNavBar.h>

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <utility>

#include <activex/Barcode.h>
#include <services/MessageBox.h>
#include <services/Program.h>

namespace vovida {

namespace {

// Group and key of the label-size setting: Form_Load reads it into B and H, and Save_Click writes
// it back.
const QString kGruppe = QStringLiteral("PLAKAT");
const QString kGroesse = QStringLiteral("RBESCH-BH");

}  // namespace

frmRegalBesch::frmRegalBesch() {
  setObjectName(QString::fromLatin1(kName));
  setWindowTitle(QStringLiteral("Eigenschaften Regalbeschriftung"));
  // Opens with the "RadioAktion" standard text, which matches the option checked further down.
  Ueberschrift->setText(Standardtext("RadioAktion"));

  Standardtexte = benannt(new QGroupBox(QStringLiteral(" Überschrift Standardtexte ")), "Standardtexte");
  auto* optionen = new QVBoxLayout(Standardtexte);
  // Adds each button to the group box's layout. The name given here is its objectName, which
  // standardtext later uses as the Standardtext key, so the two must stay equal.
  const auto option = [&](const char* name, const QString& text) {
    auto* o = benannt(new QRadioButton(text), name);
    optionen->addWidget(o);
    return o;
  };
  RadioAktion = option("RadioAktion", QStringLiteral("&Aktion"));
  RadionBestellung = option("RadionBestellung", QStringLiteral("auf &Bestellung"));
  RadioRest = option("RadioRest", QStringLiteral("&Restposten"));
  RadioWerbung = option("RadioWerbung", QStringLiteral("aus unserer &Werbung"));
  // The headline the window opens with, so that the layout always has a headline style.
  RadioAktion->setChecked(true);

  B = benannt(new QLineEdit, "B");
  H = benannt(new QLineEdit, "H");
  B->setToolTip(QStringLiteral("Breite in mm"));
  H->setToolTip(QStringLiteral("Höhe in mm"));
  Save = benannt(new QPushButton(QStringLiteral("&Speichern")), "Save");
  Farbe = benannt(new QPushButton(QStringLiteral("&Farbe")), "Farbe");
  Farbe->setToolTip(QStringLiteral("Farbe TextMarke"));
  cbSenden->setText(QStringLiteral("An &Plakat senden"));
  // Kept hidden; the drawing service writes the last drawn label's EAN into it.
  Barcode1 = new kesto::activex::Barcode(this);
  Barcode1->setObjectName(QStringLiteral("Barcode1"));
  Barcode1->hide();

  auto* spalten = new QVBoxLayout(this);
  auto* artikel = new QHBoxLayout;
  artikel->addWidget(new QLabel(QStringLiteral("Art.-Nr.:")));
  artikel->addWidget(ArtNr, 1);
  artikel->addWidget(Suchen);
  artikel->addWidget(Read);
  spalten->addLayout(artikel);
  auto* felder = new QFormLayout;
  felder->addRow(QStringLiteral("Bezeichnung 1:"), Bez1);
  felder->addRow(QStringLiteral("Bezeichnung 2:"), Bez2);
  felder->addRow(QStringLiteral("Bezeichnung 3:"), Bez3);
  felder->addRow(QStringLiteral("Preis DB:"), PreisDB);
  felder->addRow(QStringLiteral("Preis ATS:"), PreisATS);
  felder->addRow(QStringLiteral("Preis EUR:"), PreisEUR);
  felder->addRow(QStringLiteral("Grundpreis:"), Grundpreis);
  felder->addRow(QStringLiteral("Per:"), Per);
  felder->addRow(QStringLiteral("Preisinfo:"), Preis_Info);
  felder->addRow(QStringLiteral("Überschrift:"), Ueberschrift);
  spalten->addLayout(felder);
  spalten->addWidget(Standardtexte);
  auto* groesse = new QHBoxLayout;
  groesse->addWidget(new QLabel(QStringLiteral("Breite:")));
  groesse->addWidget(B);
  groesse->addWidget(new QLabel(QStringLiteral("Höhe:")));
  groesse->addWidget(H);
  groesse->addWidget(Save);
  groesse->addWidget(Farbe);
  spalten->addLayout(groesse);
  auto* knoepfe = new QGridLayout;
  knoepfe->addWidget(Uebernehmen, 0, 0);
  knoepfe->addWidget(ArtikelLoeschen, 0, 1);
  knoepfe->addWidget(cbSenden, 1, 0);
  knoepfe->addWidget(pb_Abbrechen, 1, 1);
  spalten->addLayout(knoepfe);

  PreisDB->setReadOnly(true);
  // B and H are filtered for the Enter key, ArtNr for gaining focus; see eventFilter.
  B->installEventFilter(this);
  H->installEventFilter(this);
  ArtNr->installEventFilter(this);
  connect(B, &QLineEdit::textChanged, this, [this] { Ereignis([this] { B_Change(); }); });
  connect(H, &QLineEdit::textChanged, this, [this] { Ereignis([this] { H_Change(); }); });
  connect(Save, &QPushButton::clicked, this, [this] { Ereignis([this] { Save_Click(); }); });
  connect(Farbe, &QPushButton::clicked, this, [this] { Ereignis([this] { Farbe_Click(); }); });
  connect(cbSenden, &QPushButton::clicked, this, [this] { Ereignis([this] { cbSenden_Click(); }); });
  const std::pair<QRadioButton*, void (frmRegalBesch::*)()> radios[] = {
      {RadioAktion, &frmRegalBesch::RadioAktion_Click},
      {RadionBestellung, &frmRegalBesch::RadionBestellung_Click},
      {RadioRest, &frmRegalBesch::RadioRest_Click},
      {RadioWerbung, &frmRegalBesch::RadioWerbung_Click}};
  // Connects each option's click to its own member handler through the pointer-to-member in the
  // table, wrapped in Ereignis like the other signals.
  for (const auto& [r, h] : radios)
    connect(r, &QRadioButton::clicked, this, [this, h] { Ereignis([this, h] { (this->*h)(); }); });
}

frmRegalBesch::~frmRegalBesch() = default;

void frmRegalBesch::Form_Load() {
  // Each load starts the text-mark colour at kGruen, before the base window's load runs.
  TextMarkeFarbe = kGruen;
  Warteschlangenfenster::Form_Load();
  SchildgroesseLesen(kGroesse, *B, *H);
}

void frmRegalBesch::standardtext(QRadioButton* option) {
  option->setChecked(true);
  // The option's objectName picks the text: clicking RadioRest sets the headline to
  // Standardtext("RadioRest").
  UeberschriftSetzen(Standardtext(option->objectName().toUtf8().constData()));
}

void frmRegalBesch::RadioAktion_Click() { standardtext(RadioAktion); }
void frmRegalBesch::RadionBestellung_Click() { standardtext(RadionBestellung); }
void frmRegalBesch::RadioRest_Click() { standardtext(RadioRest); }
void frmRegalBesch::RadioWerbung_Click() { standardtext(RadioWerbung); }

void frmRegalBesch::nachSpeichern() { VorschauTimerNeustart(); }

// Returns the 1-based preview page of the entry in ArtNr: with 3 labels per page, position 7 gives
// 7 / 3 + 1 = 3. It returns 0 when the height is invalid or the entry is not listed.
int frmRegalBesch::SeiteDesArtikels() const {
  int jeSeite = 0;
  try {
    jeSeite = SchildhoeheLesen(H->text()).jeSeite;
  } catch (const SchildhoeheUngueltig&) {
    return 0;  // the layout reports the height
  }
  const int j = Position(ArtNrText());
  return j < 0 ? 0 : j / jeSeite + 1;
}

// Takes every jeSeite-th entry, the first on each page: 7 entries at 3 per page give entries 0, 3
// and 6. An invalid height returns the whole list.
QStringList frmRegalBesch::ErsteJeSeite() const {
  const QStringList liste = Liste();
  int jeSeite = 1;
  try {
    jeSeite = SchildhoeheLesen(H->text()).jeSeite;
  } catch (const SchildhoeheUngueltig&) {
    return liste;
  }
  QStringList erste;
  for (qsizetype i = 0; i < liste.size(); i += jeSeite) erste << liste[i];
  return erste;
}

void frmRegalBesch::ArtNr_Click() {
  if (!ArtNrPruefen()) return;
  ArtNr_Enter();
  const int seite = SeiteDesArtikels();
  // No page is known, so the preview stays where it is.
  if (seite == 0) return;
  FMStart& start = fensterliste().holen<FMStart>();
  // Skips a page the preview has not drawn yet; otherwise the preview moves there and the nav bar
  // is synchronised with it.
  if (start.VSPrinter1.PageCount() < seite) return;
  start.VSPrinter1.setPreviewPage(seite);
  start.VPNav->Synchronize();
}

void frmRegalBesch::GroessePruefen(QLineEdit& feld) {
  // The check writes the filtered text back; that must not check a second time.
  const QSignalBlocker sperre(&feld);
  bool fehler = false;
  ZahlPruefen(3, 1, feld, false, fehler);
}

void frmRegalBesch::Save_Click() {
  const int antwort = kesto::services::messageBox(
      "Sind Sie Sicher?\r\nEinstellungen werden für alle übernommen!", "Speichern", MB_OKCANCEL);
  if (antwort != IDOK) return;
  // Runs only after OK, because the size is stored as a shared setting and not per user.
  SchildgroesseSpeichern(kGroesse, *B, *H);
}

void frmRegalBesch::Farbe_Click() {
  // A cancelled dialog gives no value and the colour is kept.
  if (const std::optional<std::uint32_t> farbe = FarbdialogZeigen(TextMarkeFarbe)) TextMarkeFarbe = *farbe;
}

void frmRegalBesch::cbSenden_Click() {
  // Ticking the option runs its handler, which makes "A4N" the sign kind.
  fensterliste().holen<FMStart>().Option(QStringLiteral("A4N"))->setChecked(true);
  // Fetched only after the kind switch above. The entry is sent with its headline, the poster
  // editor is set to its price headline option and rereads its fields, and then this window
  // closes.
  frmPlakat& plakat = FormHolen<frmPlakat>();
  SendenAn(plakat, QStringLiteral("Für Sehenswerte Preise."));
  plakat.RadioPreise_Click();
  plakat.lesen();
  GesendetSchliessen();
}

bool frmRegalBesch::eventFilter(QObject* objekt, QEvent* ereignis) {
  // Only Enter released in B or H restarts the preview timer; other keys just edit the size.
  if (ereignis->type() == QEvent::KeyRelease && (objekt == B || objekt == H)) {
    if (Tastencode(static_cast<QKeyEvent*>(ereignis)->key()) == kTasteEnter)
      Ereignis([] { VorschauTimerNeustart(); });
  } else if (ereignis->type() == QEvent::FocusIn && objekt == ArtNr) {
    // After the combo box has handed the focus to its line edit, which places the cursor;
    // by then the user may have moved on, and the focus stays where they went.
    QMetaObject::invokeMethod(
        this, [this] { Ereignis([this] { TextMarkieren(*ArtNr->lineEdit(), true); }); },
        Qt::QueuedConnection);
  }
  // Every event still reaches the base window's filter, including those handled above.
  return Warteschlangenfenster::eventFilter(objekt, ereignis);
}

void frmRegalBesch::keyPressEvent(QKeyEvent* ereignis) {
  // Escape hides the window rather than closing it.
  if (ereignis->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  Warteschlangenfenster::keyPressEvent(ereignis);
}

// Asks the server's FRX.Windows class for the EAN of the company's article. Any std::exception
// gives an empty text, but ProgramEnded is rethrown so a shutdown is not swallowed.
QString StrichcodeLesen(const QString& artNr) {
  try {
    Serverarbeit arbeit;
    ServerObjekt windows(KlasseOeffnen(QStringLiteral("FRX.Windows")));
    return alsText(windows->call("EANNr", alsVariant(kestoapi().Firma), alsVariant(artNr)));
  } catch (const kesto::services::ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
    return {};
  }
}

Regalschilddaten RegalschilddatenLesen() {
  const frmRegalBesch& e = FormHolen<frmRegalBesch>();
  Regalschilddaten d;
  // Width and height are converted from the typed millimetre texts.
  d.breite = mmAusText(e.B->text());
  d.hoehe = mmAusText(e.H->text());
  d.umfeld = SchildumfeldLesen();
  // Needs the currencies, so the surroundings must be read first.
  d.schilder = e.Schilder(d.umfeld.waehrungen);
  d.textMarkeFarbe = e.TextMarkeFarbe;
  // None on keeps the slot the run began with, that of "Aktion".
  d.ueberschriftart = UeberschriftGewaehlt({{e.RadioAktion, Ueberschrift::Aktion},
                                            {e.RadionBestellung, Ueberschrift::Bestellung},
                                            {e.RadioRest, Ueberschrift::Rest},
                                            {e.RadioWerbung, Ueberschrift::Werbung}},
                                           Ueberschrift::Aktion);
  // One server call per sign: strichcodes stays parallel to schilder, index for index.
  for (const Schildtexte& t : d.schilder) d.strichcodes.push_back(StrichcodeLesen(t.artNr));
  return d;
}

void RegalschildEinrichten() {
  SchildartDienste dienste;
  dienste.editorZeigen = [] { FormZeigen<frmRegalBesch>(&fensterliste().holen<FMStart>()); };
  dienste.zeichnen = [](kesto::activex::VSPrinter& vorschau) {
    const Regalschilddaten d = RegalschilddatenLesen();
    // The hidden bar-code control carries the last drawn label's EAN after the run, also
    // after one that stopped on a text that does not fit.
    const QPointer<kesto::activex::Barcode> steuerelement = FormHolen<frmRegalBesch>().Barcode1;
    const Regalschildergebnis ergebnis = RegalschilderDrucken(d, vorschau);
    if (steuerelement && ergebnis.letzterStrichcode) steuerelement->setText(*ergebnis.letzterStrichcode);
    // Rethrown only after the bar code is set, so an aborted run still leaves the last label's EAN
    // in the control.
    if (ergebnis.abbruch) std::rethrow_exception(ergebnis.abbruch);
    return ergebnis;
  };
  dienste.druckFreigabe = [] { return FormHolen<frmRegalBesch>().DruckFreigeben(); };
  dienste.eingabeUebernehmen = [] { return FormHolen<frmRegalBesch>().EingabeUebernehmen(); };
  SchildartEintragen(QStringLiteral("SCHILD"), std::move(dienste));
  Schildfenster fenster;
  // A page holds several labels: the page bar shows the first of the page, not the
  // entry counted like a poster's one per page.
  fenster.ArtNr = [] { return FormHolen<frmRegalBesch>().ErsteJeSeite(); };
  // Shows a page-bar entry in the editor: the number is placed in ArtNr and its stored fields are
  // read.
  fenster.artikelZeigen = [](const QString& nr) {
    frmRegalBesch& e = FormHolen<frmRegalBesch>();
    e.setArtNrText(nr);
    e.lesen();
  };
  SchildfensterEintragen(QStringLiteral("SCHILD"), std::move(fenster));
}

}  // namespace vovida
