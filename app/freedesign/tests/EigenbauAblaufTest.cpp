// Generated sequences of what a person does in the free-design editor, through its windows:
// prices typed (good, refused, negative, zero, empty) with Enter or not taken, extra prices,
// headlines from the German word list typed with Enter or not, words typed into the body in
// the main window and its last word set in another size or bold from the body's toolbar,
// refused and unknown article numbers, another article of the design chosen in the list or
// typed or scanned (listed or new) with edits not taken, a number scanned while a message is
// open, the editor closed and opened again, Datei > Login as each demo user at either branch,
// another size or page of the editor, Aktualisieren, and Druck or Ctrl+P with Abbrechen in the
// article choice and in the print dialog, and both answers to the price question. The model
// is the design's record, a page for each of its articles: after every step the preview shows
// it (each page its article's price and body words, the last one in its size and weight, the
// user who made it), and every Druck either prints exactly it (each article, the headline,
// every price, the body's words, the user) or shows a German message and prints nothing.
#include "frmEigenbauFixture.h"

#include <vovida/windows/AOBStandard.h>
#include "AnmeldenSchritt.h"
#include "GermanText.h"
#include "GermanWords.h"
#include "MeldungOffen.h"
#include "Serverausfall.h"
#include "SignCheck.h"

#include <QScreen>
#include <QTextCursor>

#include <map>

#include <gmock/gmock.h>
#include <rapidcheck.h>
#include <rapidcheck/state.h>

namespace vovida::test {
namespace {

// How the preview begins when the sheet could not be drawn, followed by the message.
constexpr const char* kFehlerseite = "Fehler beim Zeichnen der Vorschau";

// What the design holds of an article the editor does not show.
struct Artikelstand {
  QString preis, zusatz;
  bool zusatzAn = false;
  QStringList koerper;
  std::optional<double> punkte;
  bool fett = false;
};

// What the editor holds as taken, and what is typed into Preis EUR and not yet taken.
struct Satz {
  QString artNr, preis, ueberschrift, zusatz, groesse;
  bool zusatzAn = false;
  std::optional<QString> getippt;
  QStringList koerper;  // words typed at the end of the body
  // The body's last word: its size once one was chosen, and whether it is bold.
  std::optional<double> punkte;
  bool fett = false;
  QString benutzer;  // who is logged in: "Erstellt durch" names them
  // The design's articles, a page each in this order, and what it holds of the others.
  QStringList liste;
  std::map<QString, Artikelstand> andere;

  Artikelstand stand() const { return {preis, zusatz, zusatzAn, koerper, punkte, fett}; }
  // The record as the page of article i shows it.
  Satz seite(qsizetype i) const {
    Satz s = *this;
    if (liste.value(i) == artNr) return s;
    const Artikelstand& a = andere.at(liste.value(i));
    s.artNr = liste.value(i);
    std::tie(s.preis, s.zusatz, s.zusatzAn, s.koerper, s.punkte, s.fett) =
        std::tie(a.preis, a.zusatz, a.zusatzAn, a.koerper, a.punkte, a.fett);
    return s;
  }
};

// The database prices of the articles the steps choose.
QString datenbankpreis(const QString& nr) {
  static const std::map<QString, QString> preise{{QStringLiteral("100001"), QStringLiteral("6,99")},
                                                 {QStringLiteral("100002"), QStringLiteral("18,90")},
                                                 {QStringLiteral("100003"), QStringLiteral("39,90")},
                                                 {QStringLiteral("100004"), QStringLiteral("5,-")}};
  return preise.at(nr);
}

// Another article taken into the editor: the one left keeps what it showed; a listed one
// shows what it kept, a new one its database price with the body and extra price of the one
// left, and is listed last.
void artikelNehmen(Satz& s, const QString& nr) {
  s.andere[s.artNr] = s.stand();
  if (const auto a = s.andere.find(nr); a != s.andere.end()) {
    std::tie(s.preis, s.zusatz, s.zusatzAn, s.koerper, s.punkte, s.fett) =
        std::tie(a->second.preis, a->second.zusatz, a->second.zusatzAn, a->second.koerper, a->second.punkte,
                 a->second.fett);
    s.andere.erase(a);
  } else {
    s.liste << nr;
    s.preis = datenbankpreis(nr);
  }
  s.artNr = nr;
}

class EigenbauAblauf;
using Schritt = rc::state::Command<Satz, EigenbauAblauf>;

std::string ohneLeerraum(const std::string& text) {
  std::string aus;
  for (const char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) aus += c;
  return aus;
}

// The price as its box takes it: written back as a price; nullopt where it is refused.
std::optional<QString> genommen(const QString& getippt) {
  if (!getippt.trimmed().isEmpty() && !istPreis(getippt)) return std::nullopt;
  return EigenbauModell::PreisEingabe(getippt);
}

// The prices a print asks about: nothing or less.
bool fragwuerdig(const QString& preis) { return zahlAusText(ZahlFiltern(preis)).value_or(0) <= 0; }

class EigenbauAblauf : public frmEigenbauTest {
 public:
  // The steps drive the windows through the fixture.
  using frmEigenbauTest::advanceTime;
  using frmEigenbauTest::auswaehlen;
  using frmEigenbauTest::boxes;
  using frmEigenbauTest::boxTexts;
  using frmEigenbauTest::editor;
  using frmEigenbauTest::groesseWaehlen;
  using frmEigenbauTest::koerperTippen;
  using frmEigenbauTest::letztesWortMarkieren;
  using frmEigenbauTest::modalScript;
  using frmEigenbauTest::printer;
  using frmEigenbauTest::start;
  using frmEigenbauTest::werkzeug;
  frmEigenbau& f() { return *editor(); }
  std::size_t meldungen() const { return boxTexts().size(); }
  void anmelden(const DemoUser& b, const char* filiale) { changeUser(b.login, b.password, filiale); }

  // Each sequence starts from the same record: article 100002 at its price, the design's
  // headline, size and body, no extra price; nothing typed and not taken.
  Satz anfang() {
    EigenbauModell& m = eigenbauModell();
    if (!editor()) click(*start().CBDaten);
    RC_ASSERT(editor() != nullptr);
    // Articles taken in an earlier sequence are deleted, as ArtNr löschen deletes them.
    for (const QString& nr : QStringList(m.ArtNr.List)) {
      if (nr == u"100002") continue;
      m.ArtNr.Text = nr;
      m.ArtNrLoeschen_Click();
    }
    m.ArtNr.Text = QStringLiteral("100002");
    m.lesen(m.SpeicherName.Text, m.ArtNr.Text, true);
    m.PreisEUR = QStringLiteral("18,90");
    m.Ueberschrift = QStringLiteral("SEHENSWERTE PREISE");
    m.breite = QStringLiteral("95");
    m.hoehe = QStringLiteral("120");
    m.zusatzZeigen.fill(0);
    m.zusatzEUR.fill(QString());
    m.MasseGenommen();
    m.RTF->setRichText(koerperAnfang_);
    f().Anzeigen();
    click(*start().Aktualisieren);
    Satz s{m.DatenNr,
           m.PreisEUR,
           m.Ueberschrift,
           m.zusatzEUR[0],
           m.breite + u'x' + m.hoehe,
           false,
           {},
           {},
           {},
           false,
           {},
           {},
           {}};
    QTextCursor ende(start().RTF->document());
    ende.movePosition(QTextCursor::End);
    s.fett = ende.charFormat().fontWeight() >= QFont::Bold;
    s.benutzer = kestoapi().PersonalName;
    s.liste = m.ArtNr.List;
    RC_ASSERT(s.artNr == QStringLiteral("100002"));
    RC_ASSERT(s.liste == QStringList{s.artNr});
    return s;
  }
  // The body the design starts with, put back before each sequence.
  void koerperAnfangMerken() { koerperAnfang_ = eigenbauModell().RTF->RichText(); }
  void reiter(int k) {
    activate(f());
    click(*f().TabFeld, f().TabFeld->tabRect(k).center());
  }

  // Whether the text (drawn or printed) shows the record: its article, headline and prices.
  static bool zeigt(const std::string& text, const Satz& s) {
    const std::string t = ohneLeerraum(text);
    auto hat = [&](const QString& teil) {
      return t.find(ohneLeerraum(teil.toStdString())) != std::string::npos;
    };
    if (!hat(QStringLiteral("ArtNr.:") + s.artNr)) return false;
    if (!s.ueberschrift.trimmed().isEmpty() && !hat(s.ueberschrift)) return false;
    if (!s.preis.trimmed().isEmpty() && !hat(s.preis)) return false;
    if (s.zusatzAn && !s.zusatz.trimmed().isEmpty() && !hat(s.zusatz)) return false;
    if (!hat(QStringLiteral("Erstellt durch ") + s.benutzer)) return false;
    // A word at the end of a line may be broken at a syllable.
    std::string ungetrennt;
    for (const char c : t)
      if (c != '-') ungetrennt += c;
    for (const QString& wort : s.koerper)
      if (ungetrennt.find(wort.toStdString()) == std::string::npos) return false;
    return true;
  }

  // Whether the preview shows its sheets, not the message of what does not fit.
  bool gezeichnet() {
    const auto seiten = start().VSPrinter1.pages();
    return !seiten.empty() && !kesto::test::shownText(seiten[0].ops).starts_with(kFehlerseite);
  }

  // After each step: once the countdown has run, the preview shows the record, a page for
  // each article, or the message of what does not fit; the editor is whole on the screen.
  void pruefen(const Satz& s) {
    advanceTime(std::chrono::milliseconds(600));
    const auto seiten = start().VSPrinter1.pages();
    RC_ASSERT(!seiten.empty());
    const bool fehlerseite = kesto::test::shownText(seiten[0].ops).starts_with(kFehlerseite);
    RC_ASSERT(seiten.size() == (fehlerseite ? 1u : static_cast<std::size_t>(s.liste.size())));
    for (std::size_t i = 0; i < seiten.size(); ++i) {
      const std::string gezeigt = kesto::test::shownText(seiten[i].ops);
      const Satz seite = s.seite(static_cast<qsizetype>(i));
      RC_LOG() << "Seite " << i + 1 << ": " << seite.artNr.toStdString() << " | " << seite.preis.toStdString()
               << " | " << seite.ueberschrift.toStdString() << " | " << seite.zusatzAn << " "
               << seite.zusatz.toStdString() << "\nVorschau: " << ohneLeerraum(gezeigt) << "\n";
      RC_ASSERT(fehlerseite || zeigt(gezeigt, seite));
    }
    if (!s.koerper.isEmpty() && !fehlerseite) {
      const std::optional<QTextCharFormat> letztes = wortAufDerSeite(s.koerper.back());
      RC_ASSERT(letztes.has_value());
      if (s.punkte) RC_ASSERT(letztes->fontPointSize() == *s.punkte);
      RC_ASSERT((letztes->fontWeight() >= QFont::Bold) == s.fett);
    }
    RC_ASSERT(f().screen()->availableGeometry().contains(f().frameGeometry()));
  }

 private:
  QString koerperAnfang_;
};

struct PreisTippen : Schritt {
  QString preis = QString::fromStdString(*rc::gen::element<std::string>(
      "12,50", "1.234,50", "7", "0,99", "abc", "12,345", "-5", "0", "", "-0,50"));
  bool enter = *rc::gen::arbitrary<bool>();
  void checkPreconditions(const Satz& s) const override { RC_PRE(!s.getippt); }
  void apply(Satz& s) const override {
    if (!enter)
      s.getippt = preis;
    else if (const auto p = genommen(preis))
      s.preis = *p;
  }
  void run(const Satz& s, EigenbauAblauf& t) const override {
    const std::size_t meldungen = t.boxTexts().size();
    t.reiter(0);
    replaceText(*t.f().PreisEUR, preis);
    if (preis.isEmpty()) pressKey(t.f(), Qt::Key_Delete);
    if (enter) pressKey(t.f(), Qt::Key_Return);
    const Satz danach = nextState(s);
    RC_ASSERT(t.boxTexts().size() == meldungen + (enter && !genommen(preis) ? 1 : 0));
    RC_ASSERT(eigenbauModell().PreisEUR == danach.preis);
    t.pruefen(danach);
  }
  void show(std::ostream& os) const override {
    os << "Preis EUR \"" << preis.toStdString() << "\"" << (enter ? " Enter" : " (not taken)");
  }
};

struct ZusatzpreisTippen : Schritt {
  QString preis = QString::fromStdString(*rc::gen::element<std::string>("4,90", "129,50", "x1", "-2", ""));
  void checkPreconditions(const Satz& s) const override { RC_PRE(!s.getippt); }
  void apply(Satz& s) const override {
    s.zusatzAn = true;
    if (const auto p = genommen(preis)) s.zusatz = *p;
  }
  void run(const Satz& s, EigenbauAblauf& t) const override {
    t.reiter(3);
    if (!t.f().chk_PZ[0]->isChecked()) ankreuzen(t.f().chk_PZ[0]);
    replaceText(*t.f().txt_PZ_EUR[0], preis);
    if (preis.isEmpty()) pressKey(t.f(), Qt::Key_Delete);
    pressKey(t.f(), Qt::Key_Return);
    const Satz danach = nextState(s);
    RC_ASSERT(eigenbauModell().zusatzEUR[0] == danach.zusatz);
    t.pruefen(danach);
  }
  void show(std::ostream& os) const override {
    os << "Zusatzpreis 1 \"" << preis.toStdString() << "\" Enter";
  }
};

// The headline shows what is typed, Enter or not.
struct UeberschriftTippen : Schritt {
  QString text = QString::fromStdString(*kesto::test::germanText(*rc::gen::element<std::size_t>(12, 40)));
  bool enter = *rc::gen::arbitrary<bool>();
  void checkPreconditions(const Satz& s) const override { RC_PRE(!s.getippt); }
  void apply(Satz& s) const override { s.ueberschrift = text; }
  void run(const Satz& s, EigenbauAblauf& t) const override {
    t.reiter(1);
    replaceText(*t.f().Ueberschrift, text);
    if (text.isEmpty()) pressKey(t.f(), Qt::Key_Delete);  // an emptied box, as a person empties it
    if (enter) pressKey(t.f(), Qt::Key_Return);
    t.pruefen(nextState(s));
  }
  void show(std::ostream& os) const override {
    os << "Überschrift \"" << text.toStdString() << "\"" << (enter ? " Enter" : "");
  }
};

// Datei > Login: the design stays as it is, and names who made it.
struct Anmelden : AnmeldenSchritt<Satz, EigenbauAblauf> {
  void checkPreconditions(const Satz& s) const override { RC_PRE(!s.getippt); }
  void run(const Satz& s, EigenbauAblauf& t) const override {
    AnmeldenSchritt::run(s, t);
    t.pruefen(nextState(s));
  }
};

// A word of the German word list typed at the end of the body: it takes the format of the
// word before it.
struct KoerperTippen : Schritt {
  QString wort = QString::fromStdString(
      *rc::gen::suchThat(rc::gen::elementOf(kesto::test::germanWords()), [](const std::string& w) {
        const QString q = QString::fromStdString(w);
        return q.size() >= 3 && q.size() <= 12 &&
               std::all_of(q.begin(), q.end(), [](QChar c) { return c.isLetter(); });
      }));
  void checkPreconditions(const Satz& s) const override { RC_PRE(!s.getippt && s.koerper.size() < 4); }
  void apply(Satz& s) const override { s.koerper << wort; }
  void run(const Satz& s, EigenbauAblauf& t) const override {
    t.koerperTippen(u' ' + wort);
    t.pruefen(nextState(s));
  }
  void show(std::ostream& os) const override { os << "Text \"" << wort.toStdString() << "\""; }
};

// The last word typed selected, and a size chosen for it in the body's toolbar.
struct KoerperGroesse : Schritt {
  double punkte = *rc::gen::element(14.0, 20.0, 28.0);
  void checkPreconditions(const Satz& s) const override { RC_PRE(!s.getippt && !s.koerper.isEmpty()); }
  void apply(Satz& s) const override { s.punkte = punkte; }
  void run(const Satz& s, EigenbauAblauf& t) const override {
    t.letztesWortMarkieren();
    t.groesseWaehlen(QString::number(punkte));
    t.pruefen(nextState(s));
  }
  void show(std::ostream& os) const override { os << "Größe " << punkte << " pt"; }
};

// The last word typed selected, and the toolbar's bold button clicked: bold on or off.
struct KoerperFett : Schritt {
  void checkPreconditions(const Satz& s) const override { RC_PRE(!s.getippt && !s.koerper.isEmpty()); }
  void apply(Satz& s) const override { s.fett = !s.fett; }
  void run(const Satz& s, EigenbauAblauf& t) const override {
    t.letztesWortMarkieren();
    click(t.werkzeug("bold"));
    t.pruefen(nextState(s));
  }
  void show(std::ostream& os) const override { os << "Fett"; }
};

// Numbers the editor refuses or the server does not know: a message, and the record stays.
struct NummerTippen : Schritt {
  QString nr = QString::fromStdString(*rc::gen::element<std::string>("12a4", "1234", "999999", "0100002"));
  void checkPreconditions(const Satz& s) const override { RC_PRE(!s.getippt); }
  void run(const Satz& s, EigenbauAblauf& t) const override {
    const std::size_t meldungen = t.boxTexts().size();
    t.reiter(0);
    replaceText(*t.f().ArtNr->lineEdit(), nr);
    pressKey(t.f(), Qt::Key_Return);
    RC_ASSERT(t.boxTexts().size() == meldungen + 1);
    RC_ASSERT(t.f().ArtNr->currentText() == s.artNr);
    RC_ASSERT(eigenbauModell().DatenNr == s.artNr);
    t.pruefen(s);
  }
  void show(std::ostream& os) const override { os << "ArtNr \"" << nr.toStdString() << "\" Enter"; }
};

struct GroesseWechseln : Schritt {
  std::pair<QString, QString> masse =
      *rc::gen::element(std::pair{QStringLiteral("95"), QStringLiteral("120")},
                        std::pair{QStringLiteral("120"), QStringLiteral("160")},
                        std::pair{QStringLiteral("148"), QStringLiteral("105")});
  void checkPreconditions(const Satz& s) const override { RC_PRE(!s.getippt); }
  void apply(Satz& s) const override { s.groesse = masse.first + u'x' + masse.second; }
  void run(const Satz& s, EigenbauAblauf& t) const override {
    t.reiter(2);
    replaceText(*t.f().B, masse.first);
    pressKey(t.f(), Qt::Key_Return);
    replaceText(*t.f().H, masse.second);
    pressKey(t.f(), Qt::Key_Return);
    const EigenbauModell& m = eigenbauModell();
    RC_ASSERT(m.breite + u'x' + m.hoehe == nextState(s).groesse);
    t.pruefen(nextState(s));
  }
  void show(std::ostream& os) const override {
    os << "Größe " << masse.first.toStdString() << " x " << masse.second.toStdString();
  }
};

struct ReiterWechseln : Schritt {
  int reiter = *rc::gen::inRange(0, 5);
  void checkPreconditions(const Satz& s) const override { RC_PRE(!s.getippt); }
  void run(const Satz& s, EigenbauAblauf& t) const override {
    t.reiter(reiter);
    t.pruefen(s);
  }
  void show(std::ostream& os) const override { os << "Reiter " << reiter; }
};

// Druck or Ctrl+P: what is typed is taken first, as Enter takes it.
struct Drucken : Schritt {
  bool strgP = *rc::gen::arbitrary<bool>();
  bool auswahlOk = *rc::gen::weightedElement<bool>({{3, true}, {1, false}});
  bool dialogOk = *rc::gen::weightedElement<bool>({{3, true}, {1, false}});
  bool ja = *rc::gen::arbitrary<bool>();
  void apply(Satz& s) const override {
    if (s.getippt)
      if (const auto p = genommen(*s.getippt)) s.preis = *p;
    s.getippt.reset();
  }
  void run(const Satz& s, EigenbauAblauf& t) const override {
    const Satz danach = nextState(s);
    const bool verweigert = s.getippt && !genommen(*s.getippt);
    // A sheet that cannot be drawn is named before any question.
    bool fraglich = false;
    for (qsizetype i = 0; i < danach.liste.size(); ++i) {
      const Satz seite = danach.seite(i);
      fraglich = fraglich || fragwuerdig(seite.preis) || (seite.zusatzAn && fragwuerdig(seite.zusatz));
    }
    const bool gefragt = !verweigert && t.gezeichnet() && fraglich;
    const auto pdf =
        std::filesystem::temp_directory_path() / ("vovida-eba-" + std::to_string(::getpid()) + ".pdf");
    std::filesystem::remove(pdf);
    t.start().VSPrinter1.setPrinterName("PDF:" + pdf.string());
    t.printer->printForReal = true;
    t.printer->dialogAnswer = dialogOk;
    t.modalScript.clear();
    t.modalScript.push_back([this](QWidget& fenster) {
      auto& wahl = dynamic_cast<frmEigenbauDruckartikel&>(fenster);
      QTest::mouseClick(auswahlOk ? wahl.OKButton : wahl.CancelButton, Qt::LeftButton);
    });
    if (gefragt) t.boxes->answer(ja ? IDYES : IDNO);
    const std::size_t meldungen = t.boxTexts().size();
    const int dialoge = t.printer->dialogs;
    if (strgP)
      pressKey(t.f(), Qt::Key_P, Qt::ControlModifier);
    else
      click(*t.start().Drucken);
    std::vector<std::string> neu = t.boxTexts();
    neu.erase(neu.begin(), neu.begin() + static_cast<std::ptrdiff_t>(meldungen));
    const std::vector<std::string> seiten = kesto::test::pdfPageTexts(pdf.string(), true);
    std::filesystem::remove(pdf);
    RC_ASSERT(t.boxes->pendingAnswers() == 0u);
    RC_ASSERT(eigenbauModell().PreisEUR == danach.preis);
    // Printed exactly the record, or nothing: as the answers say, or after a message.
    const bool gewollt = !verweigert && (!gefragt || ja) && auswahlOk && dialogOk;
    RC_LOG() << "Meldungen: " << neu.size() << (neu.empty() ? "" : " " + neu.back()) << "\n";
    if (verweigert) RC_ASSERT(neu.size() == 1u);
    if (!seiten.empty()) {
      RC_LOG() << seiten[0] << "\n";
      RC_ASSERT(gewollt);
      RC_ASSERT(seiten.size() == static_cast<std::size_t>(danach.liste.size()));
      for (std::size_t i = 0; i < seiten.size(); ++i)
        RC_ASSERT(EigenbauAblauf::zeigt(seiten[i], danach.seite(static_cast<qsizetype>(i))));
    } else {
      RC_ASSERT(!gewollt || !neu.empty());
    }
    if (!auswahlOk || (gefragt && !ja) || verweigert) RC_ASSERT(t.printer->dialogs == dialoge);
    t.modalScript.clear();
    t.pruefen(danach);
  }
  void show(std::ostream& os) const override {
    os << (strgP ? "Ctrl+P" : "Druck") << ", Auswahl " << (auswahlOk ? "OK" : "Abbrechen") << ", Dialog "
       << (dialogOk ? "OK" : "Abbrechen") << ", Frage " << (ja ? "Ja" : "Nein");
  }
};

// Another article of the design: chosen in the number box's list, or its number typed or
// scanned and Return; a listed one or a new one. A price typed and not taken goes with the
// article left; a refused one is named, and the article stays.
struct ArtikelWaehlen : Schritt {
  QString nr = *rc::gen::element(QStringLiteral("100001"), QStringLiteral("100002"), QStringLiteral("100003"),
                                 QStringLiteral("100004"));
  int weg = *rc::gen::inRange(0, 3);  // the list, typed, scanned
  void checkPreconditions(const Satz& s) const override {
    if (weg == 0) RC_PRE(s.liste.contains(nr));
  }
  void apply(Satz& s) const override {
    if (s.getippt) {
      const auto p = genommen(*s.getippt);
      s.getippt.reset();
      if (!p) return;
      s.preis = *p;
    }
    artikelNehmen(s, nr);
  }
  void run(const Satz& s, EigenbauAblauf& t) const override {
    const std::size_t meldungen = t.boxTexts().size();
    t.reiter(0);
    QLineEdit& feld = *t.f().ArtNr->lineEdit();
    if (weg == 0) {
      EigenbauAblauf::auswaehlen(t.f().ArtNr, nr);
    } else if (weg == 1) {
      replaceText(feld, nr);
      pressKey(t.f(), Qt::Key_Return);
    } else {
      click(feld);
      pressKey(t.f(), Qt::Key_A, Qt::ControlModifier);
      for (const QChar c : nr) QTest::keyClick(t.f().windowHandle(), c.toLatin1());
      QTest::keyClick(t.f().windowHandle(), Qt::Key_Return);
    }
    const Satz danach = nextState(s);
    const bool verweigert = s.getippt && !genommen(*s.getippt);
    RC_ASSERT(t.boxTexts().size() == meldungen + (verweigert ? 1u : 0u));
    RC_ASSERT(eigenbauModell().DatenNr == danach.artNr);
    RC_ASSERT(t.f().ArtNr->currentText() == danach.artNr);
    RC_ASSERT(eigenbauModell().PreisEUR == danach.preis);
    RC_ASSERT(t.f().PreisEUR->text() == danach.preis);
    t.pruefen(danach);
  }
  void show(std::ostream& os) const override {
    static const char* const wege[] = {"Liste", "getippt", "gescannt"};
    os << "Artikel " << nr.toStdString() << " (" << wege[weg] << ")";
  }
};

// An unknown number raises a message; while it is open the scanner sends a number and
// Return, and the person closes the message with Return: the scanned number is taken after
// it, as Return in the number box takes it.
struct ScanWaehrendMeldung : Schritt {
  QString nr =
      *rc::gen::element(QStringLiteral("100001"), QStringLiteral("100002"), QStringLiteral("100004"));
  void checkPreconditions(const Satz& s) const override { RC_PRE(!s.getippt); }
  void apply(Satz& s) const override { artikelNehmen(s, nr); }
  void run(const Satz& s, EigenbauAblauf& t) const override {
    t.reiter(0);
    replaceText(*t.f().ArtNr->lineEdit(), QStringLiteral("999999"));
    scanWaehrendMeldung(nr.toStdString(), [&] { pressKey(t.f(), Qt::Key_Return); });
    const Satz danach = nextState(s);
    RC_ASSERT(t.f().ArtNr->currentText() == danach.artNr);
    RC_ASSERT(eigenbauModell().DatenNr == danach.artNr);
    t.pruefen(danach);
  }
  void show(std::ostream& os) const override {
    os << "Nummer 999999 Enter, Meldung offen, Scan " << nr.toStdString() << " Return, Return";
  }
};

// The editor closed with its close box and opened again from the main window: it shows the
// design as it was, and so does the preview meanwhile.
struct SchliessenOeffnen : Schritt {
  void checkPreconditions(const Satz& s) const override { RC_PRE(!s.getippt); }
  void run(const Satz& s, EigenbauAblauf& t) const override {
    const std::size_t meldungen = t.boxTexts().size();
    activate(t.f());
    t.f().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RC_ASSERT(t.editor() == nullptr);
    t.advanceTime(std::chrono::milliseconds(600));
    click(*t.start().CBDaten);
    RC_ASSERT(t.editor() != nullptr);
    RC_ASSERT(QTest::qWaitForWindowExposed(&t.f()));
    RC_ASSERT(t.boxTexts().size() == meldungen);
    RC_ASSERT(t.f().ArtNr->currentText() == s.artNr);
    RC_ASSERT(t.f().PreisEUR->text() == s.preis);
    RC_ASSERT(t.f().Ueberschrift->text() == s.ueberschrift);
    t.pruefen(s);
  }
  void show(std::ostream& os) const override { os << "Schließen, wieder öffnen"; }
};

struct Aktualisieren : Schritt {
  void checkPreconditions(const Satz& s) const override { RC_PRE(!s.getippt); }
  void run(const Satz& s, EigenbauAblauf& t) const override {
    click(*t.start().Aktualisieren);
    t.pruefen(s);
  }
  void show(std::ostream& os) const override { os << "Aktualisieren"; }
};

// The server fails between two actions and comes back: the editor keeps all it holds.
struct Ausfallschritt : ServerFaellt<Satz, EigenbauAblauf> {
  void checkPreconditions(const Satz& s) const override { RC_PRE(!s.getippt); }
  void run(const Satz& s, EigenbauAblauf& t) const override {
    ServerFaellt::run(s, t);
    t.pruefen(s);
  }
};

TEST_F(EigenbauAblauf, WhatTheEditorHoldsIsWhatThePreviewShowsAndWhatPrints) {
  mitArtikelinfo("Sommer");
  oeffnenMitArtikel("Sommer", QStringLiteral("100002"));
  koerperAnfangMerken();
  rc::detail::TestParams parameter;
  parameter.seed = 5901;
  parameter.maxSuccess = 16;
  parameter.maxSize = 12;
  rc::detail::TestMetadata metadaten;
  metadaten.id = metadaten.description = "free-design sequences";
  const auto ergebnis = rc::detail::checkTestable(
      [this] {
        rc::state::check(
            anfang(), *this,
            rc::state::gen::execOneOfWithArgs<
                PreisTippen, ZusatzpreisTippen, UeberschriftTippen, KoerperTippen, KoerperGroesse,
                KoerperFett, NummerTippen, Anmelden, GroesseWechseln, ReiterWechseln, Drucken, Aktualisieren,
                Ausfallschritt, ArtikelWaehlen, ScanWaehrendMeldung, SchliessenOeffnen>());
      },
      metadaten, parameter);
  rc::detail::printResultMessage(ergebnis, std::cerr);
  EXPECT_TRUE(ergebnis.is<rc::detail::SuccessResult>());
}

// Found by the sequences above (seed 77): a refused extra price, another size, a refused
// number and an emptied headline.
TEST_F(EigenbauAblauf, RefusedExtraPriceOtherSizeRefusedNumberEmptyHeadline) {
  mitArtikelinfo("Sommer");
  oeffnenMitArtikel("Sommer", QStringLiteral("100002"));
  koerperAnfangMerken();
  const Satz s = anfang();
  Satz erwartet = s;
  erwartet.zusatzAn = true;
  erwartet.groesse = QStringLiteral("148x105");
  erwartet.ueberschrift.clear();
  reiter(3);
  ankreuzen(f().chk_PZ[0]);
  replaceText(*f().txt_PZ_EUR[0], QStringLiteral("x1"));
  pressKey(f(), Qt::Key_Return);
  EXPECT_EQ(eigenbauModell().zusatzEUR[0], QString());
  reiter(2);
  for (auto [box, wert] : {std::pair{f().B, "148"}, std::pair{f().H, "105"}}) {
    replaceText(*box, QString::fromLatin1(wert));
    pressKey(f(), Qt::Key_Return);
  }
  reiter(0);
  replaceText(*f().ArtNr->lineEdit(), QStringLiteral("12a4"));
  pressKey(f(), Qt::Key_Return);
  EXPECT_EQ(f().ArtNr->currentText(), u"100002");
  reiter(1);
  replaceText(*f().Ueberschrift, QString());
  pressKey(f(), Qt::Key_Delete);
  pressKey(f(), Qt::Key_Return);
  EXPECT_EQ(eigenbauModell().Ueberschrift, QString());
  advanceTime(std::chrono::milliseconds(600));
  ASSERT_EQ(start().VSPrinter1.pages().size(), 1u);
  const std::string gezeigt = kesto::test::shownText(start().VSPrinter1.pages()[0].ops);
  EXPECT_TRUE(zeigt(gezeigt, erwartet) || gezeigt.starts_with(kFehlerseite)) << gezeigt;
}

// Found by the sequences above (seeds 11 and 12): a headline typed and left without Enter as
// the first edit reaches the preview within its countdown.
TEST_F(EigenbauAblauf, ATextTypedWithoutEnterShowsWithinTheCountdown) {
  mitArtikelinfo("Sommer");
  oeffnenMitArtikel("Sommer", QStringLiteral("100002"));
  koerperAnfangMerken();
  const struct {
    int reiter;
    QLineEdit* frmEigenbau::*feld;
    const char* text;
  } faelle[] = {{1, &frmEigenbau::Ueberschrift, "beugsam"},
                {1, &frmEigenbau::Ueberschrift, "Gartenerde PREMIUM"}};
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.text);
    anfang();
    reiter(fall.reiter);
    replaceText(*(f().*fall.feld), QString::fromUtf8(fall.text));
    advanceTime(std::chrono::milliseconds(600));
    ASSERT_EQ(start().VSPrinter1.pages().size(), 1u);
    const std::string gezeigt = kesto::test::shownText(start().VSPrinter1.pages()[0].ops);
    EXPECT_THAT(ohneLeerraum(gezeigt), ::testing::HasSubstr(ohneLeerraum(fall.text))) << gezeigt;
  }
}

// Datei > Login as each demo user at each branch keeps the design's sheet, which names the
// user: names with umlauts, ß, capitals and long ones.
TEST_F(EigenbauAblauf, AnotherUserLoggedInKeepsTheSheet) {
  mitArtikelinfo("Sommer");
  oeffnenMitArtikel("Sommer", QStringLiteral("100002"));
  koerperAnfangMerken();
  Satz s = anfang();
  for (const char* filiale : {"0", "1"})
    for (const DemoUser& b : kDemoUsers) {
      SCOPED_TRACE(std::string(b.login) + " Filiale " + filiale);
      anmelden(b, filiale);
      s.benutzer = QString::fromUtf8(b.name);
      advanceTime(std::chrono::milliseconds(600));
      const auto seiten = start().VSPrinter1.pages();
      std::string texte;
      for (const auto& seite : seiten) texte += kesto::test::shownText(seite.ops) + "\n----\n";
      ASSERT_EQ(seiten.size(), 1u) << texte << ::testing::PrintToString(boxTexts());
      EXPECT_TRUE(zeigt(texte, s)) << texte;
    }
}

// Found by the sequences above: a number scanned while the message of an unknown one is open
// is taken after it.
TEST_F(EigenbauAblauf, ScanWhileAMessageIsOpen) {
  mitArtikelinfo("Sommer");
  oeffnenMitArtikel("Sommer", QStringLiteral("100002"));
  koerperAnfangMerken();
  Satz s = anfang();
  reiter(0);
  replaceText(*f().ArtNr->lineEdit(), QStringLiteral("999999"));
  scanWaehrendMeldung("100004", [&] { pressKey(f(), Qt::Key_Return); });
  artikelNehmen(s, QStringLiteral("100004"));
  EXPECT_EQ(f().ArtNr->currentText(), u"100004");
  EXPECT_EQ(eigenbauModell().DatenNr, u"100004");
  pruefen(s);
}

// Edits of the article held stay with it when another article of the design is taken, and a
// price typed and not taken goes with its article when the list chooses another: each page
// shows its own, in the preview and in print.
TEST_F(EigenbauAblauf, EditsStayWithTheArticleLeft) {
  mitArtikelinfo("Sommer");
  frmEigenbau& f = oeffnenMitArtikel("Sommer", QStringLiteral("100002"));
  reiter(0);
  replaceText(*f.PreisEUR, QStringLiteral("5,55"));
  pressKey(f, Qt::Key_Return);
  replaceText(*f.ArtNr->lineEdit(), QStringLiteral("100001"));
  pressKey(f, Qt::Key_Return);
  replaceText(*f.PreisEUR, QStringLiteral("3,33"));
  auswaehlen(f.ArtNr, QStringLiteral("100002"));
  EXPECT_EQ(f.PreisEUR->text(), u"5,55");
  advanceTime(std::chrono::milliseconds(600));
  const auto seiten = start().VSPrinter1.pages();
  ASSERT_EQ(seiten.size(), 2u);
  std::vector<QString> zeilen;
  const std::vector<std::string> gedruckt = druckenInPdf(zeilen);
  ASSERT_EQ(gedruckt.size(), 2u);
  for (const auto& [seite, nr, preis] : {std::tuple{0, "100002", "5,55"}, std::tuple{1, "100001", "3,33"}}) {
    const auto i = static_cast<std::size_t>(seite);
    EXPECT_THAT(kesto::test::shownText(seiten[i].ops), ::testing::HasSubstr(nr));
    EXPECT_THAT(kesto::test::shownText(seiten[i].ops), ::testing::HasSubstr(preis));
    EXPECT_THAT(ohneLeerraum(gedruckt[i]), ::testing::HasSubstr(std::string("ArtNr.:") + nr));
    EXPECT_THAT(ohneLeerraum(gedruckt[i]), ::testing::HasSubstr(preis));
  }
  EXPECT_THAT(boxTexts(), ::testing::IsEmpty());
}

// A price that is refused when another article is taken, by the list, a listed number or a
// new one, typed or scanned: its message, and the article held stays in the boxes, the number
// box and the store.
TEST_F(EigenbauAblauf, RefusedPriceKeepsTheArticleHeld) {
  mitArtikelinfo("Sommer");
  frmEigenbau& f = oeffnenMitArtikel("Sommer", QStringLiteral("100002"));
  replaceText(*f.ArtNr->lineEdit(), QStringLiteral("100001"));
  pressKey(f, Qt::Key_Return);
  const EigenbauModell& m = eigenbauModell();
  const QString preis = m.PreisEUR;
  const std::set<QString> gespeichert = designwerte();
  const std::function<void()> wege[] = {[&] { auswaehlen(f.ArtNr, QStringLiteral("100002")); },
                                        [&] {
                                          replaceText(*f.ArtNr->lineEdit(), QStringLiteral("100002"));
                                          pressKey(f, Qt::Key_Return);
                                        },
                                        [&] {
                                          click(*f.ArtNr->lineEdit());
                                          pressKey(f, Qt::Key_A, Qt::ControlModifier);
                                          for (const char c : std::string("100003"))
                                            QTest::keyClick(f.windowHandle(), c);
                                          QTest::keyClick(f.windowHandle(), Qt::Key_Return);
                                        }};
  for (std::size_t weg = 0; weg < std::size(wege); ++weg) {
    SCOPED_TRACE(weg);
    const std::size_t meldungen = boxTexts().size();
    replaceText(*f.PreisEUR, QStringLiteral("abc"));
    wege[weg]();
    ASSERT_EQ(boxTexts().size(), meldungen + 1);
    EXPECT_THAT(boxTexts().back(), ::testing::HasSubstr("abc"));
    EXPECT_EQ(f.ArtNr->currentText(), u"100001");
    EXPECT_EQ(m.DatenNr, u"100001");
    EXPECT_EQ(m.PreisEUR, preis);
    EXPECT_EQ(f.PreisEUR->text(), preis);
    EXPECT_EQ(designwerte(), gespeichert);
  }
}

}  // namespace
}  // namespace vovida::test
