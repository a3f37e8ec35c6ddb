// Generated sequences of what a person does in the badge editor, checked against a model of
// what its boxes show: any department's names loaded (another person's, with ticks and names
// changed before), rows ticked and unticked, a name changed in the confirmation dialog
// (German texts of any length) or left with Abbrechen, the count and the badge size typed
// (good or refused), a size typed while the message about a refused one is open, the editor
// closed by its close box and shown again, Datei > Login as each demo user at either branch,
// the server stopped or killed between two actions, Druck and Ctrl+P. After every step the
// preview, once its countdown has run, shows each ticked name as often as the count says and
// nothing else; after every Druck the PDF, read back, holds them on as many pages, or a German
// message was shown and no PDF came.
#include "BadgeFixture.h"
#include "UserInput.h"

#include "ActionSequences.h"
#include "AnmeldenSchritt.h"
#include "GermanText.h"
#include "PdfText.h"
#include "PrintCheck.h"
#include "SignCheck.h"

#include "MeldungOffen.h"
#include <vovida/personalschild_layout/Personalschild.h>
#include "Serverausfall.h"
#include <vovida/personalschild/frmNamenbestaetigung.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gmock/gmock.h>
#include <rapidcheck.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include <activex/ColumnList.h>
#include <registry/Settings.h>

namespace vovida::test {
namespace badgemodell {

struct Modell {
  QStringList namen;      // the list's rows
  QList<bool> markiert;   // ticked rows
  int anzahl = 1;         // badges a name
  QString breite, hoehe;  // the size taken

  // The badges of a run: each ticked name as often as the count says, in the list's order.
  std::vector<std::string> schilder() const {
    std::vector<std::string> folge;
    for (int i = 0; i < markiert.size(); ++i)
      if (markiert[i])
        for (int k = 0; k < anzahl; ++k) folge.push_back(namen[i].toStdString());
    return folge;
  }
  // The names a message about a text too long may name.
  std::vector<std::pair<std::string, std::string>> namensfelder() const {
    std::vector<std::pair<std::string, std::string>> felder;
    for (int i = 0; i < markiert.size(); ++i)
      if (markiert[i]) felder.emplace_back("Name", namen[i].toStdString());
    return felder;
  }
};

// The sheets a run of badges fills: sixteen badges a sheet, one sheet at least.
std::size_t blaetter(std::size_t schilder) {
  constexpr std::size_t jeBlatt = kSchilderJeZeile * kZeilenJeBlatt;
  return std::max<std::size_t>(1, (schilder + jeBlatt - 1) / jeBlatt);
}

class PersonalschildModell;

struct Editor {
  PersonalschildModell* test = nullptr;
  std::filesystem::path pdf;
  std::function<void(const DemoUser&, const char*)> anmelden;  // Datei > Login
  std::size_t meldungen() const;
};

using Befehl = rc::state::Command<Modell, Editor>;

class PersonalschildModell : public BadgeTest {
 public:
  std::size_t meldungen() const { return boxes->shown().size(); }
  using BadgeTest::editor;
  using BadgeTest::loadNames;
  using BadgeTest::names;
  using BadgeTest::tickRow;
  // The preview once its countdown has run, with nothing forced: each ticked name as often
  // as the count says, in order, one frame each, on as many sheets; or, for a name too long
  // for its badge, the preview's own message naming it (no box: the countdown asks nothing).
  // What differs, "" when nothing does.
  std::string vorschauFehler(const Modell& m) {
    const std::size_t n = meldungen();
    advanceTime(std::chrono::milliseconds(500));
    if (meldungen() != n) return "Meldung: " + boxTexts().back();
    const auto& seiten = start().VSPrinter1.pages();
    std::string text;
    std::size_t rahmen = 0;
    for (const auto& seite : seiten) {
      text += kesto::test::shownText(seite.ops) + "\n";
      rahmen += kesto::test::opsOf<kesto::activex::PolygonOp>(seite.ops).size();
    }
    if (text.starts_with("Fehler beim Zeichnen der Vorschau"))
      return kesto::test::namesFieldWithText(text, m.namensfelder()) ? "" : text;
    const std::vector<std::string> folge = m.schilder();
    std::string fehler;
    if (rahmen != folge.size())
      fehler += std::to_string(rahmen) + " Schilder statt " + std::to_string(folge.size()) + "\n";
    if (seiten.size() != blaetter(folge.size())) fehler += std::to_string(seiten.size()) + " Seiten\n";
    for (const std::string& fehlt : kesto::test::missingTexts(text, folge))
      fehler += "fehlt: " + fehlt + "\n";
    return fehler.empty() ? "" : fehler + "Vorschau:\n" + text;
  }
  // Chooses the department of the item (0: all) and clicks "Daten Laden".
  void abteilungLaden(int item) {
    frmPersonalschild& f = editor();
    activate(f);
    f.Abteilung->setCurrentIndex(item);
    test::click(*f.Personalberechnung);
  }
  using WindowTest::boxTexts;
  FMStart& hauptfenster() { return start(); }
  RecordingPrinter& drucker() { return *printer; }
  std::vector<std::function<void(QWidget&)>>& dialoge() { return modalScript; }

 protected:
  void SetUp() override {
    BadgeTest::SetUp();
    pdf = std::filesystem::temp_directory_path() / ("vovida-badge-" + std::to_string(::getpid()) + ".pdf");
    kesto::registry::SaveSetting("Vovida", "Drucker", "PRTPERSON", "PDF:" + pdf.string());
    start().VSPrinter1.setPrinterName("PDF:" + pdf.string());
    printer->printForReal = true;
  }
  void TearDown() override {
    std::filesystem::remove(pdf);
    BadgeTest::TearDown();
  }

 public:
  std::filesystem::path pdf;
};

std::size_t Editor::meldungen() const { return test->meldungen(); }

// Each item of the department list (the first: all departments) with its names, as the
// server sends them.
std::vector<QStringList>& abteilungsNamen() {
  static std::vector<QStringList> namen;
  return namen;
}

// A department chosen and its names loaded: the list shows them, none ticked; what was ticked
// or renamed before belonged to the list left.
struct Laden : Befehl {
  int abteilung = *rc::gen::inRange(0, 8);
  void checkPreconditions(const Modell&) const override {
    RC_PRE(static_cast<std::size_t>(abteilung) < abteilungsNamen().size());
  }
  void apply(Modell& m) const override {
    m.namen = abteilungsNamen()[static_cast<std::size_t>(abteilung)];
    m.markiert = QList<bool>(m.namen.size(), false);
  }
  void run(const Modell&, Editor& e) const override {
    const std::size_t n = e.meldungen();
    e.test->abteilungLaden(abteilung);
    RC_ASSERT(e.meldungen() == n);
  }
  void show(std::ostream& os) const override {
    os << "Daten Laden, Eintrag " << abteilung << " der Abteilungen";
  }
};

// The close box hides the editor as it is; shown again, it holds what it held.
struct Schliessfeld : Befehl {
  void apply(Modell&) const override {}
  void run(const Modell&, Editor& e) const override {
    frmPersonalschild& f = e.test->editor();
    activate(f);
    f.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RC_ASSERT(!f.isVisible());
    activate(e.test->editor());
  }
  void show(std::ostream& os) const override { os << "Schließfeld, wieder zeigen"; }
};

using Anmelden = AnmeldenSchritt<Modell, Editor>;

struct Ankreuzen : Befehl {
  int zeile = *rc::gen::inRange(0, 2);
  void checkPreconditions(const Modell& m) const override { RC_PRE(zeile < m.markiert.size()); }
  void apply(Modell& m) const override { m.markiert[zeile] = !m.markiert[zeile]; }
  void run(const Modell&, Editor& e) const override { e.test->tickRow(zeile); }
  void show(std::ostream& os) const override { os << "Zeile " << zeile << " ankreuzen"; }
};

// The confirmation dialog of every ticked row: a new name typed and Return, or Abbrechen.
struct NamenBestaetigen : Befehl {
  QString text = QString::fromStdString(*kesto::test::germanText(*rc::gen::element(10, 30, 90)));
  bool abbrechen = *rc::gen::arbitrary<bool>();
  void checkPreconditions(const Modell& m) const override { RC_PRE(m.markiert.contains(true)); }
  void apply(Modell& m) const override {
    if (abbrechen) return;
    for (int i = 0; i < m.markiert.size(); ++i)
      if (m.markiert[i]) m.namen[i] = text;
  }
  void run(const Modell& m, Editor& e) const override {
    for (int i = 0; i < m.markiert.size(); ++i)
      if (m.markiert[i])
        e.test->dialoge().push_back([this](QWidget& fenster) {
          auto& d = dynamic_cast<frmNamenbestaetigung&>(fenster);
          activate(d);
          if (abbrechen) {
            test::click(*d.CancelButton);
          } else {
            replaceText(*d.Namen, text);
            if (text.isEmpty()) pressKey(d, Qt::Key_Delete);  // typing nothing keeps the selection
            pressKey(d, Qt::Key_Return);
          }
          d.hide();
        });
    // A double-click on a row: the list's edit event.
    kesto::activex::ColumnList& liste = *e.test->editor().Namen;
    activate(e.test->editor());
    const QRect r = liste.visualItemRect(liste.topLevelItem(0));
    const QPoint stelle = r.center() + QPoint(r.width() / 4, 0);
    QTest::mouseClick(liste.viewport(), Qt::LeftButton, {}, stelle);
    QTest::mouseDClick(liste.viewport(), Qt::LeftButton, {}, stelle);
    RC_ASSERT(e.test->dialoge().empty());
  }
  void show(std::ostream& os) const override {
    os << "Namen " << (abbrechen ? "Abbrechen" : "\"" + text.toStdString() + "\" Return");
  }
};

struct AnzahlTippen : Befehl {
  int anzahl = *rc::gen::inRange(1, 4);
  void apply(Modell& m) const override { m.anzahl = anzahl; }
  void run(const Modell&, Editor& e) const override {
    const std::size_t n = e.test->meldungen();
    activate(e.test->editor());
    replaceText(*e.test->editor().Etikettenanzahl, QString::number(anzahl));
    RC_ASSERT(e.test->meldungen() == n);
  }
  void show(std::ostream& os) const override { os << "Anzahl " << anzahl; }
};

// A width the sheet holds (10 to 97,4 mm) or one it does not, with Enter.
struct BreiteTippen : Befehl {
  QString text = *rc::gen::element(QStringLiteral("60"), QStringLiteral("85"), QStringLiteral("150"),
                                   QStringLiteral("5"));
  bool passt() const { return text == u"60" || text == u"85"; }
  void apply(Modell& m) const override {
    if (passt()) m.breite = text;
  }
  void run(const Modell&, Editor& e) const override {
    const std::size_t n = e.test->meldungen();
    activate(e.test->editor());
    replaceText(*e.test->editor().B, text);
    pressKey(e.test->editor(), Qt::Key_Return);
    RC_ASSERT(e.test->meldungen() == n + (passt() ? 0 : 1));
    if (passt()) RC_ASSERT(e.test->editor().Breite() == text);
  }
  void show(std::ostream& os) const override { os << "Breite " << text.toStdString() << " Enter"; }
};

// A width the sheet cannot hold, with Enter, raises its message; while the message is open
// a width it holds and Return are typed as a scanner sends them, and the person closes the
// message with Return: the width typed is taken after the message, none of it is lost.
struct BreiteWaehrendMeldung : Befehl {
  QString text = *rc::gen::element(QStringLiteral("60"), QStringLiteral("85"), QStringLiteral("45,5"));
  void apply(Modell& m) const override { m.breite = text; }
  void run(const Modell&, Editor& e) const override {
    const std::size_t n = e.test->meldungen();
    frmPersonalschild& f = e.test->editor();
    activate(f);
    replaceText(*f.B, QStringLiteral("150"));
    scanWaehrendMeldung(text.toStdString(), [&] { pressKey(f, Qt::Key_Return); });
    RC_ASSERT(e.test->meldungen() == n);
    RC_ASSERT(f.B->text() == text);
    RC_ASSERT(f.Breite() == text);
  }
  void show(std::ostream& os) const override {
    os << "Breite 150 Enter, Meldung offen, " << text.toStdString() << "⏎, Return";
  }
};

struct Drucken : Befehl {
  bool strgP = *rc::gen::arbitrary<bool>();
  void apply(Modell&) const override {}
  void run(const Modell& m, Editor& e) const override {
    QStringList erwartet;
    for (int i = 0; i < m.markiert.size(); ++i)
      if (m.markiert[i]) erwartet << m.namen[i];
    std::filesystem::remove(e.pdf);
    RecordingPrinter& drucker = e.test->drucker();
    const std::size_t jobs = drucker.jobs.size();
    const std::size_t n = e.test->meldungen();
    activate(e.test->hauptfenster());
    if (strgP)
      pressKey(e.test->hauptfenster(), Qt::Key_P, Qt::ControlModifier);
    else
      test::click(*e.test->hauptfenster().Drucken);
    const std::size_t neu = e.test->meldungen() - n;
    if (erwartet.isEmpty() || drucker.jobs.size() == jobs) {
      RC_ASSERT(neu == 1u);
      RC_ASSERT(drucker.jobs.size() == jobs);
      RC_ASSERT(!std::filesystem::exists(e.pdf));
      const std::string text = e.test->boxTexts().back();
      if (erwartet.isEmpty()) {
        RC_ASSERT(text == "Die Vorschau ist leer. Es gibt nichts zu drucken!");
      } else {
        // A name too long for its badge, named.
        std::vector<std::pair<std::string, std::string>> felder;
        for (const QString& name : erwartet) felder.emplace_back("Name", name.toStdString());
        RC_LOG() << text << "\n";
        RC_ASSERT(kesto::test::namesFieldWithText(text, felder));
      }
      RC_TAG("Druck: Meldung");
      return;
    }
    RC_TAG("Druck: PDF");
    RC_ASSERT(neu == 0u);
    RC_ASSERT(drucker.jobs.size() == jobs + 1);
    std::string alles;
    for (const std::string& seite : kesto::test::pdfPageTexts(e.pdf.string())) alles += seite + '\n';
    // Each name as often as the count says, in order, on as many sheets as they fill.
    const std::vector<std::string> folge = m.schilder();
    RC_LOG() << alles << "\n";
    RC_ASSERT(kesto::test::missingTexts(alles, folge) == std::vector<std::string>{});
    RC_ASSERT(kesto::test::pdfPageTexts(e.pdf.string()).size() == blaetter(folge.size()));
  }
  void show(std::ostream& os) const override { os << (strgP ? "Strg+P" : "Druck"); }
};

TEST_F(PersonalschildModell, TheTickedNamesAsTheListShowsThemAreWhatPrints) {
  EXPECT_TRUE(rc::check([&] {
    kesto::test::checkActionSequences<Modell, Laden, Ankreuzen, NamenBestaetigen, AnzahlTippen, BreiteTippen,
                                      BreiteWaehrendMeldung, Schliessfeld, Anmelden, Drucken,
                                      ServerFaellt<Modell, Editor>>(
        [&](Modell& m) {
          fensterliste().entladen<frmPersonalschild>();
          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
          abteilungsNamen().clear();
          for (int i = 0; i < editor().Abteilung->count(); ++i) {
            abteilungLaden(i);
            abteilungsNamen().push_back(names());
          }
          loadNames(QStringLiteral("20"));
          m.namen = names();
          m.markiert = QList<bool>(m.namen.size(), false);
          return Editor{this, pdf, [this](const DemoUser& b, const char* filiale) {
                          changeUser(b.login, b.password, filiale);
                        }};
        },
        // The list shows the model's names, the ticks where the model has them.
        [&](const Modell& m) {
          RC_ASSERT(names() == m.namen);
          for (int i = 0; i < m.markiert.size(); ++i)
            RC_ASSERT((editor().Namen->ItemMark(i) != 0) == m.markiert[i]);
          RC_ASSERT(vorschauFehler(m) == "");
        });
  }));
}

// What the generated days found: a row ticked, the count typed and a name confirmed under
// another spelling each show in the preview once its countdown has run, without Druck or
// the refresh button.
TEST_F(PersonalschildModell, TickCountAndConfirmedNameShowInThePreviewWithinTheCountdown) {
  loadNames(QStringLiteral("20"));
  Modell m;
  m.namen = names();
  m.markiert = QList<bool>(m.namen.size(), false);
  ASSERT_GE(m.namen.size(), 1);
  const auto pruefen = [&] { EXPECT_EQ(vorschauFehler(m), ""); };
  tickRow(0);
  m.markiert[0] = true;
  pruefen();
  activate(editor());
  replaceText(*editor().Etikettenanzahl, QStringLiteral("3"));
  m.anzahl = 3;
  pruefen();
  dialoge().push_back([](QWidget& fenster) {
    auto& d = dynamic_cast<frmNamenbestaetigung&>(fenster);
    activate(d);
    replaceText(*d.Namen, QStringLiteral("Weiß Karl-Heinz"));
    pressKey(d, Qt::Key_Return);
    d.hide();
  });
  kesto::activex::ColumnList& liste = *editor().Namen;
  activate(editor());
  const QRect r = liste.visualItemRect(liste.topLevelItem(0));
  QTest::mouseDClick(liste.viewport(), Qt::LeftButton, {}, r.center() + QPoint(r.width() / 4, 0));
  ASSERT_TRUE(dialoge().empty());
  m.namen[0] = QStringLiteral("Weiß Karl-Heinz");
  pruefen();
}

}  // namespace badgemodell
}  // namespace vovida::test
