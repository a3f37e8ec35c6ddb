// Generated sequences of what a person does in the badge editor, checked against a model of
// what its boxes show: a department's names loaded, rows ticked and unticked, a name changed
// in the confirmation dialog (German texts of any length) or left with Abbrechen, the count
// and the badge size typed (good or refused), Druck and Ctrl+P. After every Druck the PDF,
// read back, holds each ticked name as often as the count says, or a German message was
// shown and no PDF came.
#include "BadgeFixture.h"
#include "UserInput.h"

#include "ActionSequences.h"
#include "GermanText.h"
#include "PdfText.h"
#include "PrintCheck.h"
#include "SignCheck.h"

#include "frmNamenbestaetigung.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gmock/gmock.h>
#include <rapidcheck.h>

#include <filesystem>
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
};

class PersonalschildModell;

struct Editor {
  PersonalschildModell* test = nullptr;
  std::filesystem::path pdf;
};

using Befehl = rc::state::Command<Modell, Editor>;

class PersonalschildModell : public BadgeTest {
 public:
  std::size_t meldungen() const { return boxes->shown().size(); }
  using BadgeTest::editor;
  using BadgeTest::loadNames;
  using BadgeTest::names;
  using BadgeTest::tickRow;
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

// Every department's names, as the server sends them.
QStringList& alleNamen() {
  static QStringList namen;
  return namen;
}

// "20": two names; "": every department's.
struct Laden : Befehl {
  bool alle = *rc::gen::arbitrary<bool>();
  void apply(Modell& m) const override {
    m.namen = alle ? alleNamen() : QStringList{QStringLiteral("Huber Josef"), QStringLiteral("Müller Anna")};
    m.markiert = QList<bool>(m.namen.size(), false);
  }
  void run(const Modell&, Editor& e) const override {
    e.test->loadNames(alle ? QString() : QStringLiteral("20"));
    if (!alle) RC_ASSERT(e.test->names() == (QStringList{"Huber Josef", "Müller Anna"}));
  }
  void show(std::ostream& os) const override { os << "Daten Laden " << (alle ? "(alle)" : "20"); }
};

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
    // Each name as often as the count says, in order.
    std::vector<std::string> folge;
    for (const QString& name : erwartet)
      for (int k = 0; k < m.anzahl; ++k) folge.push_back(name.toStdString());
    RC_LOG() << alles << "\n";
    RC_ASSERT(kesto::test::missingTexts(alles, folge) == std::vector<std::string>{});
  }
  void show(std::ostream& os) const override { os << (strgP ? "Strg+P" : "Druck"); }
};

TEST_F(PersonalschildModell, TheTickedNamesAsTheListShowsThemAreWhatPrints) {
  EXPECT_TRUE(rc::check([&] {
    kesto::test::checkActionSequences<Modell, Laden, Ankreuzen, NamenBestaetigen, AnzahlTippen, BreiteTippen,
                                      Drucken>(
        [&](Modell& m) {
          fensterliste().entladen<frmPersonalschild>();
          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
          loadNames(QString());
          alleNamen() = names();
          loadNames(QStringLiteral("20"));
          m.namen = names();
          m.markiert = QList<bool>(m.namen.size(), false);
          return Editor{this, pdf};
        },
        // The list shows the model's names, the ticks where the model has them.
        [&](const Modell& m) {
          RC_ASSERT(names() == m.namen);
          for (int i = 0; i < m.markiert.size(); ++i)
            RC_ASSERT((editor().Namen->ItemMark(i) != 0) == m.markiert[i]);
        });
  }));
}

}  // namespace badgemodell
}  // namespace vovida::test
