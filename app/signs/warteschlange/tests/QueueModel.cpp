#include "QueueModel.h"

#include "UserInput.h"

#include <vovida/windows/AOBStandard.h>
#include <vovida/windows/FMStart.h>
#include "GermanText.h"
#include <vovida/warteschlange/Hauptpreis.h>
#include "PdfText.h"
#include "QtTestApplication.h"
#include "PrintCheck.h"
#include "SignCheck.h"
#include <vovida/windows/SchildumfeldLesen.h>
#include "Serverausfall.h"
#include <vovida/warteschlange/Warteschlange.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <activex/Renderer.h>
#include <services/qt/QtMessageBox.h>
#include <rapidcheck.h>
#include <rapidcheck/state.h>

#include <iterator>
#include <optional>
#include <ostream>
#include <utility>

namespace vovida::test {
namespace {

using kesto::services::MessageBoxRequest;

// The longest sequence of actions, so that a case keeps to its time.
constexpr int kSchritte = 24;

// The texts of an entry the model follows, the price as its box holds it.
struct Eintrag {
  QString bez1, bez2, bez3, preis;
};

// What the shop employee's actions leave: the queue, the stored entries, and the entry the
// boxes hold (none: felderNr empty). A price typed and not yet checked is pending; the
// next action that leaves its box checks it.
struct Modell {
  const std::map<QString, Eintrag>* server = nullptr;
  QStringList liste;
  std::map<QString, Eintrag> gespeichert;
  QString felderNr;
  Eintrag felder;
  std::optional<std::pair<QString, bool>> offenerPreis;  // text, and whether the box takes it
  bool serverAusgefallen = false;                        // once a sequence: a failure costs seconds

  void preisPruefen() {
    if (offenerPreis && offenerPreis->second) felder.preis = offenerPreis->first;
    offenerPreis.reset();
  }
  void speichern() {
    if (felderNr.isEmpty()) return;
    if (!liste.contains(felderNr)) liste << felderNr;
    gespeichert[felderNr] = felder;
  }
  // Enter on a number the server knows (an EAN already turned into its number): the entry
  // the boxes held is left, and keeps what they show; the entry they hold stays as it is.
  void nehmen(const QString& nr) {
    if (nr == felderNr && liste.contains(nr)) return;
    speichern();
    if (liste.contains(nr)) {
      felder = gespeichert.at(nr);
    } else {
      felder = server->at(nr);
      liste << nr;
      gespeichert[nr] = felder;
    }
    felderNr = nr;
  }
  // What Druck would print: the boxes' entry with a price typed and not yet checked where
  // its box takes it.
  Eintrag inDenFeldern() const {
    Eintrag e = felder;
    if (offenerPreis && offenerPreis->second) e.preis = offenerPreis->first;
    return e;
  }
  std::vector<std::pair<QString, Eintrag>> schilder() const {
    std::vector<std::pair<QString, Eintrag>> s;
    for (const QString& nr : liste) s.emplace_back(nr, nr == felderNr ? inDenFeldern() : gespeichert.at(nr));
    return s;
  }
};

// Answers the question before printing as the command says, everything else with OK.
// With waehrendDerMeldung set, the next box is a real one on the screen, and that runs
// once it shows: the scanner and the person in front of it.
class Meldungen final : public kesto::services::MessageBoxPort {
 public:
  int show(const MessageBoxRequest& r) override {
    gezeigt.push_back(r);
    if (waehrendDerMeldung) {
      kesto::testing::whenModalShows([f = std::exchange(waehrendDerMeldung, {})](QWidget& box) { f(box); });
      const kesto::testing::ModalGuard waechter;
      const int antwort = kesto::services::qt::QtMessageBox().show(r);
      haengengeblieben = haengengeblieben || waechter.fired();
      return antwort;
    }
    if (r.text.find("trotzdem gedruckt") != std::string::npos) return ja ? IDYES : IDNO;
    return IDOK;
  }
  std::vector<MessageBoxRequest> gezeigt;
  bool ja = false;
  std::function<void(QWidget& box)> waehrendDerMeldung;
  bool haengengeblieben = false;
};

struct System {
  Queueantrieb& a;
  Meldungen& meldungen;
  Warteschlangenfenster& e() const { return a.editor(); }
};

using Befehl = rc::state::Command<Modell, System>;

QString q(const std::string& s) { return QString::fromStdString(s); }

void feldTippen(QLineEdit& feld, const QString& text) {
  replaceText(feld, text);
  if (text.isEmpty()) pressKey(feld, Qt::Key_Delete);
}

// A price typed and not yet checked is checked as its box is left (Tab); a refused one is
// named and the box keeps the focus, so that what is typed next would land in it.
void preisfeldVerlassen(const Modell& m, System& s) {
  if (m.offenerPreis) pressKey(s.e(), Qt::Key_Tab);
}

double preiswert(const QString& preis) { return zahlAusText(ZahlFiltern(preis)).value_or(0); }

QString gedruckterPreis(const QString& preis, const Waehrungen& w) {
  Schildtexte t;
  HauptpreisSetzen(t, preis, w);
  return w.WWSHW == u"ATS" ? t.preisATS : t.preisEUR;
}

// The words of a text as a sign must hold them, in order.
std::vector<std::string> woerter(const QString& text) {
  std::vector<std::string> w;
  for (const QString& wort : text.split(u' ', Qt::SkipEmptyParts)) w.push_back(wort.toStdString());
  return w;
}

// A text as the checks compare it: no spaces, no hyphens where a line broke.
QString ohneUmbrueche(const QString& text) {
  QString aus;
  for (const QChar c : text)
    if (!c.isSpace() && c != u'-' && c != QChar(0x00AD)) aus += c;
  return aus;
}

// What of the model's signs a printed or drawn text lacks: the numbers of the signs as the
// queue orders them, every word of their texts, and their prices, each sign's after the one
// before. Empty when it holds them all.
std::vector<std::string> fehlendeSchilder(const std::string& text, const Modell& m, const Waehrungen& w) {
  std::vector<std::string> fehlt;
  QStringList nummern;
  const QRegularExpression artNr(QStringLiteral("ArtNr\\.:\\s*(\\S+)"));
  for (const QRegularExpressionMatch& treffer : artNr.globalMatch(q(text))) nummern << treffer.captured(1);
  if (nummern != m.liste) fehlt.push_back("Nummern " + nummern.join(u' ').toStdString());
  std::vector<std::string> worte;
  for (const auto& [nr, t] : m.schilder())
    for (const QString* feld : {&t.bez1, &t.bez2, &t.bez3})
      for (const std::string& wort : woerter(*feld)) worte.push_back(wort);
  for (std::string& wort : kesto::test::missingTexts(text, worte)) fehlt.push_back(std::move(wort));
  const QString ganz = ohneUmbrueche(q(text));
  qsizetype ab = 0;
  for (const auto& [nr, t] : m.schilder()) {
    const QString preis = ohneUmbrueche(gedruckterPreis(t.preis, w));
    if (preis.isEmpty()) continue;
    const qsizetype stelle = ganz.indexOf(preis, ab);
    if (stelle < 0) {
      fehlt.push_back("Preis " + preis.toStdString() + " von " + nr.toStdString());
      continue;
    }
    ab = stelle + preis.size();
  }
  return fehlt;
}

// The text of the preview's pages once its countdown has run.
std::string vorschautext(const System& s) {
  s.a.countdown();
  std::string text;
  for (const kesto::activex::Page& seite : s.a.start->VSPrinter1.pages())
    if (!seite.ops.empty()) text += kesto::test::shownText(seite.ops) + "\n";
  return text;
}

// How the preview begins when a text does not fit: the message takes the sheet's place.
constexpr const char* kVorschaufehler = "Fehler beim Zeichnen der Vorschau";

// The record the editor draws from matches the model, and so do the boxes and, once its
// countdown has run, the preview.
void vergleichen(const Modell& m, const System& s) {
  Warteschlangenfenster& e = s.e();
  const Waehrungen w = SchildumfeldLesen().waehrungen;
  const std::vector<Schildtexte> record = e.Schilder(w);
  const auto erwartet = m.schilder();
  RC_ASSERT(e.Liste() == m.liste);
  RC_ASSERT(e.FelderNr() == m.felderNr);
  if (!m.offenerPreis) RC_ASSERT(e.ArtNrText() == m.felderNr);
  RC_ASSERT(record.size() == erwartet.size());
  for (std::size_t i = 0; i < record.size(); ++i) {
    const auto& [nr, t] = erwartet[i];
    RC_ASSERT(record[i].artNr == nr);
    RC_ASSERT(record[i].bez1 == t.bez1);
    RC_ASSERT(record[i].bez2 == t.bez2);
    RC_ASSERT(record[i].bez3 == t.bez3);
    const QString preis = w.WWSHW == u"ATS" ? record[i].preisATS : record[i].preisEUR;
    RC_ASSERT(preis == gedruckterPreis(t.preis, w));
  }
  const std::string vorschau = vorschautext(s);
  RC_LOG() << "Vorschau:\n" << vorschau << "\n";
  if (!vorschau.starts_with(kVorschaufehler))
    RC_ASSERT(fehlendeSchilder(vorschau, m, w) == std::vector<std::string>{});
  if (m.felderNr.isEmpty()) return;
  RC_ASSERT(e.Bez1->text() == m.felder.bez1);
  RC_ASSERT(e.Bez2->text() == m.felder.bez2);
  RC_ASSERT(e.Bez3->text() == m.felder.bez3);
}

// After a step: the model moved on by the step's own apply against what the system shows.
void nachSchrittVergleichen(const Befehl& befehl, const Modell& m, const System& s) {
  Modell nach = m;
  befehl.apply(nach);
  vergleichen(nach, s);
}

// Numbers as they are typed or scanned: known ones, an EAN, unknown and refused ones.
struct Nummernart {
  std::string text;
  std::string nr;  // the article it stands for; "" when refused or unknown
};
rc::Gen<Nummernart> nummer(const Modell& m) {
  std::vector<Nummernart> arten{{"100001", "100001"}, {"100002", "100002"}, {"100005", "100005"},
                                {"100021", "100021"}, {"100050", "100050"}, {"2010000300005", "100003"},
                                {"100099", ""},       {"1234567", ""},      {"10a001", ""}};
  for (const QString& nr : m.liste) arten.push_back({nr.toStdString(), nr.toStdString()});
  return rc::gen::elementOf(arten);
}

struct Nummern : Befehl {
  std::vector<Nummernart> folge;
  explicit Nummern(const Modell& m)
      : folge(*rc::gen::container<std::vector<Nummernart>>(*rc::gen::inRange(1, 4), nummer(m))) {}
  void apply(Modell& m) const override {
    m.preisPruefen();
    for (const Nummernart& n : folge)
      if (!n.nr.empty()) m.nehmen(q(n.nr));
  }
  void run(const Modell& m, System& s) const override {
    preisfeldVerlassen(m, s);
    Warteschlangenfenster& e = s.e();
    // The first typed over the box, the others as a scanner sends them: digits and Enter.
    replaceText(*e.ArtNr->lineEdit(), q(folge.front().text));
    pressKey(e, Qt::Key_Return);
    for (std::size_t i = 1; i < folge.size(); ++i) {
      typeText(e, q(folge[i].text));
      pressKey(e, Qt::Key_Return);
    }
    nachSchrittVergleichen(*this, m, s);
  }
  void show(std::ostream& os) const override {
    os << "Nummern";
    for (const Nummernart& n : folge) os << " " << n.text << "⏎";
  }
};

struct Text : Befehl {
  int feld = *rc::gen::inRange(1, 4);
  std::string text = *rc::gen::oneOf(kesto::test::germanText(30), kesto::test::germanText(80));
  void apply(Modell& m) const override {
    m.preisPruefen();
    (feld == 1 ? m.felder.bez1 : feld == 2 ? m.felder.bez2 : m.felder.bez3) = q(text);
  }
  void run(const Modell& m, System& s) const override {
    preisfeldVerlassen(m, s);
    Warteschlangenfenster& e = s.e();
    feldTippen(*(feld == 1 ? e.Bez1 : feld == 2 ? e.Bez2 : e.Bez3), q(text));
    nachSchrittVergleichen(*this, m, s);
  }
  void show(std::ostream& os) const override { os << "Bez" << feld << " = \"" << text << "\""; }
};

struct Preis : Befehl {
  // Good ones, nothing or less, and refused ones, with whether the box takes them.
  std::pair<std::string, bool> preis =
      *rc::gen::elementOf(std::vector<std::pair<std::string, bool>>{{"12,50", true},
                                                                    {"1.234,50", true},
                                                                    {"7", true},
                                                                    {"-5", true},
                                                                    {"0", true},
                                                                    {"", true},
                                                                    {"12,345", false},
                                                                    {"abc", false},
                                                                    {"123456789", false}});
  bool uebernehmen = *rc::gen::arbitrary<bool>();
  void checkPreconditions(const Modell& m) const override {
    // Übernehmen with no entry in the boxes lists an empty one in some editors: not modelled.
    if (uebernehmen) RC_PRE(!m.felderNr.isEmpty());
  }
  void apply(Modell& m) const override {
    m.preisPruefen();
    m.offenerPreis = std::pair{q(preis.first), preis.second};
    if (!uebernehmen) return;
    m.preisPruefen();
    m.speichern();
  }
  void run(const Modell& m, System& s) const override {
    preisfeldVerlassen(m, s);
    Warteschlangenfenster& e = s.e();
    feldTippen(e.Hauptpreisfeld(), q(preis.first));
    if (uebernehmen) click(*e.Uebernehmen);
    nachSchrittVergleichen(*this, m, s);
  }
  void show(std::ostream& os) const override {
    os << "Preis \"" << preis.first << "\"" << (uebernehmen ? " Übernehmen" : " nicht übernommen");
  }
};

struct Uebernehmen : Befehl {
  void checkPreconditions(const Modell& m) const override { RC_PRE(!m.felderNr.isEmpty()); }
  void apply(Modell& m) const override {
    m.preisPruefen();
    m.speichern();
  }
  void run(const Modell& m, System& s) const override {
    preisfeldVerlassen(m, s);
    click(*s.e().Uebernehmen);
    nachSchrittVergleichen(*this, m, s);
  }
  void show(std::ostream& os) const override { os << "Übernehmen"; }
};

struct Loeschen : Befehl {
  void apply(Modell& m) const override {
    m.preisPruefen();
    m.liste.removeOne(m.felderNr);
    m.felderNr = m.liste.value(0);
    m.felder = m.felderNr.isEmpty() ? Eintrag{} : m.gespeichert.at(m.felderNr);
  }
  void run(const Modell& m, System& s) const override {
    preisfeldVerlassen(m, s);
    click(*s.e().ArtikelLoeschen);
    nachSchrittVergleichen(*this, m, s);
  }
  void show(std::ostream& os) const override { os << "Del"; }
};

struct Unterart : Befehl {
  int wahl = *rc::gen::inRange(0, 4);
  void apply(Modell& m) const override { m.preisPruefen(); }
  void run(const Modell& m, System& s) const override {
    preisfeldVerlassen(m, s);
    if (s.a.unterarten.isEmpty()) return;
    const QString code = s.a.unterarten[wahl % s.a.unterarten.size()];
    activate(*s.a.start);
    QRadioButton* option = s.a.start->Option(code);
    click(*option, QPoint(5, option->height() / 2));
    nachSchrittVergleichen(*this, m, s);
  }
  void show(std::ostream& os) const override { os << "Schildart wechseln " << wahl; }
};

struct SuchenAbbrechen : Befehl {
  void apply(Modell& m) const override { m.preisPruefen(); }
  void run(const Modell& m, System& s) const override {
    preisfeldVerlassen(m, s);
    click(*s.e().Suchen);
    nachSchrittVergleichen(*this, m, s);
  }
  void show(std::ostream& os) const override { os << "Suchen, Abbrechen"; }
};

// Chooses a queued entry other than the boxes' from the Art.-Nr. list, edits in the boxes
// not taken over: they stay with the entry left.
struct Waehlen : Befehl {
  QString nr;
  explicit Waehlen(const Modell& m) {
    QStringList andere = m.liste;
    andere.removeAll(m.felderNr);
    if (!andere.isEmpty()) nr = *rc::gen::elementOf(std::vector<QString>(andere.begin(), andere.end()));
  }
  void checkPreconditions(const Modell& m) const override {
    RC_PRE(!nr.isEmpty() && m.liste.contains(nr) && nr != m.felderNr);
  }
  void apply(Modell& m) const override {
    m.preisPruefen();
    m.nehmen(nr);
  }
  void run(const Modell& m, System& s) const override {
    preisfeldVerlassen(m, s);
    chooseItem(*s.e().ArtNr, nr);
    nachSchrittVergleichen(*this, m, s);
  }
  void show(std::ostream& os) const override { os << "Aus der Liste " << nr.toStdString(); }
};

// The server fails between two actions (stopped, or killed and started again) and is back:
// the queue and every box stay, and the next action's preview is whole again.
struct Ausfallschritt : ServerFaellt<Modell, System> {
  void checkPreconditions(const Modell& m) const override { RC_PRE(!m.serverAusgefallen); }
  void apply(Modell& m) const override {
    m.preisPruefen();
    m.serverAusgefallen = true;
  }
  void run(const Modell& m, System& s) const override {
    preisfeldVerlassen(m, s);
    ServerFaellt::run(m, s);
    nachSchrittVergleichen(*this, m, s);
  }
};

// Datei > Login as a demo user at a branch: the queue and the boxes stay, and the preview
// names the new user on its signs.
struct Anmelden : Befehl {
  std::size_t benutzer = *rc::gen::inRange<std::size_t>(0, std::size(kDemoUsers));
  bool filiale1 = *rc::gen::arbitrary<bool>();
  void apply(Modell& m) const override { m.preisPruefen(); }
  void run(const Modell& m, System& s) const override {
    preisfeldVerlassen(m, s);
    if (!s.a.anmelden) return;
    const DemoUser& b = kDemoUsers[benutzer];
    const std::size_t meldungen = s.meldungen.gezeigt.size();
    s.a.anmelden(b, filiale1 ? "1" : "0");
    nachSchrittVergleichen(*this, m, s);
    const std::string vorschau = vorschautext(s);
    bool passt = true;
    for (std::size_t i = meldungen; i < s.meldungen.gezeigt.size(); ++i)
      passt = passt && s.meldungen.gezeigt[i].text.find("passt") == std::string::npos;
    if (!passt || m.liste.isEmpty()) return;
    RC_ASSERT(vorschau.find(std::string("Erstellt durch ") + b.name) != std::string::npos);
  }
  void show(std::ostream& os) const override {
    os << "Datei > Login " << kDemoUsers[benutzer].login << " Filiale " << (filiale1 ? 1 : 0);
  }
};

// An unknown number raises a real message box; while it is open the scanner sends more
// numbers, each with Return, and the person then closes the box with Return. Every scanned
// number arrives after the box, in order.
struct ScanWaehrendMeldung : Nummern {
  using Nummern::Nummern;
  void run(const Modell& m, System& s) const override {
    preisfeldVerlassen(m, s);
    Warteschlangenfenster& e = s.e();
    bool offen = false;
    s.meldungen.waehrendDerMeldung = [this, &offen](QWidget& box) {
      for (const Nummernart& n : folge) {
        for (const char c : n.text) QTest::keyClick(box.windowHandle(), c);
        QTest::keyClick(box.windowHandle(), Qt::Key_Return);
      }
      offen = QApplication::activeModalWidget() == &box;
      QTest::keyClick(box.windowHandle(), Qt::Key_Return);
    };
    replaceText(*e.ArtNr->lineEdit(), QStringLiteral("100099"));
    pressKey(e, Qt::Key_Return);
    s.meldungen.waehrendDerMeldung = {};
    RC_ASSERT(!s.meldungen.haengengeblieben);
    RC_ASSERT(offen);
    // The kept keys arrive once the editor is active again (a minute at most).
    RC_ASSERT(QTest::qWaitFor([] { return !kesto::services::qt::keysKeptForAfterBoxes(); }, 60000));
    nachSchrittVergleichen(*this, m, s);
  }
  void show(std::ostream& os) const override {
    os << "Meldung offen, Scan";
    for (const Nummernart& n : folge) os << " " << n.text << "⏎";
    os << ", Return";
  }
};

// The editor closed (its Abbrechen or the close box), which empties the queue, and opened
// again: empty, and so is the preview.
struct SchliessenOeffnen : Befehl {
  bool abbrechen = *rc::gen::arbitrary<bool>();
  void apply(Modell& m) const override {
    Modell leer;
    leer.server = m.server;
    leer.serverAusgefallen = m.serverAusgefallen;
    m = leer;
  }
  void run(const Modell& m, System& s) const override {
    preisfeldVerlassen(m, s);
    if (abbrechen)
      click(*s.e().pb_Abbrechen);
    else
      s.e().close();
    RC_ASSERT(vorschautext(s).empty());
    nachSchrittVergleichen(*this, m, s);
  }
  void show(std::ostream& os) const override {
    os << (abbrechen ? "Abbrechen" : "Schließfeld") << ", Editor wieder geöffnet";
  }
};

struct Drucken : Befehl {
  bool strgP = *rc::gen::arbitrary<bool>();
  bool ja = *rc::gen::arbitrary<bool>();
  bool dialog = *rc::gen::weightedElement<bool>({{4, true}, {1, false}});
  std::optional<Nummernart> getippt;  // typed over the number box and not confirmed
  explicit Drucken(const Modell& m) {
    if (*rc::gen::weightedElement<bool>({{3, false}, {1, true}})) getippt = *nummer(m);
  }

  // Whether the entries print (else the print stops, having said why): the refusals of the
  // model before, the rest of the model after the print took what was typed.
  bool gedruckt(const Modell& vorher, const Modell& nach) const {
    if (vorher.offenerPreis && !vorher.offenerPreis->second && strgP && !getippt) return false;
    if (getippt && getippt->nr.empty() && q(getippt->text) != vorher.felderNr) return false;
    if (nach.liste.isEmpty() && nach.felderNr.isEmpty()) return false;
    bool frage = false;
    for (const auto& [nr, t] : nach.schilder()) frage = frage || preiswert(t.preis) <= 0;
    if (frage && !ja) return false;
    return dialog;
  }
  void apply(Modell& m) const override {
    // Ctrl+P in a refused price's box: the print ends there.
    if (m.offenerPreis && !m.offenerPreis->second && strgP && !getippt) {
      m.offenerPreis.reset();
      return;
    }
    m.preisPruefen();
    // The number the box already held is no new entry: the boxes stay as they are.
    if (getippt && q(getippt->text) != m.felderNr) {
      if (getippt->nr.empty()) return;
      m.nehmen(q(getippt->nr));
    }
    m.speichern();
  }
  void run(const Modell& m, System& s) const override {
    Warteschlangenfenster& e = s.e();
    if (getippt) {
      preisfeldVerlassen(m, s);
      replaceText(*e.ArtNr->lineEdit(), q(getippt->text));
    }
    s.meldungen.ja = ja;
    s.a.printer->dialogAnswer = dialog;
    const std::size_t vorher = s.a.printer->printed.size();
    const std::size_t meldungenVorher = s.meldungen.gezeigt.size();
    if (strgP) {
      activate(e);
      pressKey(e, Qt::Key_P, Qt::ControlModifier);
    } else {
      activate(*s.a.start);
      click(*s.a.start->Drucken);
    }
    Modell nach = m;
    apply(nach);
    const std::vector<kesto::activex::Page> seiten(
        s.a.printer->printed.begin() + static_cast<std::ptrdiff_t>(vorher), s.a.printer->printed.end());
    bool passt = true;
    for (std::size_t i = meldungenVorher; i < s.meldungen.gezeigt.size(); ++i)
      passt = passt && s.meldungen.gezeigt[i].text.find("passt") == std::string::npos;
    if (!passt) {
      // A text too long for the sign, named in German: nothing printed.
      RC_ASSERT(seiten.empty());
    } else if (!gedruckt(m, nach)) {
      RC_ASSERT(seiten.empty());
      if (dialog) RC_ASSERT(s.meldungen.gezeigt.size() > meldungenVorher);
    } else {
      RC_ASSERT(!seiten.empty());
      pdfPruefen(nach, seiten);
    }
    vergleichen(nach, s);
  }
  // The PDF read back has the pages printed, none empty, and holds exactly the model's
  // signs, in order: their numbers, every word and their prices.
  static void pdfPruefen(const Modell& m, const std::vector<kesto::activex::Page>& seiten) {
    QTemporaryDir ordner;
    const std::string datei = ordner.filePath(QStringLiteral("druck.pdf")).toStdString();
    kesto::activex::exportPdf(seiten, datei);
    const std::vector<std::string> gelesen = kesto::test::pdfPageTexts(datei, true);
    RC_ASSERT(gelesen.size() == seiten.size());
    std::string text;
    for (const std::string& seite : gelesen) {
      RC_ASSERT(seite.find("ArtNr.:") != std::string::npos);
      text += seite + "\n";
    }
    RC_LOG() << "PDF:\n" << text << "\n";
    RC_ASSERT(fehlendeSchilder(text, m, SchildumfeldLesen().waehrungen) == std::vector<std::string>{});
  }
  void show(std::ostream& os) const override {
    if (getippt) os << "Nummer " << getippt->text << " ohne Enter, ";
    os << (strgP ? "Strg+P" : "Druck") << (ja ? ", Frage: Ja" : ", Frage: Nein")
       << (dialog ? "" : ", Druckdialog: Abbrechen");
  }
};

}  // namespace

bool QueueModellPruefen(Queueantrieb& a, int sequenzen) {
  // The server's articles as the editor reads them.
  std::map<QString, Eintrag> server;
  for (const char* nr : {"100001", "100002", "100003", "100005", "100021", "100050"}) {
    Warteschlangenfenster& e = a.editor();
    e.setArtNrText(QString::fromLatin1(nr));
    e.Read_Click();
    server[QString::fromLatin1(nr)] = {e.Bez1->text(), e.Bez2->text(), e.Bez3->text(),
                                       GuterWert(e.Hauptpreisfeld())};
  }
  a.schliessen();
  auto meldungen = std::make_shared<Meldungen>();
  kesto::services::setMessageBoxPort(meldungen);
  const auto zurueck = qScopeGuard([&] { kesto::services::setMessageBoxPort(a.boxes); });
  // RapidCheck's fixed seed and its bounded count of cases (RC_PARAMS) hold; each case runs
  // a share of the sequences, each from a fresh editor.
  return rc::check([&] {
    for (int i = 0; i < sequenzen; ++i) {
      a.schliessen();
      a.editor();
      Modell m;
      m.server = &server;
      System s{a, *meldungen};
      const auto befehle = *rc::gen::resize(
          kSchritte,
          rc::state::gen::commands(
              m,
              rc::state::gen::execOneOfWithArgs<Nummern, Text, Preis, Uebernehmen, Loeschen, Unterart,
                                                SuchenAbbrechen, Drucken, Waehlen, Anmelden,
                                                ScanWaehrendMeldung, SchliessenOeffnen, Ausfallschritt>()));
      rc::state::runAll(befehle, m, s);
    }
  });
}

}  // namespace vovida::test
