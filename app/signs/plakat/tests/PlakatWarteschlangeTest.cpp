// The poster queue as a shop employee keys it: prices of nothing or less asked about before
// printing, a price typed and not taken over printed as Übernehmen takes it, Del leaving
// boxes, preview and print in agreement, and numbers scanned one after another, each with
// Enter, all queued. Keys and clicks go to the top-level windows.
#include "PosterFixture.h"

#include "UserInput.h"

#include <vovida/windows/FMStart.h>
#include "PdfText.h"
#include <vovida/windows/Fensterliste.h>
#include "QueueModel.h"
#include "SignCheck.h"
#include <vovida/warteschlange/Warteschlange.h>

#include <gmock/gmock.h>

#include <filesystem>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace vovida::test {
namespace {

using kesto::test::textBoxStarting;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class PlakatWarteschlange : public PosterTest {
 protected:
  void SetUp() override {
    PosterTest::SetUp();
    setUpPosters("A4N");
    QTest::mouseClick(start().CBDaten, Qt::LeftButton);
  }
  void nummer(const char* nr) {
    replaceText(*editor().ArtNr->lineEdit(), QString::fromUtf8(nr));
    pressKey(editor(), Qt::Key_Return);
  }
  void preis(const char* text) {
    replaceText(editor().Hauptpreisfeld(), QString::fromUtf8(text));
    if (!*text) pressKey(editor(), Qt::Key_Delete);
  }
  void uebernehmen() { click(*editor().Uebernehmen); }
  void drucken() {
    activate(start());
    click(*start().Drucken);
  }
  std::size_t meldungen() const { return boxes->shown().size(); }
  std::string letzteMeldung() const { return boxes->shown().back().text; }
  // The article number of each printed page, in order.
  std::vector<std::string> gedruckteNummern() const {
    std::vector<std::string> nummern;
    for (const kesto::activex::Page& p : printer->printed)
      for (const auto* t : kesto::test::opsOf<kesto::activex::TextBoxOp>(p.ops))
        if (t->text.rfind("ArtNr.: ", 0) == 0) nummern.push_back(t->text.substr(8, t->text.find(' ', 8) - 8));
    return nummern;
  }
};

// A negative, zero or empty price is asked about once, naming every such entry, "Nein"
// preselected: answered so, nothing prints; "Ja" prints the price as it stands.
TEST_F(PlakatWarteschlange, APriceOfNothingOrLessIsAskedAboutBeforePrinting) {
  struct Fall {
    const char* preis;
    const char* frage;
    const char* gedruckt;
  };
  const Fall faelle[] = {{"-5", "Der Preis von Artikel 100002 ist negativ.", "-5"},
                         {"", "Der Preis von Artikel 100002 ist 0,00.", "0"},
                         {"0", "Der Preis von Artikel 100002 ist 0,00.", "0"}};
  nummer("100001");
  nummer("100002");
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.preis);
    printer->printed.clear();
    preis(f.preis);
    uebernehmen();
    const std::size_t vorher = meldungen();
    drucken();  // the default answer: "Nein"
    ASSERT_GT(meldungen(), vorher);
    EXPECT_THAT(letzteMeldung(), HasSubstr(f.frage));
    EXPECT_THAT(letzteMeldung(), HasSubstr("Soll das Plakat trotzdem gedruckt werden?"));
    EXPECT_EQ(boxes->shown().back().flags & MB_DEFBUTTON2, MB_DEFBUTTON2);
    EXPECT_TRUE(printer->printed.empty());

    boxes->answer(IDYES);
    drucken();
    ASSERT_EQ(printer->printed.size(), 2U);
    EXPECT_NE(textBoxStarting(printer->printed[1].ops, "Fliesenkleber"), nullptr);
    const std::string seite = kesto::test::shownText(printer->printed[1].ops);
    EXPECT_THAT(seite, HasSubstr(f.gedruckt));
    EXPECT_THAT(seite, ::testing::Not(HasSubstr("18,9")));
  }
  // Every queued entry counts, not only the one shown.
  nummer("100001");
  boxes->answer(IDNO);
  drucken();
  EXPECT_THAT(letzteMeldung(), HasSubstr("Der Preis von Artikel 100002 ist 0,00."));
}

// The base price on the paper is that of the price that prints: a negative one printed
// after "Ja", and one typed and not taken over that Druck takes. The box says the same.
TEST_F(PlakatWarteschlange, TheBasePriceFollowsThePriceThatPrints) {
  const struct {
    const char* preis;
    bool frage;
    const char* grundpreis;
  } faelle[] = {{"-5", true, "1kg = -0,20 EUR"}, {"1.234,50", false, "1kg = 49,38 EUR"}};
  const auto pdf =
      std::filesystem::temp_directory_path() / ("vovida-grundpreis-" + std::to_string(::getpid()) + ".pdf");
  start().VSPrinter1.setPrinterName("PDF:" + pdf.string());
  printer->printForReal = true;
  ASSERT_TRUE(start().Grundpreis->isChecked());
  nummer("100002");
  ASSERT_EQ(editor().Grundpreis->text(), QStringLiteral("25 kg (Grundpreis 1kg = 0,76 EUR)"));
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.preis);
    std::filesystem::remove(pdf);
    preis(f.preis);
    if (f.frage) boxes->answer(IDYES);
    drucken();
    const std::vector<std::string> seiten = kesto::test::pdfPageTexts(pdf.string());
    ASSERT_EQ(seiten.size(), 1u);
    EXPECT_THAT(seiten[0], HasSubstr(f.grundpreis));
    EXPECT_THAT(seiten[0], ::testing::Not(HasSubstr("0,76")));
    EXPECT_THAT(editor().Grundpreis->text().toStdString(), HasSubstr(f.grundpreis));
  }
  std::filesystem::remove(pdf);
}

// A price typed and not taken over prints as Übernehmen takes it; a refused one is named,
// comes back as it was and nothing prints.
TEST_F(PlakatWarteschlange, PrintingTakesATypedPriceAsUebernehmenDoes) {
  nummer("100001");
  nummer("100002");
  preis("1.234,50");
  drucken();
  ASSERT_EQ(printer->printed.size(), 2U);
  EXPECT_EQ(WarteschlangeLesen(QStringLiteral("100002"), kPreis), QStringLiteral("1.234,50"));
  const std::string preistext = kesto::test::shownText(printer->printed[1].ops);
  EXPECT_THAT(preistext, HasSubstr("1.234"));
  EXPECT_THAT(preistext, ::testing::Not(HasSubstr("18,9")));

  // Ctrl+P leaves the focus in the box: the print itself refuses the price.
  printer->printed.clear();
  preis("12,345");
  const std::size_t vorher = meldungen();
  pressKey(editor(), Qt::Key_P, Qt::ControlModifier);
  ASSERT_EQ(meldungen(), vorher + 1);
  EXPECT_THAT(letzteMeldung(), HasSubstr("ist kein Preis"));
  EXPECT_EQ(editor().Hauptpreisfeld().text(), QStringLiteral("1.234,50"));
  EXPECT_TRUE(printer->printed.empty());
}

// Del shows the entry that is left, or nothing: never a deleted article's texts or price;
// the preview and the print follow.
TEST_F(PlakatWarteschlange, DelLeavesBoxesPreviewAndPrintInAgreement) {
  frmPlakat& e = editor();
  nummer("100001");
  nummer("100002");
  for (int i = 0; i < 3; ++i) click(*e.ArtikelLoeschen);
  EXPECT_TRUE(e.Liste().isEmpty());
  for (QLineEdit* f : {e.Bez1, e.Bez2, e.PreisDB, e.PreisEUR, e.Grundpreis, e.Per})
    EXPECT_EQ(f->text(), QString()) << f->objectName().toStdString();
  EXPECT_EQ(e.ArtNrText(), QString());
  QTest::mouseClick(start().Aktualisieren, Qt::LeftButton);
  for (const kesto::activex::Page& p : pages()) EXPECT_TRUE(p.ops.empty());
  const std::size_t vorher = meldungen();
  drucken();
  ASSERT_EQ(meldungen(), vorher + 1);
  EXPECT_EQ(letzteMeldung(), "Die Vorschau ist leer. Es gibt nichts zu drucken!");
  EXPECT_TRUE(printer->printed.empty());

  // A queued entry loaded again shows its own server price.
  nummer("100005");
  nummer("100001");
  click(*e.ArtikelLoeschen);
  EXPECT_EQ(e.ArtNrText(), QStringLiteral("100005"));
  EXPECT_EQ(e.PreisDB->text(), QStringLiteral("24,95"));
  EXPECT_EQ(e.Bez1->text(), QStringLiteral("Holzlasur Eiche"));
  drucken();
  EXPECT_THAT(gedruckteNummern(), ElementsAre("100005"));
}

// Numbers scanned one after another, each ending with Enter and nothing clicked between:
// every one is queued and printed, in order.
TEST_F(PlakatWarteschlange, ScannedNumbersEachWithEnterAreAllQueued) {
  frmPlakat& e = editor();
  const QStringList nummern{"100001", "100002", "100003", "100004", "100005", "100006", "100007",
                            "100008", "100009", "100010", "100011", "100012", "100013", "100014",
                            "100015", "100016", "100017", "100018", "100019", "100020", "100021",
                            "100022", "100023", "100024", "100025", "100040", "100050", "100051"};
  click(*e.ArtNr->lineEdit());
  for (const QString& nr : nummern) {
    typeText(e, nr);
    pressKey(e, Qt::Key_Return);
    // Taken and selected: the next number replaces it.
    EXPECT_EQ(e.ArtNr->lineEdit()->selectedText(), nr);
  }
  EXPECT_EQ(e.Liste(), nummern);
  drucken();
  std::vector<std::string> erwartet;
  for (const QString& nr : nummern) erwartet.push_back(nr.toStdString());
  EXPECT_EQ(gedruckteNummern(), erwartet);
}

// Leaving an entry for another, chosen from the list or scanned, takes what its boxes show
// into the queue, as Druck does; coming back shows it, and Druck prints it on its page.
TEST_F(PlakatWarteschlange, AnEntryLeftForAnotherKeepsWhatItsBoxesShow) {
  for (const char* nr : {"100001", "100002", "100003", "100004", "100005"}) nummer(nr);
  frmPlakat& e = editor();
  chooseItem(*e.ArtNr, QStringLiteral("100002"));
  replaceText(*e.Bez1, QStringLiteral("Fliesenkleber SONDER"));
  preis("15,50");
  chooseItem(*e.ArtNr, QStringLiteral("100004"));
  EXPECT_EQ(e.FelderNr(), QStringLiteral("100004"));
  replaceText(*e.Bez1, QStringLiteral("Gartenerde PREMIUM"));
  preis("4,44");
  chooseItem(*e.ArtNr, QStringLiteral("100002"));
  EXPECT_EQ(e.Bez1->text(), QStringLiteral("Fliesenkleber SONDER"));
  EXPECT_EQ(e.Hauptpreisfeld().text(), QStringLiteral("15,50"));
  drucken();
  ASSERT_EQ(printer->printed.size(), 5u);
  const auto seite = [&](std::size_t i) {
    std::string text;
    for (const auto* t : kesto::test::opsOf<kesto::activex::TextBoxOp>(printer->printed[i].ops))
      text += t->text + '\n';
    return text;
  };
  EXPECT_THAT(seite(1), HasSubstr("Fliesenkleber SONDER"));
  EXPECT_THAT(seite(1), HasSubstr("15"));
  EXPECT_THAT(seite(1), HasSubstr("50"));
  EXPECT_THAT(seite(1), Not(HasSubstr("18")));
  EXPECT_THAT(seite(3), HasSubstr("Gartenerde PREMIUM"));
  EXPECT_THAT(seite(3), HasSubstr("4,"));

  // The next number scanned after an edit: the edited entry prints as edited.
  printer->printed.clear();
  chooseItem(*e.ArtNr, QStringLiteral("100001"));
  replaceText(*e.Bez1, QStringLiteral("Zement AKTION"));
  preis("5,55");
  replaceText(*e.ArtNr->lineEdit(), QStringLiteral("100006"));
  pressKey(e, Qt::Key_Return);
  EXPECT_EQ(SchildtexteLesen(QStringLiteral("100001"), {}).bez1, QStringLiteral("Zement AKTION"));
  drucken();
  ASSERT_EQ(printer->printed.size(), 6u);
  EXPECT_THAT(seite(0), HasSubstr("Zement AKTION"));
  EXPECT_THAT(seite(0), Not(HasSubstr("CEM")));
  EXPECT_THAT(seite(0), HasSubstr("5,"));
}

// A price the box refuses keeps its message as the box is left, and the entry stays with the
// last good price; chosen away from then, it keeps its texts and that price.
TEST_F(PlakatWarteschlange, ARefusedPriceIsSaidAndTheEntryKeepsItsLastGoodOne) {
  nummer("100001");
  nummer("100002");
  frmPlakat& e = editor();
  const QString guterPreis = e.Hauptpreisfeld().text();
  replaceText(*e.Bez1, QStringLiteral("Geändert"));
  preis("12,345");
  const std::size_t vorher = meldungen();
  click(*e.ArtNr->lineEdit());
  EXPECT_EQ(meldungen(), vorher + 1);
  EXPECT_EQ(e.FelderNr(), QStringLiteral("100002"));
  EXPECT_EQ(e.Hauptpreisfeld().text(), guterPreis);
  chooseItem(*e.ArtNr, QStringLiteral("100001"));
  const Schildtexte gespeichert = SchildtexteLesen(QStringLiteral("100002"), {});
  EXPECT_EQ(gespeichert.bez1, QStringLiteral("Geändert"));
  EXPECT_EQ(WarteschlangeLesen(QStringLiteral("100002"), kPreis), guterPreis);
}

TEST_F(PlakatWarteschlange, GeneratedActionSequencesKeepBoxesPreviewAndPrintInAgreement) {
  Queueantrieb a = QueueantriebVon<frmPlakat>(
      start(), *printer, boxes,
      {QStringLiteral("A4N"), QStringLiteral("A3N"), QStringLiteral("A4F"), QStringLiteral("A3F")});
  a.anmelden = [this](const DemoUser& b, const char* filiale) { changeUser(b.login, b.password, filiale); };
  a.countdown = [this] { advanceTime(std::chrono::milliseconds(500)); };
  EXPECT_TRUE(QueueModellPruefen(a, 8));
}

}  // namespace
}  // namespace vovida::test
