/*
 * Builds and runs the tile sign editor: three tabbed pages of article fields, a menu of sign kinds
 * and a menu for the sign dimensions. The constructor lays out the widgets before building menus
 * on the menu bar that aufbauen creates, and only then connects them. Each kind's menu item goes
 * through schildtypWaehlen. That sets the global sign kind, resets the shared records, clears the
 * boxes and brings the main window's option and printer into line. Form_Load picks the wall tile
 * kind and reads the logo, the price currency, the label size and the explanation setting.
 * Form_Unload keeps the editor's values so the layout can still draw the sign after the editor
 * closes.
 */
#include <vovida/tiles/frmFliesenSchild.h>

#include <vovida/windows/Schildgroesse.h>
#include <vovida/windows/Benannt.h>
#include <vovida/windows/FMStart.h>
#include <vovida/windows/Farbe.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/tiles/Fliesen.h>
#include <vovida/tiles_layout/FliesenschildMasse.h>
#include <vovida/tiles/Fliesenspeicher.h>
#include <vovida/base/KestoapiHilfen.h>
#include <vovida/windows/PlakatGlobal.h>
#include <vovida/windows/Platzierung.h>
#include <vovida/windows/Preisinfo.h>
#include <vovida/windows/Schildarten.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/base/Startglobale.h>
#include <vovida/text/TextKonvertierung.h>
#include <vovida/tiles/frmFliesenSchildDimensionen.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWindow>

namespace vovida {

namespace {

// Turns the twip constants below into pixels, for example 4725 / 15 = 315 and 6615 / 15 = 441.
constexpr int kTwipsProPixel = 15;

QLineEdit* feld(const char* name) { return benannt(new QLineEdit, name); }

QComboBox* liste(const char* name) {
  auto* box = benannt(new QComboBox, name);
  box->setEditable(true);
  // NoInsert keeps typed text out of the drop-down list; the inner line edit is named after the
  // box plus "_Text" so it can be found by name.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->lineEdit()->setObjectName(QString::fromUtf8(name) + QStringLiteral("_Text"));
  return box;
}

QPushButton* knopf(const char* name, const QString& text, const QString& tipp = QString()) {
  auto* k = benannt(new QPushButton(text), name);
  // An empty tip leaves the button with no tooltip at all.
  if (!tipp.isEmpty()) k->setToolTip(tipp);
  return k;
}

// One labelled row of a page's grid.
void zeile(QGridLayout& raster, const QString& beschriftung, QWidget* w, int spalten = 1) {
  // Each call appends below the rows already in the grid: the label goes in column 0 and the
  // widget starts in column 1, spanning spalten columns.
  const int r = raster.rowCount();
  raster.addWidget(new QLabel(beschriftung), r, 0);
  raster.addWidget(w, r, 1, 1, spalten);
}

// Makes the sign kind current in the main window as its option button would, without
// showing an editor: option ticked, paper and printer of the kind.
void hauptfensterArtSetzen(const QString& code) {
  const Schildart* art = SchildartZu(code);
  // A code with no known sign kind changes nothing, not even the global kind.
  if (!art) return;
  FMStart& start = fensterliste().holen<FMStart>();
  startglobale().Plakatart = code;
  if (QRadioButton* option = start.Option(code)) {
    // Signals are blocked so that ticking the option does not run any handler connected to it.
    const QSignalBlocker sperre(option);
    option->setChecked(true);
  }
  start.DruckerWaehlen(art->papier, QString::fromUtf8(art->drucker), false);
}

}  // namespace

frmFliesenSchild::frmFliesenSchild() {
  setObjectName(QString::fromLatin1(kName));
  setWindowTitle(QStringLiteral("Wandfliesenschild Eigenschaften"));
  // The order matters: menuesAufbauen adds to the menu bar made here, and verbinden needs every
  // widget to exist.
  aufbauen();
  menuesAufbauen();
  verbinden();
}

frmFliesenSchild::~frmFliesenSchild() = default;

void frmFliesenSchild::aufbauen() {
  // The page and tab members created here are used by the rest of the class; Frame1 holds the
  // three pages in tab order.
  auto* spalte = new QVBoxLayout(this);
  Menue = new QMenuBar(this);
  spalte->setMenuBar(Menue);
  TabStrip1 = benannt(new QTabBar, "TabStrip1");
  for (const char* reiter : {"Allgemein", "Hauptartikel", "Zusatzartikel"})
    TabStrip1->addTab(QString::fromUtf8(reiter));
  spalte->addWidget(TabStrip1);

  // Page 1: header, colour, label size.
  Frame1[0] = benannt(new QWidget, "Frame1_1");
  auto* seite1 = new QVBoxLayout(Frame1[0]);
  auto* kopf = new QGridLayout;
  Ueberschrift = feld("Ueberschrift");
  Ueberschrift->setText(QStringLiteral("SEHENSWERTE PREISE"));
  zeile(*kopf, QStringLiteral("Überschrift:"), Ueberschrift);
  seite1->addLayout(kopf);
  auto* standard = new QGroupBox(QStringLiteral("Standardtexte"));
  auto* optionen = new QVBoxLayout(standard);
  RadioAktion = benannt(new QRadioButton(QStringLiteral("AKTION")), "RadioAktion");
  RadionBestellung = benannt(new QRadioButton(QStringLiteral("AUF BESTELLUNG!")), "RadionBestellung");
  RadioPreise = benannt(new QRadioButton(QStringLiteral("SEHENSWERTE PREISE")), "RadioPreise");
  RadioRest = benannt(new QRadioButton(QStringLiteral("RESTPOSTEN")), "RadioRest");
  RadioWerbung = benannt(new QRadioButton(QStringLiteral("AUS UNSERER WERBUNG!")), "RadioWerbung");
  for (QRadioButton* o : {RadioAktion, RadionBestellung, RadioPreise, RadioRest, RadioWerbung})
    optionen->addWidget(o);
  seite1->addWidget(standard);
  Farbe = knopf("Farbe", QStringLiteral("Farbe TextMarke"));
  seite1->addWidget(Farbe);
  auto* groesse = new QGroupBox(QStringLiteral("Fliesenbeschriftung (mm)"));
  auto* masse = new QHBoxLayout(groesse);
  B = feld("B");
  H = feld("H");
  Save = knopf("Save", QStringLiteral("Sichern"), QStringLiteral("Breite und Höhe speichern"));
  masse->addWidget(new QLabel(QStringLiteral("B:")));
  masse->addWidget(B);
  masse->addWidget(new QLabel(QStringLiteral("H:")));
  masse->addWidget(H);
  masse->addWidget(Save);
  seite1->addWidget(groesse);
  seite1->addStretch(1);

  // Page 2: the main article.
  Frame1[1] = benannt(new QWidget, "Frame1_2");
  auto* seite2 = new QGridLayout(Frame1[1]);
  ArtNr = liste("ArtNr");
  Suchen = knopf("Suchen", QStringLiteral("..."), QStringLiteral("Artikelnummer suchen"));
  ArtikelLaden = knopf("ArtikelLaden", QStringLiteral("&Lesen"));
  ArtikelLoeschen = knopf("ArtikelLoeschen", QStringLiteral("Del"));
  auto* artikel = new QHBoxLayout;
  artikel->addWidget(ArtNr, 1);
  artikel->addWidget(Suchen);
  artikel->addWidget(ArtikelLaden);
  artikel->addWidget(ArtikelLoeschen);
  seite2->addWidget(new QLabel(QStringLiteral("Artikelnr.:")), 0, 0);
  seite2->addLayout(artikel, 0, 1);
  Bez1 = feld("Bez1");
  Bez2 = feld("Bez2");
  Alias = feld("Alias");
  Sortierung = feld("Sortierung");
  Fliesentype = liste("Fliesentype");
  Abriebgruppe = feld("Abriebgruppe");
  Verfuegbarkeit = feld("Verfügbarkeit");
  Groesze = feld("Groesze");
  frostsicher = feld("frostsicher");
  Regalnummer = feld("Regalnummer");
  TamselArtNr = feld("TamselArtNr");
  TamselArtNr->setToolTip(QStringLiteral("Lieferantenartikelnummer"));
  Per = liste("Per");
  HVKE = liste("HVKE");
  HVPI = feld("HVPI");
  HVRM = feld("HVRM");
  HVPM = feld("HVPM");
  PreisDB = feld("PreisDB");
  PreisATS = feld("PreisATS");
  PreisEUR = feld("PreisEUR");
  chk_HArt_Erklaerung =
      benannt(new QCheckBox(QStringLiteral("Hauptartikelerklärung Anzeigen.")), "chk_HArt_Erklärung");
  const std::pair<const char*, QWidget*> hauptfelder[] = {{"Bezeichnung:", Bez1},
                                                          {"", Bez2},
                                                          {"Alias:", Alias},
                                                          {"Sortierung:", Sortierung},
                                                          {"Fliesentype:", Fliesentype},
                                                          {"Abriebgruppe:", Abriebgruppe},
                                                          {"Verfügbarkeit:", Verfuegbarkeit},
                                                          {"Größe:", Groesze},
                                                          {"frostsicher:", frostsicher},
                                                          {"Regalnummer:", Regalnummer},
                                                          {"Tamsel Art.Nr.:", TamselArtNr},
                                                          {"Per:", Per},
                                                          {"VKE:", HVKE},
                                                          {"VPI:", HVPI},
                                                          {"VRM:", HVRM},
                                                          {"VPM:", HVPM},
                                                          {"Preis lt. Datenbank:", PreisDB},
                                                          {"ATS:", PreisATS},
                                                          {"Preiseingabe:", PreisEUR}};
  for (const auto& [text, w] : hauptfelder) zeile(*seite2, QString::fromUtf8(text), w);
  // The checkbox spans both columns on the row after the last field; the stretch row below it
  // keeps the fields at the top.
  seite2->addWidget(chk_HArt_Erklaerung, seite2->rowCount(), 0, 1, 2);
  seite2->setRowStretch(seite2->rowCount(), 1);

  // Page 3: the sub-articles.
  Frame1[2] = benannt(new QWidget, "Frame1_3");
  auto* seite3 = new QGridLayout(Frame1[2]);
  Detail = benannt(new QListWidget, "Detail");
  Detail->setMinimumHeight(90);
  // Long detail lines scroll; they do not widen the window.
  Detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  seite3->addWidget(Detail, 0, 0, 1, 2);
  subArtikelNummer = liste("subArtikelNummer");
  subSuchen = knopf("subSuchen", QStringLiteral("..."), QStringLiteral("Artikelnummer suchen"));
  subArtikelLaden = knopf("subArtikelLaden", QStringLiteral("&Lesen"));
  up = knopf("up", QStringLiteral("▲"), QStringLiteral("markiertes Detail nach oben verschieben"));
  down = knopf("down", QStringLiteral("▼"), QStringLiteral("markiertes Detail nach unten verschieben"));
  auto* unter = new QHBoxLayout;
  unter->addWidget(subArtikelNummer, 1);
  for (QPushButton* k : {subSuchen, subArtikelLaden, up, down}) unter->addWidget(k);
  // An empty placeholder takes the row's widget cell; the next line then finds it in the row just
  // added and gives it the row of number box and buttons as its layout.
  zeile(*seite3, QStringLiteral("Artikelnr.:"), new QWidget);
  seite3->itemAtPosition(seite3->rowCount() - 1, 1)->widget()->setLayout(unter);
  ZeilenText = liste("ZeilenText");
  DAlias = feld("DAlias");
  DBezeichnung = feld("DBezeichnung");
  DBezeichnung2 = feld("DBezeichnung2");
  DTamselArtNr = feld("DTamselArtNr");
  DPer = liste("DPer");
  DPreisDB = feld("DPreisDB");
  DPreisATS = feld("DPreisATS");
  DPreisEUR = feld("DPreisEUR");
  DInfo = benannt(new QCheckBox(QStringLiteral("Bestellfliese")), "DInfo");
  SVKE = liste("SVKE");
  SVPI = feld("SVPI");
  SVRM = feld("SVRM");
  SVPM = feld("SVPM");
  chk_SubErklaerungAnzeigen =
      benannt(new QCheckBox(QStringLiteral("Subartikelerklärung Anzeigen.")), "chk_SubErklärungAnzeigen");
  const std::pair<const char*, QWidget*> unterfelder[] = {{"Art:", ZeilenText},
                                                          {"Alias:", DAlias},
                                                          {"Bezeichnung:", DBezeichnung},
                                                          {"", DBezeichnung2},
                                                          {"Tamsel Art.Nr.:", DTamselArtNr},
                                                          {"Per:", DPer},
                                                          {"Preis lt. Datenbank:", DPreisDB},
                                                          {"ATS:", DPreisATS},
                                                          {"Preiseingabe:", DPreisEUR},
                                                          {"", DInfo},
                                                          {"VKE:", SVKE},
                                                          {"VPI:", SVPI},
                                                          {"VRM:", SVRM},
                                                          {"VPM:", SVPM}};
  for (const auto& [text, w] : unterfelder) zeile(*seite3, QString::fromUtf8(text), w);
  seite3->addWidget(chk_SubErklaerungAnzeigen, seite3->rowCount(), 0, 1, 2);

  // The packaging boxes explain the figures.
  const QString vke = QStringLiteral("VKE: Verkaufseinheit, in der der Artikel verkauft wird");
  const QString vpi = QStringLiteral("VPI: Verpackungsinhalt, Verkaufseinheiten je Verpackung");
  const QString vrm = QStringLiteral("VRM: Verrechnungsmenge in der Per-Einheit je Verkaufseinheit");
  const QString vpm = QStringLiteral("VPM: Verkaufspreismenge, kleinste kaufbare Anzahl Verkaufseinheiten");
  for (auto [w, tipp] : {std::pair<QWidget*, QString>{HVKE, vke},
                         {SVKE, vke},
                         {HVPI, vpi},
                         {SVPI, vpi},
                         {HVRM, vrm},
                         {SVRM, vrm},
                         {HVPM, vpm},
                         {SVPM, vpm}})
    w->setToolTip(tipp);

  // One page shown at a time, each from the top of the same area.
  auto* seiten = new QStackedWidget;
  // Adding the pages reparents them to the stacked widget, which TabStrip1_Click reaches through
  // Frame1[0]->parentWidget().
  for (QWidget* seite : Frame1) seiten->addWidget(seite);
  spalte->addWidget(seiten, 1);
  seite3->setRowStretch(seite3->rowCount(), 1);

  // Reachable whatever page is shown.
  Uebernehmen = knopf("Uebernehmen", QStringLiteral("&Speichern"));
  ctPush1 = knopf("ctPush1", QStringLiteral("&Abbrechen"));
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addStretch(1);
  knoepfe->addWidget(Uebernehmen);
  knoepfe->addWidget(ctPush1);
  spalte->addLayout(knoepfe);
}

void frmFliesenSchild::menuesAufbauen() {
  mSchildauswahl = Menue->addMenu(QStringLiteral("&Schildauswahl"));
  mSchildauswahl->setObjectName(QStringLiteral("mSchildauswahl"));
  // Every kind is a checkable action without an action group; schildtypWaehlen ticks the chosen
  // one and unticks the others itself.
  auto punkt = [&](const char* name, const QString& text) {
    QAction* a = mSchildauswahl->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(true);
    return a;
  };
  mWandfliese = punkt("mWandfliese", QStringLiteral("&Wandfliese (Groß)"));
  mBodenfliese = punkt("mBodenfliese", QStringLiteral("&Bodenfliese (Groß)"));
  mKuechenfliese = punkt("mKuechenfliese", QStringLiteral("&Küchenfliese (Klein)"));
  mBestellung = punkt("mBestellung", QStringLiteral("&Bestellfliese (Groß)"));
  mBestellung_klein = punkt("mBestellung_klein", QStringLiteral("B&estellfliese (Klein)"));
  mFliesenbeschriftung = punkt("mFliesenbeschriftung", QStringLiteral("Fliesenbe&schriftung"));
  mBestellFliesenbeschriftung =
      punkt("mBestellFliesenbeschriftung", QStringLiteral("Bestllfliesenbeschriftun&g"));
  mSchildDimensionen = Menue->addMenu(QStringLiteral("Schild&dimensionen"));
  mSchildDimensionen->setObjectName(QStringLiteral("mSchildDimensionen"));
  // A plain action, not checkable, unlike the kind items above.
  mBearbeiten = mSchildDimensionen->addAction(QStringLiteral("&Berabeiten"));
  mBearbeiten->setObjectName(QStringLiteral("mBearbeiten"));
}

void frmFliesenSchild::Form_Load() {
  Erstellung();
  // Twips to pixels: 240 / 15 = 16 and 795 / 15 = 53; the size below is at least 315 by 441
  // pixels, or the size hint if that is larger.
  move(240 / kTwipsProPixel, 795 / kTwipsProPixel);
  resize(qMax(4725 / kTwipsProPixel, sizeHint().width()), qMax(6615 / kTwipsProPixel, sizeHint().height()));
  // AktuellerTab counts from 1 while the tab bar counts from 0, so tab 1 matches index 0.
  AktuellerTab = 1;
  TabStrip1->setCurrentIndex(0);
  fliesendaten().typSetzen(kWandfliese);
  // Runs the full kind switch. Among other steps it calls Erstellung again, clears the boxes and
  // refills the article list, so the window starts as a wall tile sign.
  mWandfliese_Click();

  // The logo: a file that cannot be read leaves the window open and the logo as it was.
  const QString ordner = TextErsetzen(ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("FIRMENLOGO")),
                                      QStringLiteral("@"), QStringLiteral("\\"), true);
  fensterliste().holen<FMStart>().LogoLaden(ordner + QStringLiteral("\\Logo.bmp"));

  // Exactly one box of each price pair is editable: the ATS boxes when the price window shows
  // "ATS", otherwise the EUR boxes.
  const bool ats = fensterliste().holen<Preisinfo>().WWSHW->text() == u"ATS";
  PreisATS->setEnabled(ats);
  DPreisATS->setEnabled(ats);
  PreisEUR->setEnabled(!ats);
  DPreisEUR->setEnabled(!ats);
  // The starting text-mark colour, set again on each load; the colour dialog opens on it.
  TextMarkeFarbe = 0xFF0000;
  SchildgroesseLesen(QStringLiteral("FBESCH-BH"), *B, *H);
  // The sizes just read count as taken, so MassBestaetigen sees unchanged boxes as nothing to
  // check.
  breite_ = B->text();
  hoehe_ = H->text();
  artikellisteFuellen();
  // Setting the box from the stored value must not run handlers connected to it, which could write
  // the value straight back.
  const QSignalBlocker sperre(chk_HArt_Erklaerung);
  chk_HArt_Erklaerung->setChecked(HauptErklaerungLesen());
}

void frmFliesenSchild::Erstellung() {
  // Automatic mode is on only when the FLIESEN parameter reads "A" in either case; any other
  // value, an empty one included, turns it off.
  fliesendaten().Automatik =
      ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("FLIESEN")).toUpper() == u"A";
}

void frmFliesenSchild::schildtypWaehlen(QAction* punkt, const QString& plakatart, const QString& typ,
                                        bool bestellung, const QString& titel) {
  // The old kind is kept so the main window is touched only when something differs. Wall tile to
  // floor tile stays on "FVK" with its option ticked, so nothing happens there; switching to the
  // tile label moves "FVK" to "A7" and updates the main window.
  const QString vorher = startglobale().Plakatart;
  // Set before bestellungEinrichten, which reads the kind to decide whether this is a label.
  startglobale().Plakatart = plakatart;
  // Order kinds skip this step: bestellungEinrichten sets their type to kBestellung and turns
  // automatic mode off instead.
  if (!bestellung) {
    Erstellung();
    fliesendaten().typSetzen(typ);
  }
  bestellungEinrichten(bestellung);
  for (QAction* a : mSchildauswahl->actions()) a->setChecked(a == punkt);
  setWindowTitle(titel);
  // The main window follows, so that a label never goes to the sale signs' printer.
  const QRadioButton* option = fensterliste().holen<FMStart>().Option(plakatart);
  if (vorher != plakatart || (option && !option->isChecked())) hauptfensterArtSetzen(plakatart);
}

void frmFliesenSchild::mWandfliese_Click() {
  schildtypWaehlen(mWandfliese, QStringLiteral("FVK"), kWandfliese, false,
                   QStringLiteral("Wandfliesenschild Eigenschaften"));
}
void frmFliesenSchild::mBodenfliese_Click() {
  schildtypWaehlen(mBodenfliese, QStringLiteral("FVK"), kBodenfliese, false,
                   QStringLiteral("Fliesenschild Eigenschaften"));
}
void frmFliesenSchild::mKuechenfliese_Click() {
  schildtypWaehlen(mKuechenfliese, QStringLiteral("FVK"), kKuechenfliese, false,
                   QStringLiteral("Küchenfliesenschild (klein) Eigenschaften"));
}
// This and mBestellung_klein_Click pass the same arguments apart from the menu item they tick.
void frmFliesenSchild::mBestellung_Click() {
  schildtypWaehlen(mBestellung, QStringLiteral("FVK"), kBestellung, true,
                   QStringLiteral("Bestellfliesenschild Eigenschaften"));
}
void frmFliesenSchild::mBestellung_klein_Click() {
  schildtypWaehlen(mBestellung_klein, QStringLiteral("FVK"), kBestellung, true,
                   QStringLiteral("Bestellfliesenschild Eigenschaften"));
}
void frmFliesenSchild::mFliesenbeschriftung_Click() {
  schildtypWaehlen(mFliesenbeschriftung, QStringLiteral("A7"), kBeschriftung, false,
                   QStringLiteral("Fliesenbeschriftung Eigenschaften"));
}
void frmFliesenSchild::mBestellFliesenbeschriftung_Click() {
  schildtypWaehlen(mBestellFliesenbeschriftung, QStringLiteral("A7"), kBestellung, true,
                   QStringLiteral("Bestellfliesenbeschriftung Eigenschaften"));
}

void frmFliesenSchild::bestellungEinrichten(bool bestellung) {
  Fliesendaten& d = fliesendaten();
  if (bestellung) {
    d.Fliesentyp = kBestellung;
    d.Automatik = false;
  }
  // Labels ("A7") get other tab flags and no dimensions menu; every other kind keeps the menu
  // enabled.
  const bool beschriftung = startglobale().Plakatart == u"A7";
  TabFlags = beschriftung ? QStringLiteral("0,1,0") : QStringLiteral("0,0,1");
  mSchildDimensionen->menuAction()->setEnabled(!beschriftung);
  d.Lagerschild = !bestellung;
  // Supplier number, unit and packaging figures of the main article are editable only on order
  // signs, while the sub-article supplier number and unit are editable only on the other kinds.
  for (QWidget* w : std::initializer_list<QWidget*>{TamselArtNr, Per, HVKE, HVPI, HVRM, HVPM})
    w->setEnabled(bestellung);
  DTamselArtNr->setEnabled(!bestellung);
  DPer->setEnabled(!bestellung);
  // The cleared records hold no article: the number box must not get the old one back.
  AllesLeeren();
  // Forgetting the main number also keeps Form_Unload from storing these emptied boxes as a
  // left-off article.
  hauptNr_.clear();
  ArtNr->setCurrentText(QString());
  artikellisteFuellen();
  VorschauTimerNeustart();
}

void frmFliesenSchild::mBearbeiten_Click() {
  // Loaded fresh from the server parameters each time it opens.
  auto& fenster = FormHolen<frmFlliesenSchildDimensionen>();
  Zuordnen(fenster, this);
  ModalZeigen(fenster);
  // Unloaded once the modal window returns, so the next call builds it anew.
  fensterliste().entladen<frmFlliesenSchildDimensionen>();
}

void frmFliesenSchild::TabStrip1_Click() {
  const int gewaehlt = TabStrip1->currentIndex() + 1;
  // A click on the tab already shown does nothing, nor does an index outside the three pages, such
  // as -1 from a bar with no current tab, which gives 0.
  if (gewaehlt == AktuellerTab || gewaehlt < 1 || gewaehlt > 3) return;
  // Relies on aufbauen having put all three pages into one QStackedWidget.
  static_cast<QStackedWidget*>(Frame1[0]->parentWidget())
      ->setCurrentWidget(Frame1[static_cast<std::size_t>(gewaehlt - 1)]);
  AktuellerTab = gewaehlt;
}

void frmFliesenSchild::Farbe_Click() {
  // A cancelled dialog returns no value and keeps the colour; the preview restarts either way.
  if (const std::optional<std::uint32_t> farbe = FarbdialogZeigen(TextMarkeFarbe)) TextMarkeFarbe = *farbe;
  VorschauTimerNeustart();
}

void frmFliesenSchild::MassBestaetigen(QLineEdit& feld) {
  const bool breite = &feld == B;
  QString& genommen = breite ? breite_ : hoehe_;
  // An unchanged box was already checked when its value was taken.
  if (feld.text() == genommen) return;
  // A label is drawn at the page's margins: it fits the page less those on both sides.
  const Length groesst = breite ? kA4Breite - kFliesenRandLinks * 2 : kA4Hoehe - kFliesenRandOben * 2;
  // The preview restarts only when MassAnnehmen accepts the new size.
  if (MassAnnehmen(feld, genommen, breite ? QStringLiteral("Breite") : QStringLiteral("Höhe"),
                   kKleinstesEtikett.mm(), groesst.mm()))
    VorschauTimerNeustart();
}

void frmFliesenSchild::Save_Click() {
  // Either box refused gets back its size taken before, so that only sizes taken are stored.
  MassBestaetigen(*B);
  MassBestaetigen(*H);
  // The sizes are saved even when both boxes were unchanged.
  SchildgroesseSpeichern(QStringLiteral("FBESCH-BH"), *B, *H);
}

void frmFliesenSchild::ctPush1_Click() { fensterliste().entladen<frmFliesenSchild>(); }

void frmFliesenSchild::Form_Unload() {
  // Kept first, so that the layout can go on drawing from these values once the editor is gone.
  FliesenEditorwerteBehalten(*this);
  // Opened again, the editor shows this article as its boxes show it now.
  if (fliesendaten().Lagerschild && !hauptNr_.isEmpty())
    verlasseneArtikel()[verlassenSchluessel(hauptNr_)] = Eintraege();
}

void frmFliesenSchild::chk_HArt_Erklaerung_Click() {
  // Stored as soon as the box is clicked, without waiting for Speichern.
  HauptErklaerungSchreiben(chk_HArt_Erklaerung->isChecked());
}

}  // namespace vovida
