/*
 * Builds the outdoor-sign editor: the article fields, the standard-text options, three arrow
 * directions with their pictures and the width and height boxes. The arrow direction lives in one
 * program-wide record that the option buttons set and the layout reads, and each queue entry also
 * stores it under its own key. breite_ and hoehe_ hold the sizes last taken. A size the program
 * writes is taken at once if the sheet holds it, while a typed size is taken on Enter or when the
 * box loses focus. Save_Click stores both sizes under kGroesse only after the user confirms.
 */
#include <vovida/frschild/frmFrSchild.h>

#include <vovida/windows/Schildgroesse.h>
#include <vovida/windows/Benannt.h>
#include <vovida/windows/AOBStandard.h>
#include <vovida/windows/Fenstergroesse.h>
#include <vovida/windows/FMStart.h>
#include <vovida/frschild_layout/FrSchild.h>
#include <vovida/base/Kestoapi.h>
#include <vovida/text/NumberText.h>
#include <vovida/windows/PlakatGlobal.h>
#include <vovida/windows/Schriftenladen.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/text/TextKonvertierung.h>
#include <vovida/windows/VPNavBar.h>
#include <vovida/warteschlange/Warteschlange.h>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <services/MessageBox.h>

#include <optional>
#include <tuple>

// The pictures live in this static library; nothing else would pull them in.
static void pfeileEinbinden() { Q_INIT_RESOURCE(pfeile); }

namespace vovida {

namespace {

// Indexed by direction, 0 none, 1 up, 2 down, in the same order as kRichtungen; the constructor's
// loop pairs entry k of both arrays with ORichtung[k] and Bild[k].
const char* const kPfeildateien[3] = {":/pfeile/arrow_none.png", ":/pfeile/arrow_up.png",
                                      ":/pfeile/arrow_down.png"};
const char* const kRichtungen[3] = {"kein", "oben", "unten"};

// Sizes in mm a sign can have on its A4 sheet: the sheet's width, and its height below the
// top margin.
constexpr double kKleinstesMass = 10;
constexpr double kGroessteBreite = 210;
constexpr double kGroessteHoehe = 267;

// The label is created without a parent and gets one when the layout it is added to is installed
// on the window.
QLabel* beschriftung(const char* text) { return new QLabel(QString::fromUtf8(text)); }

}  // namespace

// A function-local static, created on the first call and kept for the program's lifetime, so the
// direction survives closing and reopening the editor.
FrSchildGlobale& frSchildGlobale() {
  static FrSchildGlobale globale;
  return globale;
}

// Assigning a value-initialised record sets Pfeilrichtung back to 0.
void frSchildGlobaleZuruecksetzen() { frSchildGlobale() = {}; }

// Surrounding blanks are trimmed, so " 2 " gives 2, while "0", "3", "" and "x" all give 0. The
// result is always 0, 1 or 2, the range ORichtung and BildBild are indexed by.
std::int16_t PfeilrichtungAusText(const QString& text) {
  const QString t = text.trimmed();
  if (t == u"1") return 1;
  if (t == u"2") return 2;
  return 0;
}

frmFrSchild::frmFrSchild() {
  setObjectName(QString::fromLatin1(kName));
  setWindowTitle(QStringLiteral("Eigenschaften Freiflächenschild"));
  Uebernehmen->setText(QStringLiteral("&Speichern"));
  // This window neither keeps headlines nor sends its list.
  Ueberschrift->hide();
  cbSenden->hide();
  Bez1->setText(QStringLiteral("Bezeichnung 1"));
  Bez2->setText(QStringLiteral("Bezeichnung 2"));
  Bez3->setText(QStringLiteral("Bezeichnung 3"));
  // Each write converts into the other box; both start with the same text.
  PreisEUR->setText(QStringLiteral("0.000,-"));
  PreisATS->setText(QStringLiteral("0.000,-"));
  PreisEUR->setText(QStringLiteral("0.000,-"));
  Per->setText(QStringLiteral("per"));

  // Installed on the window itself. The left column has stretch 1 and the right column none, so
  // extra width goes to the left.
  auto* spalten = new QHBoxLayout(this);
  auto* links = new QVBoxLayout;
  auto* felder = new QGridLayout;
  // Incremented after each row is placed, so the article number is row 0 and the nine boxes below
  // take rows 1 to 9.
  int zeile = 0;
  auto* nummer = new QHBoxLayout;
  FuerArtikelnummer(*ArtNr);
  nummer->addWidget(ArtNr, 1);
  nummer->addWidget(Suchen);
  nummer->addWidget(Read);
  nummer->addWidget(ArtikelLoeschen);
  felder->addWidget(beschriftung("Artikelnummer:"), zeile, 0);
  felder->addLayout(nummer, zeile++, 1);
  const std::pair<const char*, QLineEdit*> boxen[] = {{"Bezeichnung 1:", Bez1},    {"Bezeichnung 2:", Bez2},
                                                      {"Bezeichnung 3:", Bez3},    {"Preis DB:", PreisDB},
                                                      {"Preis ATS:", PreisATS},    {"Preis EUR:", PreisEUR},
                                                      {"Grundpreis:", Grundpreis}, {"per:", Per},
                                                      {"Preisinfo:", Preis_Info}};
  for (const auto& [text, box] : boxen) {
    felder->addWidget(beschriftung(text), zeile, 0);
    felder->addWidget(box, zeile++, 1);
  }
  links->addLayout(felder);

  Standardtexte =
      benannt(new QGroupBox(QStringLiteral(" Überschrift Standardtexte ")), QStringLiteral("Standardtexte"));
  auto* texte = new QVBoxLayout(Standardtexte);
  // Each entry holds the member to fill, its object name and its caption. Infovorgabe looks up the
  // standard text by object name, so the names here must match the keys the click handlers pass to
  // Standardtext.
  const std::pair<QRadioButton**, std::pair<const char*, const char*>> optionen[] = {
      {&RadioLeer, {"RadioLeer", "Leer"}},
      {&RadioAktion, {"RadioAktion", "AKTION"}},
      {&RadionBestellung, {"RadionBestellung", "AUF BESTELLUNG!"}},
      {&RadioRest, {"RadioRest", "RESTPOSTEN"}},
      {&RadioWerbung, {"RadioWerbung", "AUS UNSERER WERBUNG!"}}};
  for (const auto& [option, namen] : optionen) {
    *option = benannt(new QRadioButton(QString::fromUtf8(namen.second)), QString::fromUtf8(namen.first));
    texte->addWidget(*option);
  }
  links->addWidget(Standardtexte);
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addWidget(Uebernehmen);
  knoepfe->addStretch(1);
  knoepfe->addWidget(pb_Abbrechen);
  links->addLayout(knoepfe);
  spalten->addLayout(links, 1);

  auto* rechts = new QVBoxLayout;
  frRichtung = benannt(new QGroupBox(QStringLiteral(" Richtung ")), QStringLiteral("frRichtung"));
  auto* richtung = new QGridLayout(frRichtung);
  // Registers the resource before the QImage loads below read the ":/pfeile/..." paths; a path
  // that cannot be read yields a null image.
  pfeileEinbinden();
  for (int k = 0; k < 3; ++k) {
    ORichtung[k] =
        benannt(new QRadioButton(QString::fromUtf8(kRichtungen[k])), QStringLiteral("ORichtung%1").arg(k));
    BildBild[k] = QImage(QString::fromLatin1(kPfeildateien[k]));
    Bild[k] = benannt(new QLabel, QStringLiteral("Bild%1").arg(k));
    // The fixed 30 x 40 size is also the target of the aspect-keeping scale below.
    Bild[k]->setFixedSize(30, 40);
    Bild[k]->setAlignment(Qt::AlignCenter);
    // Shown on white: the pictures' white is transparent.
    QImage anzeige(BildBild[k].size(), QImage::Format_RGB32);
    anzeige.fill(Qt::white);
    QPainter(&anzeige).drawImage(0, 0, BildBild[k]);
    Bild[k]->setPixmap(
        QPixmap::fromImage(anzeige.scaled(Bild[k]->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    richtung->addWidget(ORichtung[k], 0, k);
    richtung->addWidget(Bild[k], 1, k, Qt::AlignCenter);
  }
  rechts->addWidget(frRichtung);
  auto* groesse = new QGridLayout;
  B = benannt(new QLineEdit, QStringLiteral("B"));
  H = benannt(new QLineEdit, QStringLiteral("H"));
  // "&Speichern" is the store button's already.
  Save = benannt(new QPushButton(QStringLiteral("&Größe speichern")), QStringLiteral("Save"));
  groesse->addWidget(beschriftung("Breite (mm):"), 0, 0);
  groesse->addWidget(B, 0, 1);
  groesse->addWidget(beschriftung("Höhe (mm):"), 1, 0);
  groesse->addWidget(H, 1, 1);
  groesse->addWidget(Save, 2, 1);
  rechts->addLayout(groesse);
  rechts->addStretch(1);
  spalten->addLayout(rechts);

  // Lets eventFilter see Enter and focus loss in the two size boxes.
  B->installEventFilter(this);
  H->installEventFilter(this);
  // Each handler is copied into the connection and run through Ereignis when the button is
  // clicked.
  const auto klick = [this](QAbstractButton* knopf, std::function<void()> handler) {
    connect(knopf, &QAbstractButton::clicked, this, [handler] { Ereignis(handler); });
  };
  klick(RadioLeer, [this] { RadioLeer_Click(); });
  klick(RadioAktion, [this] { RadioAktion_Click(); });
  klick(RadionBestellung, [this] { standardtext(Standardtext("RadionBestellung")); });
  klick(RadioRest, [this] { standardtext(Standardtext("RadioRest")); });
  klick(RadioWerbung, [this] { standardtext(Standardtext("RadioWerbung")); });
  // k is captured by value, so each button passes its own index.
  for (int k = 0; k < 3; ++k) klick(ORichtung[k], [this, k] { ORichtung_Click(k); });
  klick(Save, [this] { Save_Click(); });
  // B and H each get a second textChanged connection in the loop below, which decides whether the
  // new text is taken.
  connect(B, &QLineEdit::textChanged, this, [this] { Ereignis([this] { B_Change(); }); });
  connect(H, &QLineEdit::textChanged, this, [this] { Ereignis([this] { H_Change(); }); });
  // What the program writes into a size box counts once it is a size the sheet holds; what
  // the user types counts once it is confirmed.
  for (auto [box, genommen, groesst] :
       {std::tuple{B, &breite_, kGroessteBreite}, std::tuple{H, &hoehe_, kGroessteHoehe}}) {
    // Example: Form_Load writes "100" into B. The box is not modified and 10 <= 100 <= 210, so
    // breite_ becomes "100". A typed "300" marks the box modified and is ignored here.
    connect(box, &QLineEdit::textChanged, this, [box, genommen, groesst](const QString& text) {
      // Only the check uses the trimmed text; the text stored is the untrimmed one.
      const std::optional<double> wert = zahlAusText(text.trimmed());
      if (!box->isModified() && wert && *wert >= kKleinstesMass && *wert <= groesst) *genommen = text;
    });
  }
  // A new window ticks the direction the layout currently draws.
  ORichtung[frSchildGlobale().Pfeilrichtung]->setChecked(true);
}

frmFrSchild::~frmFrSchild() = default;

void frmFrSchild::Form_Load() {
  Warteschlangenfenster::Form_Load();
  // The stored size goes into B and H, and both are taken directly, whatever their range.
  SchildgroesseLesen(QString::fromLatin1(kGroesse), *B, *H);
  breite_ = B->text();
  hoehe_ = H->text();
}

const QImage& frmFrSchild::Pfeilbild() const {
  const std::int16_t k = frSchildGlobale().Pfeilrichtung;
  // A direction outside 0..2 falls back to picture 0, the one with no arrow.
  return BildBild[k >= 0 && k <= 2 ? k : 0];
}

void frmFrSchild::eintragSchreiben(const QString& nr) {
  Warteschlangenfenster::eintragSchreiben(nr);
  // Written as decimal text, which eintragLesen turns back into 0, 1 or 2.
  WarteschlangeSchreiben(nr, kPfeilRichtung, QString::number(frSchildGlobale().Pfeilrichtung));
}

void frmFrSchild::eintragLesen(const QString& nr) {
  Warteschlangenfenster::eintragLesen(nr);
  // A stored direction that is none of the three would index no picture.
  const std::int16_t k = PfeilrichtungAusText(WarteschlangeLesen(nr, kPfeilRichtung));
  // Loading one entry changes the direction for every sign the layout draws.
  frSchildGlobale().Pfeilrichtung = k;
  ORichtung[k]->setChecked(true);
}

void frmFrSchild::nachSpeichern() { VorschauTimerNeustart(); }

void frmFrSchild::Read_Click() {
  // When the article fields cannot be read, neither the preview nor the entry is touched.
  if (!ArtikelFelderLesen()) return;
  VorschauTimerNeustart();
  Uebernehmen_Click();
}

// Jumps the preview to the page that holds the article. With 6 signs a page and position 13, the
// page is 13 / 6 + 1 = 3. Nothing happens when the layout throws, the number is not listed or the
// preview has fewer pages.
void frmFrSchild::ArtNr_Click() {
  if (!ArtNrPruefen()) return;
  ArtNr_Enter();
  int jeSeite = 0;
  try {
    jeSeite = FrSchildSeiteBerechnen(mmAusText(breite_), mmAusText(hoehe_), kestoapi().PersonalName,
                                     Schriftdefinitionen())
                  .jeSeite;
  } catch (const std::runtime_error&) {
    return;  // the layout reports the size; the page stays
  }
  const int i = Position(ArtNrText());
  if (i < 0) return;
  const int seite = i / jeSeite + 1;
  FMStart& start = fensterliste().holen<FMStart>();
  if (start.VSPrinter1.PageCount() < seite) return;
  start.VSPrinter1.setPreviewPage(seite);
  start.VPNav->Synchronize();
}

// A standard text replaces the whole price information.
void frmFrSchild::standardtext(const QString& text) {
  Preis_Info->setText(text);
  VorschauTimerNeustart();
}

void frmFrSchild::RadioLeer_Click() { standardtext(QString()); }

// The first ticked option in this fixed order wins. Leer, or no ticked option, gives an empty
// text.
QString frmFrSchild::Infovorgabe() const {
  for (QRadioButton* option : {RadioAktion, RadionBestellung, RadioRest, RadioWerbung})
    if (option->isChecked()) return Standardtext(option->objectName().toLatin1().constData());
  return {};
}

void frmFrSchild::RadioAktion_Click() { standardtext(Standardtext("RadioAktion")); }

// index is 0, 1 or 2, as set by the constructor's loop.
void frmFrSchild::ORichtung_Click(int index) {
  frSchildGlobale().Pfeilrichtung = static_cast<std::int16_t>(index);
  VorschauTimerNeustart();
}

void frmFrSchild::groessePruefen(QLineEdit& feld) {
  bool fehler = false;
  ZahlPruefen(3, 1, feld, false, fehler);
}

bool frmFrSchild::MassBestaetigen(QLineEdit& feld) {
  // The box decides which taken size is updated and the upper bound: 10..210 for the width and
  // 10..267 for the height.
  const bool breite = &feld == B;
  // The sign is centred on the sheet's width and stacked below its top margin.
  const bool genommen = MassAnnehmen(feld, breite ? breite_ : hoehe_,
                                     breite ? QStringLiteral("Breite") : QStringLiteral("Höhe"),
                                     kKleinstesMass, breite ? kGroessteBreite : kGroessteHoehe);
  // The preview restarts only when a size was taken.
  if (genommen) VorschauTimerNeustart();
  return genommen;
}

void frmFrSchild::Save_Click() {
  // Only sizes taken are stored.
  if (!MassBestaetigen(*B) || !MassBestaetigen(*H)) return;
  const int antwort = kesto::services::messageBox(
      "Sind Sie Sicher?\r\nEinstellungen werden für alle übernommen!", "Speichern", MB_OKCANCEL);
  // Only OK stores; any other answer leaves the stored size unchanged.
  if (antwort != IDOK) return;
  SchildgroesseSpeichern(QString::fromLatin1(kGroesse), *B, *H);
}

bool frmFrSchild::eventFilter(QObject* objekt, QEvent* ereignis) {
  // The cast below holds because objekt has been checked to be B or H.
  if (ereignis->type() == QEvent::KeyRelease && (objekt == B || objekt == H)) {
    if (Tastencode(static_cast<QKeyEvent*>(ereignis)->key()) == kTasteEnter)
      Ereignis([this, objekt] { MassBestaetigen(*static_cast<QLineEdit*>(objekt)); });
  } else if (ereignis->type() == QEvent::FocusOut && (objekt == B || objekt == H)) {
    Ereignis([this, objekt] { MassBestaetigen(*static_cast<QLineEdit*>(objekt)); });
  }
  // Each event is still passed to the base, so Enter and focus loss are not swallowed here.
  return Warteschlangenfenster::eventFilter(objekt, ereignis);
}

}  // namespace vovida
