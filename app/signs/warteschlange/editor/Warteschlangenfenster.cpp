#include <vovida/warteschlange/Warteschlangenfenster.h>

#include <vovida/windows/Benannt.h>
#include <vovida/warteschlange/Hauptpreis.h>
#include <vovida/windows/AOBStandard.h>
#include <vovida/windows/Fenstergroesse.h>
#include <vovida/windows/FMStart.h>
#include <vovida/windows/FerrixSu.h>
#include <vovida/base/KestoapiHilfen.h>
#include <vovida/text/NumberText.h>
#include <vovida/windows/PlakatGlobal.h>
#include <vovida/windows/Preisinfo.h>
#include <vovida/windows/VPNavBar.h>
#include <vovida/warteschlange/Warteschlange.h>
#include <vovida/warteschlange/Warteschlangenlisten.h>

#include <QAbstractItemModel>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <services/MessageBox.h>

namespace vovida {

namespace {

QList<Warteschlangenfenster*>& alle() {
  static QList<Warteschlangenfenster*> liste;
  return liste;
}

QLineEdit* feld(const char* name) { return benannt(new QLineEdit, name); }

// The price as a number, or nothing when it is none to convert with.
std::optional<double> betrag(const QString& gefiltert) {
  if (gefiltert.endsWith(u'%')) return std::nullopt;
  return zahlAusText(gefiltert);
}

std::optional<double> umrechnungsfaktor() {
  const std::optional<double> f = zahlAusText(fensterliste().holen<Preisinfo>().Faktor->text());
  if (!f || *f == 0) return std::nullopt;
  return f;
}

}  // namespace

QString Standardtext(const char* option) {
  for (const auto& s : kStandardtexte)
    if (qstrcmp(s.option, option) == 0) return QString::fromUtf8(s.text);
  return {};
}

Warteschlangenfenster::Warteschlangenfenster() {
  ArtNr = benannt(new QComboBox(this), "ArtNr");
  ArtNr->setEditable(true);
  // The list changes only through the editor's operations: no insertion on Enter and
  // no completion of a typed number to a queued one.
  ArtNr->setInsertPolicy(QComboBox::NoInsert);
  ArtNr->setCompleter(nullptr);
  FuerArtikelnummer(*ArtNr);
  Read = benannt(new QPushButton(QStringLiteral("&Lesen"), this), "Read");
  Suchen = benannt(new QPushButton(QStringLiteral("&Suchen"), this), "Suchen");
  Uebernehmen = benannt(new QPushButton(QStringLiteral("&Übernehmen"), this), "Uebernehmen");
  ArtikelLoeschen = benannt(new QPushButton(QStringLiteral("Del"), this), "ArtikelLoeschen");
  pb_Abbrechen = benannt(new QPushButton(QStringLiteral("&Abbrechen"), this), "pb_Abbrechen");
  cbSenden = benannt(new QPushButton(QStringLiteral("Senden"), this), "cbSenden");
  Bez1 = feld("Bez1");
  Bez2 = feld("Bez2");
  Bez3 = feld("Bez3");
  PreisDB = feld("PreisDB");
  PreisATS = feld("PreisATS");
  PreisEUR = feld("PreisEUR");
  Grundpreis = feld("Grundpreis");
  Per = feld("Per");
  Preis_Info = feld("Preis_Info");
  Preis_Info->setToolTip(QStringLiteral("Preisinformation z.B.: Statt XX"));
  Ueberschrift = feld("Ueberschrift");
  for (QLineEdit* f :
       {Bez1, Bez2, Bez3, PreisDB, PreisATS, PreisEUR, Grundpreis, Per, Preis_Info, Ueberschrift}) {
    f->setParent(this);
    f->installEventFilter(this);
  }
  PreisfeldEinrichten(*PreisATS);
  PreisfeldEinrichten(*PreisEUR);
  KombifeldTasten(*ArtNr, QEvent::KeyRelease,
                  [this](int taste) { Ereignis([this, taste] { ArtNr_KeyUp(taste); }); });

  const auto ereignis = [this](void (Warteschlangenfenster::*h)()) {
    return [this, h] { Ereignis([this, h] { (this->*h)(); }); };
  };
  connect(Read, &QPushButton::clicked, this, ereignis(&Warteschlangenfenster::Read_Click));
  connect(Suchen, &QPushButton::clicked, this, ereignis(&Warteschlangenfenster::Suchen_Click));
  connect(Uebernehmen, &QPushButton::clicked, this, ereignis(&Warteschlangenfenster::Uebernehmen_Click));
  connect(ArtikelLoeschen, &QPushButton::clicked, this,
          ereignis(&Warteschlangenfenster::ArtikelLoeschen_Click));
  connect(pb_Abbrechen, &QPushButton::clicked, this, ereignis(&Warteschlangenfenster::pb_Abbrechen_Click));
  connect(ArtNr, &QComboBox::activated, this, ereignis(&Warteschlangenfenster::ArtNr_Click));
  connect(PreisDB, &QLineEdit::textChanged, this, ereignis(&Warteschlangenfenster::PreisDB_Change));
  connect(PreisATS, &QLineEdit::textChanged, this, ereignis(&Warteschlangenfenster::PreisATS_Change));
  connect(PreisEUR, &QLineEdit::textChanged, this, ereignis(&Warteschlangenfenster::PreisEUR_Change));
  // The sheet shows the texts as they stand: typing starts the countdown, Enter or not.
  for (QLineEdit* text : {Bez1, Bez2, Bez3, Grundpreis, Per, Preis_Info, Ueberschrift, PreisATS, PreisEUR})
    connect(text, &QLineEdit::textEdited, this, [] { Ereignis([] { VorschauTimerNeustart(); }); });
  // Every change of the list is stored at once: an end of the program loses none.
  const auto listeGeaendert = [this] { Ereignis([this] { listeSichern(); }); };
  connect(ArtNr->model(), &QAbstractItemModel::rowsInserted, this, listeGeaendert);
  connect(ArtNr->model(), &QAbstractItemModel::rowsRemoved, this, listeGeaendert);
  connect(ArtNr->model(), &QAbstractItemModel::dataChanged, this, listeGeaendert);
  connect(ArtNr->model(), &QAbstractItemModel::modelReset, this, listeGeaendert);
  alle().append(this);
}

Warteschlangenfenster::~Warteschlangenfenster() { alle().removeAll(this); }

QList<Warteschlangenfenster*> Warteschlangenfenster::geladene() { return alle(); }

QStringList Warteschlangenfenster::Liste() const {
  QStringList liste;
  for (int i = 0; i < ArtNr->count(); ++i) liste << ArtNr->itemText(i);
  return liste;
}

QString Warteschlangenfenster::ArtNrText() const { return ArtNr->currentText(); }

void Warteschlangenfenster::setArtNrText(const QString& text) { ArtNr->setEditText(text); }

Schildtexte Warteschlangenfenster::Felder() const {
  return {ArtNrText(),      Bez1->text(),     Bez2->text(),         Bez3->text(), Grundpreis->text(),
          PreisATS->text(), PreisEUR->text(), Ueberschrift->text(), Per->text(),  Preis_Info->text()};
}

Schildtexte Warteschlangenfenster::Eintrag(const Waehrungen& w) const {
  Schildtexte t = Felder();
  t.artNr = felderNr_;
  if (!mitUeberschrift()) t.ueberschrift.clear();
  // As Druck takes it: a price typed without Enter counts once the format holds it.
  HauptpreisSetzen(t, PreisZumDruck(Hauptpreisfeld()), w);
  return t;
}

bool Warteschlangenfenster::inDenFeldern(const QString& nr) const {
  // An empty entry is the fields' only in the editors that list one.
  return nr == felderNr_ && (!nr.isEmpty() || leereNummerAufnehmen());
}

std::vector<Schildtexte> Warteschlangenfenster::Schilder(const Waehrungen& w) const {
  const QStringList liste = Liste();
  std::vector<Schildtexte> schilder;
  schilder.reserve(liste.size() + 1);
  for (const QString& nr : liste) schilder.push_back(inDenFeldern(nr) ? Eintrag(w) : SchildtexteLesen(nr, w));
  if (liste.isEmpty() && !felderNr_.isEmpty()) schilder.push_back(Eintrag(w));
  return schilder;
}

bool Warteschlangenfenster::DruckFreigeben() const {
  const QStringList liste = Liste();
  if (liste.isEmpty() && felderNr_.isEmpty()) {
    NichtsZuDruckenMelden();
    return false;
  }
  Preispruefung pruefung;
  const QString preis = GuterWert(Hauptpreisfeld());
  for (const QString& nr : liste)
    // An empty entry is a sign without an article, its price whatever it was given.
    if (!nr.isEmpty()) pruefung.pruefen(nr, inDenFeldern(nr) ? preis : WarteschlangeLesen(nr, kPreis));
  if (liste.isEmpty()) pruefung.pruefen(felderNr_, preis);
  return PreiseFreigeben(pruefung, Schildname());
}

int Warteschlangenfenster::Position(const QString& text) const {
  for (int i = 0; i < ArtNr->count(); ++i)
    if (ArtNr->itemText(i) == text) return i;
  return -1;
}

QLineEdit& Warteschlangenfenster::Hauptpreisfeld() const {
  return Hauptwaehrung() == u"ATS" ? *PreisATS : *PreisEUR;
}

void Warteschlangenfenster::Form_Load() {
  const bool ats = Hauptwaehrung() == u"ATS";
  PreisATS->setEnabled(ats);
  PreisEUR->setEnabled(!ats);
  listeLaden();
}

void Warteschlangenfenster::listeLaden() {
  QStringList liste;
  try {
    liste = ListeLesen(objectName());
  } catch (const std::exception& fehler) {
    kesto::services::messageBox(fehler.what(), "Vovida", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (liste.isEmpty()) return;
  sichern_ = false;
  ArtNr->clear();
  ArtNr->addItems(liste);
  sichern_ = true;
  setArtNrText(liste.first());
  lesen();
  nachListeLaden();
}

void Warteschlangenfenster::listeSichern() {
  // Unloaded windows keep what they stored; a list being loaded is stored already.
  if (!sichern_ || !alle().contains(this)) return;
  ListeSchreiben(objectName(), Liste());
}

void Warteschlangenfenster::eintragSchreiben(const QString& nr) {
  WarteschlangeSchreiben(nr, kPreisDB, PreisDB->text());
  WarteschlangeSchreiben(nr, kBezeichnung1, Bez1->text());
  WarteschlangeSchreiben(nr, kBezeichnung2, Bez2->text());
  WarteschlangeSchreiben(nr, kBezeichnung3, Bez3->text());
  WarteschlangeSchreiben(nr, kGrundpreis, Grundpreis->text());
  WarteschlangeSchreiben(nr, kPreis, Hauptpreisfeld().text());
  if (mitUeberschrift()) WarteschlangeSchreiben(nr, kUeberschrift, Ueberschrift->text());
  WarteschlangeSchreiben(nr, kPer, Per->text());
  WarteschlangeSchreiben(nr, kInfo, Preis_Info->text());
}

void Warteschlangenfenster::eintragLesen(const QString& nr) {
  Bez1->setText(WarteschlangeLesen(nr, kBezeichnung1));
  Bez2->setText(WarteschlangeLesen(nr, kBezeichnung2));
  Bez3->setText(WarteschlangeLesen(nr, kBezeichnung3));
  Grundpreis->setText(WarteschlangeLesen(nr, kGrundpreis));
  // Before the main price: its change handler writes the price box from it.
  PreisDB->setText(WarteschlangeLesen(nr, kPreisDB));
  // Its change handler brings the other currency in step.
  Hauptpreisfeld().setText(WarteschlangeLesen(nr, kPreis));
  if (mitUeberschrift()) Ueberschrift->setText(WarteschlangeLesen(nr, kUeberschrift));
  Per->setText(WarteschlangeLesen(nr, kPer));
  Preis_Info->setText(WarteschlangeLesen(nr, kInfo));
}

void Warteschlangenfenster::Uebernehmen_Click() { speichern(); }

bool Warteschlangenfenster::speichern() {
  // A price the box refuses is never stored; the box shows the last good one again.
  if (!PreisPruefen(Hauptpreisfeld())) return false;
  const QString nr = ArtNrText();
  if (nr.isEmpty()) {
    // An empty entry is listed, and then holds the fields, only where the editor takes one.
    if (!leereNummerAufnehmen()) return true;
    if (Position(nr) < 0) ArtNr->addItem(nr);
    felderNr_ = nr;
    return true;
  }
  if (Position(nr) < 0) ArtNr->addItem(nr);
  felderNr_ = nr;
  setArtNrText(nr);
  eintragSchreiben(nr);
  nachSpeichern();
  return true;
}

bool Warteschlangenfenster::eintragVerlassen() {
  // An empty entry holds the fields only while it is listed.
  if (felderNr_.isEmpty() && !(leereNummerAufnehmen() && Position(felderNr_) >= 0)) return true;
  if (!PreisPruefen(Hauptpreisfeld())) {
    ArtikelNrZurueck(*ArtNr->lineEdit(), felderNr_);
    return false;
  }
  if (Position(felderNr_) < 0) ArtNr->addItem(felderNr_);
  if (!felderNr_.isEmpty()) eintragSchreiben(felderNr_);
  nachSpeichern();
  return true;
}

void Warteschlangenfenster::felderLeeren() {
  felderNr_.clear();
  for (QLineEdit* f : {Bez1, Bez2, Bez3, PreisDB, PreisATS, PreisEUR, Grundpreis, Per, Preis_Info})
    f->clear();
}

void Warteschlangenfenster::lesen() {
  const QString nr = ArtNrText();
  if (nr.isEmpty() || nr == u"0") return;
  felderNr_ = nr;
  eintragLesen(nr);
}

bool Warteschlangenfenster::ArtikelFelderLesen() {
  Artikeldaten daten;
  // Refused, the fields keep the article they hold, and so does the entry: a sheet drawn
  // now shows that article under its own number, never under one that was not found.
  if (!ArtikelAnnehmen(*ArtNr->lineEdit(), felderNr_, daten)) return false;
  if (ArtNrText() != felderNr_ && !eintragVerlassen()) return false;
  // The information belongs to the article before ("Statt ..."), not to this one.
  Preis_Info->setText(Infovorgabe());
  felderNr_ = ArtNrText();
  Bez1->setText(daten.Bez1);
  Bez2->setText(daten.Bez2);
  Bez3->setText(daten.Bez3);
  const QString preis = daten.Verkaufspreis;
  // The boxes follow the server's price even when it is the price already shown.
  if (PreisDB->text() == preis)
    PreisDB_Change();
  else
    PreisDB->setText(preis);
  Per->setText(daten.Einheit);
  Grundpreis->setText(daten.Grundpreistext);
  return true;
}

void Warteschlangenfenster::Read_Click() {
  if (ArtikelFelderLesen()) Uebernehmen_Click();
}

bool Warteschlangenfenster::ArtNr_Enter() {
  if (!ArtikelNrAnnehmen(*ArtNr->lineEdit(), felderNr_)) return false;
  const QString nr = ArtNrText();
  if (Position(nr) >= 0) {
    // The entry the boxes hold already keeps what they show; another is left first.
    if (nr != felderNr_) {
      if (!eintragVerlassen()) return false;
      lesen();
    }
  } else {
    Read_Click();
  }
  VorschauTimerNeustart();
  // Selected, so that the next number typed or scanned replaces this one.
  QLineEdit& box = *ArtNr->lineEdit();
  TextMarkieren(box, !box.hasFocus());
  // Read or not, the fields hold the data of the number the box shows.
  return felderNr_ == nr;
}

bool Warteschlangenfenster::EingabeUebernehmen() {
  if (!GetippteNummerUebernehmen(ArtNrText(), felderNr_, [this] { return ArtNr_Enter(); })) return false;
  // No entry in the fields: nothing to store, and an empty one would join the list.
  if (felderNr_.isEmpty() && ArtNrText().isEmpty()) return PreisPruefen(Hauptpreisfeld());
  return speichern();
}

void Warteschlangenfenster::ArtNr_KeyUp(int taste) {
  if (taste == kTasteEnter) {
    ArtNr_Enter();
  } else if (taste == kTastePos1) {
    const QString nr = ArtikelSuchDialog();
    // A search left without a choice keeps what the boxes hold.
    if (nr.isEmpty()) return;
    setArtNrText(nr);
    TextMarkieren(*ArtNr->lineEdit());
    Read_Click();
    VorschauTimerNeustart();
  }
}

bool Warteschlangenfenster::ArtNrPruefen() {
  bool fehler = false;
  ZahlPruefen(13, 0, *ArtNr->lineEdit(), false, fehler);
  return !fehler;
}

void Warteschlangenfenster::ArtikelLoeschen_Click() {
  const int i = Position(ArtNrText());
  if (i >= 0) ArtNr->removeItem(i);  // the section stays until the queue is cleared
  const QString naechste = ArtNr->count() > 0 ? ArtNr->itemText(0) : QString();
  setArtNrText(naechste);
  // The boxes show the entry that is left first, or nothing; never the deleted article.
  if (naechste.isEmpty())
    felderLeeren();
  else
    lesen();
  VorschauTimerNeustart();
  if (fensterliste().geladen<FMStart>()) fensterliste().holen<FMStart>().VPNav->Synchronize();
  nachEntfernen();
}

void Warteschlangenfenster::PreisDB_Change() {
  PreisDB->setText(PreisDB->text().replace(u'.', u','));
  fensterliste().holen<Preisinfo>().Preis_Change(*PreisDB, *PreisATS, *PreisEUR);
}

void Warteschlangenfenster::PreisATS_Change() {
  if (Hauptwaehrung() != u"ATS") return;
  const QString gefiltert = ZahlFiltern(PreisATS->text());
  if (gefiltert == u"-") return;
  const std::optional<double> preis = betrag(gefiltert);
  if (preis) grundpreisNachziehen(*preis);
  const std::optional<double> faktor = umrechnungsfaktor();
  if (!preis || !faktor) return;
  QVariant wert = rundenGerade(*preis / *faktor, 2);
  PreisFeldFormatieren(*PreisEUR, wert);
}

void Warteschlangenfenster::PreisEUR_Change() {
  if (Hauptwaehrung() != u"EUR") return;
  const QString gefiltert = ZahlFiltern(PreisEUR->text());
  if (gefiltert.isEmpty() || gefiltert == u"-") return;
  const std::optional<double> preis = betrag(gefiltert);
  if (preis) grundpreisNachziehen(*preis);
  const std::optional<double> faktor = umrechnungsfaktor();
  if (!preis || !faktor) return;
  QVariant wert = rundenGerade(*preis * *faktor, 2);
  PreisFeldFormatieren(*PreisATS, wert);
}

void Warteschlangenfenster::grundpreisNachziehen(double preis) {
  Grundpreis->setText(GrundpreistextZumPreis(Grundpreis->text(), preis));
}

void Warteschlangenfenster::PreisfeldBestaetigen(QLineEdit& f, bool verlassen) {
  if (!PreisPruefen(f)) return;
  const QString gefiltert = ZahlFiltern(f.text());
  if (gefiltert == u"-") return;
  QVariant wert = gefiltert;
  if (const std::optional<double> zahl = betrag(gefiltert)) wert = *zahl;
  PreisFeldFormatieren(f, wert);
  // The focus has gone where the user sent it; taking it back would trap them here.
  TextMarkieren(f, verlassen);
  VorschauTimerNeustart();
}

void Warteschlangenfenster::UeberschriftSetzen(const QString& text) {
  Ueberschrift->setText(text);
  VorschauTimerNeustart();
}

void Warteschlangenfenster::SendenAn(Warteschlangenfenster& ziel, const QString& ueberschrift) {
  const QStringList liste = Liste();
  // Exactly this list: nothing of the target's former list stays behind.
  ziel.ArtNr->clear();
  for (const QString& nr : liste) {
    ziel.ArtNr->addItem(nr);
    if (!nr.isEmpty()) WarteschlangeSchreiben(nr, kUeberschrift, ueberschrift);
  }
  ziel.setArtNrText(ArtNrText());
}

void Warteschlangenfenster::GesendetSchliessen() {
  VorschauTimerNeustart();
  Gesendet = true;
  schliessen();
}

void Warteschlangenfenster::WarteschlangeLeeren() {
  // The lists of the other editors keep their sections, stored ones of editors not open
  // in this run among them.
  QStringList behalten = AndereGespeicherteListen(objectName());
  for (const Warteschlangenfenster* andere : alle())
    if (andere != this) behalten += andere->Liste();
  vovida::WarteschlangeLeeren(behalten);
}

void Warteschlangenfenster::leerenFehlgeschlagen(const std::exception&) {
  kesto::services::messageBox("Fehler biem Löschen in der Registierung", "Fehler",
                              MB_OK | MB_ICONINFORMATION);
}

void Warteschlangenfenster::leeren() {
  if (geleert_) return;
  geleert_ = true;
  try {
    // The list goes first: a list whose sections are gone would print empty signs.
    ListeLoeschen(objectName());
    if (!Gesendet) WarteschlangeLeeren();
  } catch (const std::exception& fehler) {
    leerenFehlgeschlagen(fehler);
  }
}

void Warteschlangenfenster::pb_Abbrechen_Click() {
  leeren();
  schliessen();
}

void Warteschlangenfenster::Form_Unload() {
  // Unloaded: its list no longer keeps sections, though the window goes only later.
  alle().removeAll(this);
  // The end of the program is no choice of the user's: the queue and its stored list
  // stay for the next start.
  if (programmEndet()) return;
  leeren();
  // The sheet no longer shows this list's signs.
  if (fensterliste().geladen<FMStart>()) VorschauTimerNeustart();
}

void Warteschlangenfenster::schliessen() { fensterliste().entladen(objectName().toUtf8().constData()); }

void Warteschlangenfenster::closeEvent(QCloseEvent* ereignis) {
  ereignis->accept();
  Ereignis([this] { schliessen(); });
}

bool Warteschlangenfenster::eventFilter(QObject* objekt, QEvent* ereignis) {
  if (ereignis->type() == QEvent::KeyRelease) {
    const int taste = Tastencode(static_cast<QKeyEvent*>(ereignis)->key());
    if (taste == kTasteEnter) {
      if (objekt == PreisATS || objekt == PreisEUR)
        Ereignis([this, objekt] { PreisfeldBestaetigen(*static_cast<QLineEdit*>(objekt)); });
      else if (objekt == Bez1 || objekt == Bez2 || objekt == Bez3 || objekt == Grundpreis ||
               objekt == Ueberschrift)
        Ereignis([] { VorschauTimerNeustart(); });
    }
  } else if (ereignis->type() == QEvent::FocusOut && (objekt == PreisATS || objekt == PreisEUR)) {
    Ereignis([this, objekt] { PreisfeldBestaetigen(*static_cast<QLineEdit*>(objekt), true); });
  }
  return QWidget::eventFilter(objekt, ereignis);
}

}  // namespace vovida
