/*
 * Builds the editor window for the release slip: an article number row with search and read, three
 * description fields, a product picture with open and delete, and a rich-text pane that the Text
 * button shows or hides as it switches the window between narrow and wide. Reading an article
 * fills the descriptions, builds the bar code from the number and tries to load the picture from
 * the slip folder. Typing in the first two descriptions and edits of the text restart the preview
 * countdown. Each button, key and text handler connected here runs inside Ereignis, and artikelNr_
 * holds the last accepted number, which decides whether Enter reads again.
 */
#include <vovida/ausfolgeschein/frmAusfolgeschein.h>

#include <vovida/windows/Benannt.h>
#include <vovida/windows/AOBStandard.h>
#include <vovida/base/Bilder.h>
#include <vovida/windows/Fenstergroesse.h>
#include <vovida/windows/FMStart.h>
#include <vovida/windows/FerrixSu.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/warteschlange/Firmenlogo.h>
#include <vovida/base/KestoapiHilfen.h>
#include <vovida/windows/PlakatGlobal.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/windows/Tastatur.h>
#include <vovida/text/TextKonvertierung.h>

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <activex/Barcode.h>
#include <activex/RTFText2.h>
#include <services/MessageBox.h>

namespace vovida {

namespace {

// Reads the named parameter under "PLAKAT" and turns each "@" in it into a backslash.
QString ordner(const char* parameter) {
  return TextErsetzen(ParameterText(QStringLiteral("PLAKAT"), QString::fromLatin1(parameter)),
                      QStringLiteral("@"), QStringLiteral("\\"), true);
}

// The article number as the six digits the bar code carries; empty when it is no number
// of at most six digits.
QString sechsStellen(const QString& nummer) {
  // For example "123" gives "000123", while "1234567" and "12a" give an empty text.
  if (nummer.isEmpty() || nummer.size() > 6) return {};
  for (QChar c : nummer)
    if (c < u'0' || c > u'9') return {};
  return nummer.rightJustified(6, u'0');
}

}  // namespace

frmAusfolgeschein::frmAusfolgeschein() {
  setObjectName(QString::fromLatin1(kName));
  setWindowTitle(QStringLiteral("Eigenschaften Ausfolgeschein"));
  auto* zeilen = new QHBoxLayout(this);
  auto* links = new QVBoxLayout;
  auto* felder = new QGridLayout;
  ArtNr = benannt(new QLineEdit, "ArtNr");
  FuerArtikelnummer(*ArtNr);
  Read = benannt(new QPushButton(QStringLiteral("&Lesen")), "Read");
  Suchen = benannt(new QPushButton(QStringLiteral("...")), "Suchen");
  Suchen->setToolTip(QStringLiteral("Artikelsuche"));
  felder->addWidget(new QLabel(QStringLiteral("Artikelnummer:")), 0, 0);
  felder->addWidget(ArtNr, 0, 1);
  felder->addWidget(Suchen, 0, 2);
  felder->addWidget(Read, 0, 3);
  // The three description fields are made in one loop through pointers to their members; each
  // starts with the placeholder "Bezeichnung n".
  QLineEdit** bez[] = {&Bez1, &Bez2, &Bez3};
  for (int i = 0; i < 3; ++i) {
    const QByteArray name = "Bez" + QByteArray::number(i + 1);
    *bez[i] = benannt(new QLineEdit(QStringLiteral("Bezeichnung %1").arg(i + 1)), name.constData());
    felder->addWidget(new QLabel(QStringLiteral("Bezeichung %1:").arg(i + 1)), i + 1, 0);
    felder->addWidget(*bez[i], i + 1, 1, 1, 3);
  }
  links->addLayout(felder);

  Frame1 = benannt(new QGroupBox(QStringLiteral(" Producktbild (3:4 BxH)")), "Frame1");
  auto* bildzeile = new QHBoxLayout(Frame1);
  Image1 = benannt(new QLabel, "Image1");
  Image1->setToolTip(QStringLiteral("Vorschau Erklärungsbild"));
  Image1->setFixedSize(90, 120);
  Image1->setFrameShape(QFrame::Box);
  Image1->setAlignment(Qt::AlignCenter);
  auto* bildknoepfe = new QVBoxLayout;
  Oeffnen = benannt(new QPushButton(QStringLiteral("Ö&ffnen")), "Oeffnen");
  Loeschen = benannt(new QPushButton(QStringLiteral("&Löschen")), "Loeschen");
  bildknoepfe->addWidget(Oeffnen);
  bildknoepfe->addWidget(Loeschen);
  bildknoepfe->addStretch(1);
  bildzeile->addWidget(Image1);
  bildzeile->addLayout(bildknoepfe);
  links->addWidget(Frame1);

  auto* knoepfe = new QHBoxLayout;
  RFTJN = benannt(new QPushButton(QStringLiteral("Text")), "RFTJN");
  OKButton = benannt(new QPushButton(QStringLiteral("OK")), "OKButton");
  CancelButton = benannt(new QPushButton(QStringLiteral("Abbrechen")), "CancelButton");
  knoepfe->addWidget(RFTJN);
  knoepfe->addStretch(1);
  knoepfe->addWidget(OKButton);
  knoepfe->addWidget(CancelButton);
  links->addStretch(1);
  links->addLayout(knoepfe);

  auto* linkeSeite = new QWidget;
  linkeSeite->setLayout(links);
  // The left side gets the narrow width less twice the left margin in twips, so that the fields
  // fill the narrow window.
  BreiteFestlegen(*linkeSeite, kSchmal - 2 * zeilen->contentsMargins().left() * kTwipsProPixel);
  zeilen->addWidget(linkeSeite);
  AusfolgeRft = benannt(new kesto::activex::RTFText2, "AusfolgeRft");
  zeilen->addWidget(AusfolgeRft, 1);
  // The bar code is never put in a layout; it stays hidden as a child only to supply the picture
  // the drawing takes.
  Barcode1 = new kesto::activex::Barcode;
  Barcode1->setObjectName(QStringLiteral("Barcode1"));
  Barcode1->hide();
  Barcode1->setParent(this);
  // The text pane starts hidden to match the narrow width set below; RFTJN_Click switches pane and
  // width together.
  AusfolgeRft->hide();
  BreiteFestlegen(*this, kSchmal);
  MindestHoehe(*this, 360);

  // Only these three fields get the filter, which turns Enter and Home into the key handlers and a
  // click on ArtNr into its check.
  ArtNr->installEventFilter(this);
  Bez1->installEventFilter(this);
  Bez2->installEventFilter(this);
  // The slip shows the texts as they stand: typing starts the countdown, Enter or not.
  for (QLineEdit* text : {Bez1, Bez2})
    connect(text, &QLineEdit::textEdited, this, [] { Ereignis([] { VorschauTimerNeustart(); }); });
  connect(Read, &QPushButton::clicked, this, [this] { Ereignis([this] { Read_Click(); }); });
  connect(Suchen, &QPushButton::clicked, this, [this] { Ereignis([this] { ArtNr_KeyUp(kTastePos1); }); });
  connect(Oeffnen, &QPushButton::clicked, this, [this] { Ereignis([this] { Oeffnen_Click(); }); });
  connect(Loeschen, &QPushButton::clicked, this, [this] { Ereignis([this] { Loeschen_Click(); }); });
  connect(RFTJN, &QPushButton::clicked, this, [this] { Ereignis([this] { RFTJN_Click(); }); });
  connect(OKButton, &QPushButton::clicked, this, [this] { Ereignis([this] { OKButton_Click(); }); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { Ereignis([this] { CancelButton_Click(); }); });
  // Only the contentChanged event of the text control is passed on; any other is ignored.
  AusfolgeRft->setEventHandler([this](int ereignis) {
    if (ereignis == kesto::activex::RTFText2::contentChanged) Ereignis([this] { AusfolgeRft_Ereignis11(); });
  });
}

frmAusfolgeschein::~frmAusfolgeschein() = default;

QString frmAusfolgeschein::Logoordner() { return vovida::Logoordner(); }

QString frmAusfolgeschein::Bildordner(bool mitUnterstrich) {
  const QString pfad = ordner("AUSFOLGE");
  return mitUnterstrich ? TextErsetzen(pfad, QStringLiteral("$"), QStringLiteral("_"), true) : pfad;
}

void frmAusfolgeschein::Form_Load() {
  const QString logo = Logoordner();
  AusfolgeRft->setButtonList(kSchaltflaechen);
  AusfolgeRft->setDisplayOption(0x68030021, 1);
  AusfolgeRft->setDisplayOption(0x68030022, 1);
  AusfolgeRft->setDisplayOption(0x68030004, 1);
  AusfolgeRft->setDisplayOption(0x68030029, 1);
  AusfolgeRft->setLeftMargin(1);
  AusfolgeRft->setRightMargin(9);
  AusfolgeRft->setDefaultFontName("Helvetica");
  AusfolgeRft->setLanguageFile(PfadAbbilden(logo + QStringLiteral("\\rt20_de.lan")).toStdString());
  AusfolgeRft->setFileName(PfadAbbilden(logo + QStringLiteral("\\Ausfolgeschein.rtf")).toStdString());
  // A missing template leaves the text empty; the window opens all the same.
  AusfolgeRft->Load(AusfolgeRft->FileName());
  AusfolgeRft->setLoaded(true);
  FirmenlogoLaden();
}

void frmAusfolgeschein::Read_Click() {
  Artikeldaten daten;
  // Refused, the slip keeps the article it shows, its number and bar code with it.
  if (!ArtikelAnnehmen(*ArtNr, artikelNr_, daten)) return;
  artikelNr_ = ArtNr->text();
  Bez1->setText(daten.Bez1);
  Bez2->setText(daten.Bez2);
  Bez3->setText(daten.Bez3);

  // The bar code is "220500", the six digits and a check digit from EANPruefziffer: "1234" gives
  // 220500001234 before the check digit. A number that is not six digits or fewer clears the code.
  const QString nummer = sechsStellen(ArtNr->text());
  Barcode1->setText(nummer.isEmpty() ? QString() : EANPruefziffer(QStringLiteral("220500") + nummer, false));
  Barcode1->setOption(7, true);
  Barcode1->RenderSize(138, 79);

  // The picture is looked up as the number with ".jpg" under the "ausfolgeschein" subfolder; when
  // it cannot be loaded, a message says so and the picture shown before stays.
  const QString datei =
      Bildordner() + QStringLiteral("\\ausfolgeschein\\") + ArtNr->text() + QStringLiteral(".jpg");
  if (const auto bild = BildLaden(datei)) {
    bildSetzen(*bild);
  } else {
    kesto::services::messageBox("Automatische Bildauswahl gescheitert\r\nBitte Artikelbild händisch angeben",
                                "Fehler bei der Automatischen Bildauswahl", MB_OK);
  }
}

// Enter accepts the typed number; Home opens the article search, and a chosen number is read and
// the preview restarted.
void frmAusfolgeschein::ArtNr_KeyUp(int keyCode) {
  if (keyCode == kTasteEnter) {
    ArtNr_Enter();
  } else if (keyCode == kTastePos1) {
    const QString nr = ArtikelSuchDialog();
    // A search left without a choice keeps the article the slip shows.
    if (nr.isEmpty()) return;
    ArtNr->setText(nr);
    TextMarkieren(*ArtNr);
    Read_Click();
    VorschauTimerNeustart();
  }
}

// Returns whether the number now shown is the accepted one: false when it is refused, true at once
// when it equals the number held, and otherwise whether the read took it.
bool frmAusfolgeschein::ArtNr_Enter() {
  if (!ArtikelNrAnnehmen(*ArtNr, artikelNr_)) return false;
  const QString nr = ArtNr->text();
  // The article the slip shows, scanned again or by its EAN: the descriptions typed for it
  // stay, as a queue entry's do. The read button reads it anew.
  if (nr == artikelNr_) return true;
  Read_Click();
  VorschauTimerNeustart();
  // Read_Click may refuse the article; artikelNr_ then keeps the old number and the result is
  // false.
  return artikelNr_ == nr;
}

// Hands the typed number and the one held to GetippteNummerUebernehmen, with ArtNr_Enter as the
// way to take a new one in.
bool frmAusfolgeschein::EingabeUebernehmen() {
  return GetippteNummerUebernehmen(ArtNr->text(), artikelNr_, [this] { return ArtNr_Enter(); });
}

// A click checks the field with ZahlPruefen and selects its text when the check fails, so the next
// typing replaces it.
void frmAusfolgeschein::ArtNr_Click() {
  bool fehler = false;
  ZahlPruefen(13, 0, *ArtNr, false, fehler);
  if (fehler) TextMarkieren(*ArtNr);
}

void frmAusfolgeschein::Bez_KeyUp(int keyCode) {
  if (keyCode == kTasteEnter) VorschauTimerNeustart();
}

void frmAusfolgeschein::Oeffnen_Click() {
  // The folder the automatic read uses, "$" as "_", so that the dialog opens where the
  // pictures are.
  const auto bild = BildWaehlen(PfadAbbilden(Bildordner() + QStringLiteral("\\ausfolgeschein\\") +
                                             ArtNr->text() + QStringLiteral(".jpg")));
  // Leaving the dialog without a picture keeps the one shown.
  if (bild) bildSetzen(*bild);
}

// A null image empties the label and makes the drawing skip the product picture.
void frmAusfolgeschein::Loeschen_Click() { bildSetzen(QImage()); }

void frmAusfolgeschein::AusfolgeRft_Ereignis11() {
  // The text is part of the slip: an edit of it is an edit of the slip.
  VorschauTimerNeustart();
  AusfolgeRft->setRefresh(true);
  if (!AusfolgeRft->EditState()) AusfolgeRft->setEditState(true);
  AusfolgeRft->setLoaded(true);
}

void frmAusfolgeschein::RFTJN_Click() {
  // The width is kept in twips: pixels would round 10000 twips to 9990.
  breiteTwips_ = breiteTwips_ == kSchmal ? kBreit : kSchmal;
  // The narrow window shows the fields only; squeezed beside them the text would cover them.
  AusfolgeRft->setVisible(breiteTwips_ == kBreit);
  BreiteFestlegen(*this, breiteTwips_);
}

// OK only hides the window, so its fields and picture stay for the drawing; Cancel unloads it.
void frmAusfolgeschein::OKButton_Click() { hide(); }

void frmAusfolgeschein::CancelButton_Click() { fensterliste().entladen<frmAusfolgeschein>(); }

// The full image is kept for the drawing, while the label shows a copy scaled into its 90 by 120
// pixels with the aspect kept.
void frmAusfolgeschein::bildSetzen(const QImage& bild) {
  Image1Bild = bild;
  Image1->setPixmap(bild.isNull() ? QPixmap()
                                  : QPixmap::fromImage(bild.scaled(Image1->size(), Qt::KeepAspectRatio,
                                                                   Qt::SmoothTransformation)));
}

// Enter and Home reach ArtNr_KeyUp from the number field; from a description field they reach
// Bez_KeyUp, which acts on Enter only. Every event still goes on to QWidget::eventFilter, so no
// key or click is swallowed.
bool frmAusfolgeschein::eventFilter(QObject* objekt, QEvent* ereignis) {
  if (ereignis->type() == QEvent::KeyRelease) {
    const int code = Tastencode(static_cast<QKeyEvent*>(ereignis)->key());
    if (code == kTasteEnter || code == kTastePos1) {
      if (objekt == ArtNr)
        Ereignis([this, code] { ArtNr_KeyUp(code); });
      else
        Ereignis([this, code] { Bez_KeyUp(code); });
    }
  } else if (ereignis->type() == QEvent::MouseButtonRelease && objekt == ArtNr) {
    Ereignis([this] { ArtNr_Click(); });
  }
  return QWidget::eventFilter(objekt, ereignis);
}

}  // namespace vovida
