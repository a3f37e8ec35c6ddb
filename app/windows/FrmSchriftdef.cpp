/*
 * Builds the font-definition editor window and wires its widgets to the handlers defined elsewhere
 * in the class. The constructor first runs aufbauen, which creates the slot boxes, the four-tab
 * Registerleiste, the grouped entry fields, the buttons with two Navigation pairs and the preview.
 * It then runs verbinden, which routes each widget signal through Ereignis to its handler, and
 * only then Form_Load. Registerleiste and Navigation are small widgets that report a 1-based tab
 * or a Navschritt through their std::function members gewechselt and Click. Two free functions
 * reach the single editor through fensterliste(): one reads its slot text, the other shows it
 * above an owner.
 */
#include <vovida/windows/FrmSchriftdef.h>

#include <vovida/windows/Tastatur.h>

#include <vovida/windows/Benannt.h>
#include <vovida/windows/AOBStandard.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/text/NumberText.h>
#include <vovida/windows/Platzierung.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <activex/PreviewWidget.h>

namespace vovida {

namespace {

// Creates the named line edit, appends it to form as a labelled row and returns it, so the caller
// can keep the pointer in its member.
QLineEdit* feld(QFormLayout* form, const char* name, const QString& beschriftung, const QString& text = {}) {
  auto* f = benannt(new QLineEdit(text), name);
  form->addRow(beschriftung, f);
  return f;
}

// Gives the button caption for each navigation step; a value outside the four named steps gets an
// empty caption.
const char* navText(Navschritt s) {
  switch (s) {
    case Navschritt::Erster:
      return "|<";
    case Navschritt::Zurueck:
      return "<";
    case Navschritt::Weiter:
      return ">";
    case Navschritt::Letzter:
      return ">|";
  }
  return "";
}

}  // namespace

// Adds one tab per ';'-separated label, in order; for example "A;B" gives two tabs.
Registerleiste::Registerleiste(const QString& beschriftungen, QWidget* parent) : QTabBar(parent) {
  for (const QString& b : beschriftungen.split(u';')) addTab(b);
  // Qt reports -1 when the click hits no tab, and disabled tabs are skipped. Only a usable tab
  // reaches gewechselt, and it arrives 1-based: the second tab (index 1) sends 2.
  connect(this, &QTabBar::tabBarClicked, this, [this](int index) {
    if (index >= 0 && isTabEnabled(index) && gewechselt) Ereignis([this, index] { gewechselt(index + 1); });
  });
}

// A tab stays enabled only if its entry in the comma list is exactly 0 after trimming. Any other
// entry disables the tab, and so does an entry missing because the list is short. "0,1,1,1"
// enables only the first of the four tabs.
void Registerleiste::setSperren(const QString& liste) {
  const QStringList sperren = liste.split(u',');
  for (int i = 0; i < count(); ++i) setTabEnabled(i, i < sperren.size() && sperren[i].trimmed() == u"0");
}

// Tabs outside 1..count() are ignored. setCurrentIndex does not emit tabBarClicked, so gewechselt
// is called here directly, without Ereignis, to let the owner react to the switch made in code.
void Registerleiste::setTab(int tab) {
  if (tab < 1 || tab > count()) return;
  setCurrentIndex(tab - 1);
  if (gewechselt) gewechselt(tab);
}

// The object name comes from name, and the two buttons appear left to right in the order links,
// rechts.
Navigation::Navigation(const char* name, Navschritt links, Navschritt rechts, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QString::fromLatin1(name));
  auto* zeile = new QHBoxLayout(this);
  zeile->setContentsMargins(0, 0, 0, 0);
  for (Navschritt s : {links, rechts}) {
    auto* knopf = new QToolButton(this);
    knopf->setText(QString::fromLatin1(navText(s)));
    zeile->addWidget(knopf);
    // Each button captures its own step, so one Click handler can tell the two buttons apart.
    connect(knopf, &QToolButton::clicked, this, [this, s] {
      if (Click) Ereignis([this, s] { Click(s); });
    });
  }
}

// Order matters: verbinden needs the widgets from aufbauen, and Form_Load runs last so that the
// slot it sets already passes through the connected handlers.
FrmSchriftdef::FrmSchriftdef() {
  aufbauen();
  verbinden();
  Form_Load();
}

void FrmSchriftdef::aufbauen() {
  setWindowTitle(QStringLiteral("Schriftartendefinition"));
  auto* haupt = new QHBoxLayout(this);
  auto* links = new QVBoxLayout;
  haupt->addLayout(links);

  // Beschreibung shows "FONTnnn: text" entries; P2 holds the slot number that Slot() parses.
  Beschreibung = benannt(new QComboBox, "Beschreibung");
  Beschreibung->setEditable(true);
  Beschreibung->setEditText(QStringLiteral("FONT001:"));
  P2 = benannt(new QComboBox, "P2");
  P2->setEditable(true);
  auto* kopf = new QHBoxLayout;
  kopf->addWidget(Beschreibung, 1);
  kopf->addWidget(P2);
  links->addLayout(kopf);

  // Tabs are numbered 1 to 4 in this label order, which RegisterSchrift_Click and SchriftLaden
  // rely on; at first only the first tab is enabled.
  RegisterSchrift = new Registerleiste(QStringLiteral("Einzelzeichen;Textbox;Preis;Preis - Zusatz"), this);
  RegisterSchrift->setObjectName(QStringLiteral("RegisterSchrift"));
  RegisterSchrift->setSperren(QStringLiteral("0,1,1,1"));
  links->addWidget(RegisterSchrift);

  // P2 must exist before the colour choosers: they read the slot from it.
  const auto slot = [this] { return P2->currentText(); };
  FrameA = benannt(new QGroupBox, "FrameA");
  auto* a = new QFormLayout(FrameA);
  SchriftGroesze = feld(a, "SchriftGroesze", QStringLiteral("Größe:"));
  SchriftFarbe = new Farbe(QStringLiteral("SchriftFarbe"), slot, FrameA);
  a->addRow(SchriftFarbe);
  Kontur = benannt(new QCheckBox(QStringLiteral("Kontur")), "Kontur");
  a->addRow(QStringLiteral("Kontur:"), Kontur);
  RandKorrektur = feld(a, "RandKorrektur", QStringLiteral("Randkorrektur:"));
  TopKorrektur = feld(a, "TopKorrektur", QStringLiteral("Höhenkorrektur:"));

  FrameE = benannt(new QGroupBox, "FrameE");
  auto* e = new QFormLayout(FrameE);
  ZeichenAbstand = feld(e, "ZeichenAbstand", QStringLiteral("Zeichenabstand:"));
  SchattenFarbe = new Farbe(QStringLiteral("SchattenFarbe"), slot, FrameE);
  e->addRow(QStringLiteral("Schattenfarbe:"), SchattenFarbe);
  SchattenabstandHor = feld(e, "SchattenabstandHor", QStringLiteral("Schattenabstand Hor.:"));
  SchattenabstandVer = feld(e, "SchattenabstandVer", QStringLiteral("Schattenabstand Ver.:"));

  FrameB = benannt(new QGroupBox, "FrameB");
  auto* b = new QFormLayout(FrameB);
  ZeilenAbstand = feld(b, "ZeilenAbstand", QStringLiteral("Zeilenabstand:"));
  StiftFarbe = new Farbe(QStringLiteral("StiftFarbe"), slot, FrameB);
  b->addRow(QStringLiteral("Stiffarbe:"), StiftFarbe);
  PinselFarbe = new Farbe(QStringLiteral("PinselFarbe"), slot, FrameB);
  b->addRow(QStringLiteral("Pinselfarbe:"), PinselFarbe);

  // Must run before the loop below, because it creates FramePreisZusatz, which that loop adds to
  // the layout.
  preisZusatzAufbauen();
  for (QGroupBox* frame : {FrameA, FrameE, FrameB, FramePreisZusatz}) links->addWidget(frame);

  auto* knoepfe = new QHBoxLayout;
  NavAB = new Navigation("NavAB", Navschritt::Erster, Navschritt::Zurueck, this);
  EinMal = benannt(new QPushButton(QStringLiteral("1 &Mal")), "EinMal");
  Speichern = benannt(new QPushButton(QStringLiteral("&Speichern")), "Speichern");
  NavAUF = new Navigation("NavAUF", Navschritt::Weiter, Navschritt::Letzter, this);
  knoepfe->addWidget(NavAB);
  knoepfe->addWidget(EinMal);
  knoepfe->addWidget(Speichern);
  knoepfe->addWidget(NavAUF);
  links->addLayout(knoepfe);
  links->addStretch(1);

  Vorschaufarme = benannt(new QGroupBox(QStringLiteral(" Vorschau ")), "Vorschaufarme");
  auto* rechts = new QVBoxLayout(Vorschaufarme);
  auto* leiste = new QHBoxLayout;
  Vorschautext = benannt(new QLineEdit(QStringLiteral("Baumarkt Muster GmbH")), "Vorschautext");
  cmbZoom = benannt(new QComboBox, "cmbZoom");
  cmbZoom->setEditable(true);
  // The first two items must stay at indexes 0 and 1, because Synchronize selects them by index
  // for zoom modes 3 and 4.
  cmbZoom->addItems({QStringLiteral("Ganze Seite"), QStringLiteral("Seitenbreite"), QStringLiteral("25%"),
                     QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                     QStringLiteral("150%"), QStringLiteral("200%"), QStringLiteral("400%")});
  cmbZoom->setEditText(QStringLiteral("Seitenbreite"));
  Raster = benannt(new QCheckBox(QStringLiteral("Raster")), "Raster");
  leiste->addWidget(Vorschautext, 1);
  leiste->addWidget(cmbZoom);
  leiste->addWidget(Raster);
  rechts->addLayout(leiste);
  // Mode 4 is the mode cmbZoom_Click sets for Seitenbreite, so it matches the edit text chosen
  // above.
  Vorschau.setZoomMode(4);
  VorschauAnsicht = new kesto::activex::PreviewWidget(Vorschau);
  VorschauAnsicht->setObjectName(QStringLiteral("Vorschau"));
  rechts->addWidget(VorschauAnsicht, 1);
  haupt->addWidget(Vorschaufarme, 1);
  resize(1000, 700);
  // Enter shows the definition once on the signs; Esc closes the editor.
  FensterTasten(*this, EinMal);
}

// Lays out the price extras as a grid. Row 0 holds the headings, row 1 the size fields (default
// 10) and row 2 the height corrections (default 0). Each entry gets its own column starting at
// column 1, and column 0 carries the row captions.
void FrmSchriftdef::preisZusatzAufbauen() {
  FramePreisZusatz = benannt(new QGroupBox, "FramePreisZusatz");
  auto* raster = new QGridLayout(FramePreisZusatz);
  struct Paar {
    const char* ueberschrift;
    const char* groesse;
    const char* hoehe;
    QLineEdit** groesseFeld;
    QLineEdit** hoeheFeld;
  };
  // Each entry writes its two created fields back into the members through its two QLineEdit**
  // pointers, so the members are set once the loop ends.
  const Paar paare[] = {
      {"Kommastellen", "Kommastellen", "KommastellenHoehe", &Kommastellen, &KommastellenHoehe},
      {"Währungskz.", "Waehrungskz", "WaehrungskzHoehe", &Waehrungskz, &WaehrungskzHoehe},
      {"Nebenwährung", "Nebenwaehrung", "NebenwaehrungHoehe", &Nebenwaehrung, &NebenwaehrungHoehe},
      {"Einheit (Per).", "NwKommast", "NwKommastHoehe", &NwKommast, &NwKommastHoehe},
      {"Infotext (Statt).", "NwWaehrungskz", "NwWaehrungskzHoehe", &NwWaehrungskz, &NwWaehrungskzHoehe},
  };
  int spalte = 1;
  raster->addWidget(new QLabel(QStringLiteral("Größe:")), 1, 0);
  raster->addWidget(new QLabel(QStringLiteral("Höhenkorrektur:")), 2, 0);
  for (const Paar& p : paare) {
    raster->addWidget(new QLabel(QString::fromUtf8(p.ueberschrift)), 0, spalte);
    *p.groesseFeld = benannt(new QLineEdit(QStringLiteral("10")), p.groesse);
    *p.hoeheFeld = benannt(new QLineEdit(QStringLiteral("0")), p.hoehe);
    raster->addWidget(*p.groesseFeld, 1, spalte);
    raster->addWidget(*p.hoeheFeld, 2, spalte);
    ++spalte;
  }
}

// Connects each widget to its handler. Qt signals are wrapped in Ereignis here. The Registerleiste
// and Navigation callbacks are assigned plainly because those widgets already wrap their calls,
// except Registerleiste::setTab.
void FrmSchriftdef::verbinden() {
  connect(Beschreibung, &QComboBox::activated, this, [this] { Ereignis([this] { Beschreibung_Click(); }); });
  // Any change of the slot text reloads the slot, whether it is typed or set by code such as
  // slotWaehlen.
  connect(P2, &QComboBox::editTextChanged, this, [this] { Ereignis([this] { P2_Change(); }); });
  RegisterSchrift->gewechselt = [this](int tab) { RegisterSchrift_Click(tab); };
  connect(EinMal, &QPushButton::clicked, this, [this] { Ereignis([this] { EinMal_Click(); }); });
  connect(Speichern, &QPushButton::clicked, this, [this] { Ereignis([this] { Speichern_Click(); }); });
  NavAB->Click = [this](Navschritt s) { NavAB_Click(s); };
  NavAUF->Click = [this](Navschritt s) { NavAUF_Click(s); };
  connect(cmbZoom, &QComboBox::activated, this, [this] { Ereignis([this] { cmbZoom_Click(); }); });
  // The preview answers a paper change with a new sample, as the main window restarts
  // its countdown on the same event.
  Vorschau.setEventHandler([this](kesto::activex::PreviewEvent e, double) {
    if (e == kesto::activex::PreviewEvent::PaperChanged) Ereignis([this] { VorschauZeichnen(); });
  });

  // Digits before the decimal comma of each numeric box; one digit after it.
  const std::pair<QLineEdit*, int> zahlen[] = {
      {SchriftGroesze, 3},    {Kommastellen, 3},     {Waehrungskz, 3},        {Nebenwaehrung, 3},
      {NwKommast, 3},         {NwWaehrungskz, 3},    {RandKorrektur, 2},      {TopKorrektur, 2},
      {ZeichenAbstand, 2},    {ZeilenAbstand, 2},    {SchattenabstandHor, 2}, {SchattenabstandVer, 2},
      {KommastellenHoehe, 2}, {WaehrungskzHoehe, 2}, {NebenwaehrungHoehe, 2}, {NwKommastHoehe, 2},
      {NwWaehrungskzHoehe, 2}};
  // The init-captures copy the pointer and digit count into each lambda, so every box checks
  // against its own limits. The error flag that ZahlPruefen sets is not used further.
  for (const auto& [box, stellen] : zahlen) {
    connect(box, &QLineEdit::textChanged, this, [box = box, stellen = stellen] {
      Ereignis([box, stellen] {
        bool fehler = false;
        ZahlPruefen(stellen, 1, *box, false, fehler);
      });
    });
  }
}

// Reads the slot text of the editor instance that fensterliste() returns.
QString SchriftdefSlotText() { return fensterliste().holen<FrmSchriftdef>().P2->currentText(); }

void SchriftartendefinitionZeigen(QWidget* besitzer) {
  FrmSchriftdef& fenster = fensterliste().holen<FrmSchriftdef>();
  // The owner keeps the editor above it without owning it: the list of windows does.
  Zuordnen(fenster, besitzer);
  // Together with raise, this brings an editor that is already open to the front as well.
  fenster.show();
  fenster.raise();
}

}  // namespace vovida
