/*
 * Tests the main window's preview countdown, printing, copies field, sign-kind switching, font
 * reload, login modality, menu mnemonics, page bar and rich-text control. Each test registers sign
 * kinds with article numbers and logs in through the fixture. It then drives the window by calls,
 * clicks and keys. Results are read from the fixture's counters: times drawn, message boxes shown,
 * and the print port's dialogs and jobs. Timer-driven behaviour is stepped with advanceTime, so
 * each redraw can be pinned to the exact millisecond.
 */
#include "MainWindowFixture.h"

#include "UserInput.h"

#include <gmock/gmock.h>

#include <vovida/windows/FMPass.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/windows/PlakatGlobal.h>
#include <vovida/windows/Schildfenster.h>
#include <vovida/windows/Schildarten.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/windows/Schriftenladen.h>
#include <vovida/base/Startglobale.h>
#include <vovida/windows/VPNavBar.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>

#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>

#include <activex/RTFText2.h>
#include <PdfText.h>
#include <registry/Settings.h>
#include <services/Cursor.h>

#include <filesystem>
#include <map>
#include <stdexcept>

namespace vovida::test {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Auftraege = std::vector<std::vector<int>>;

class FMStartTest : public MainWindowTest {
 protected:
  void kopienSetzen(const char* text) {
    // Blocking the field's signals keeps setText from running the range and digit checks that
    // TypedCopiesAreCheckedForRangeAndDigitsOnce sees on a plain setText. The value is then judged
    // only when Druck runs.
    const QSignalBlocker sperre(start().Druckanzahl);
    start().Druckanzahl->setText(QString::fromUtf8(text));
  }
  // Looks the action up by object name. The result is null when no action has that name, and
  // callers trigger it without checking.
  QAction* menue(const char* name) { return start().findChild<QAction*>(QString::fromUtf8(name)); }
  // The boxes shown since the given count.
  std::vector<kesto::services::MessageBoxRequest> boxenAb(std::size_t ab) const {
    const auto alle = boxes->shown();
    // Clamping to the size turns an index past the end into an empty result. For example, ab = 5
    // with 3 boxes shown starts at begin + 3, which is end.
    return {alle.begin() + static_cast<std::ptrdiff_t>(std::min(ab, alle.size())), alle.end()};
  }
};

// Each restart sets the half-second wait going again, so ten restarts 100 ms apart never let it
// run out. After the last one, 399 ms more make 499 ms with no draw, and 1 ms more reaches 500.
TEST_F(FMStartTest, BurstOfEditsRedrawsOnceHalfASecondAfterTheLast) {
  registerSignKind(QStringLiteral("A4N"), {QStringLiteral("100021")});
  logIn();
  for (const bool automatisch : {true, false}) {
    SCOPED_TRACE(automatisch);
    start().AutoAktualisieren->setChecked(automatisch);
    const int vorher = timesDrawn;
    for (int i = 0; i < 10; ++i) {
      VorschauTimerNeustart();
      advanceTime(milliseconds(100));
    }
    EXPECT_EQ(timesDrawn, vorher);
    advanceTime(milliseconds(399));
    EXPECT_EQ(timesDrawn, vorher);
    advanceTime(milliseconds(1));
    // Only an automatic preview draws on the tick. With automatic off, the elapsed wait draws
    // nothing.
    EXPECT_EQ(timesDrawn, vorher + (automatisch ? 1 : 0));
    advanceTime(milliseconds(2000));
    EXPECT_EQ(timesDrawn, vorher + (automatisch ? 1 : 0));
    // Whether or not it drew, the countdown ends with BildAufbauen off, so the extra 2000 ms bring
    // no second draw.
    EXPECT_FALSE(start().BildAufbauen.Enabled());
  }
  start().Aktualisieren->click();
  EXPECT_EQ(timesDrawn, 3);  // start-up, one tick, the button
}

// AKTION has no drawing of its own: the three pages drawn at login stay, and the preview jumps
// from page 1 to the last page.
TEST_F(FMStartTest, KindWithoutLayoutKeepsTheDocumentShowsItsLastPageAndStopsTheCountdown) {
  registerSignKind(QStringLiteral("A4N"), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
  logIn();
  auto& vorschau = start().VSPrinter1;
  vorschau.setPreviewPage(1);
  start().SchildartWaehlen(QStringLiteral("AKTION"));
  VorschauTimerNeustart();
  start().Aktualisieren_Click();
  EXPECT_EQ(timesDrawn, 1);
  EXPECT_EQ(vorschau.PageCount(), 3);
  EXPECT_EQ(vorschau.PreviewPage(), 3);
  EXPECT_FALSE(start().BildAufbauen.Enabled());
}

TEST_F(FMStartTest, LayoutErrorStopsTheCountdownAndIsReportedOnce) {
  logIn();
  SchildartDienste kaputt;
  int gezeichnet = 0;
  // The drawing throws instead of returning a result, and gezeichnet counts how often the window
  // tried it.
  kaputt.zeichnen = [&gezeichnet](kesto::activex::VSPrinter&) -> Zeichenergebnis {
    ++gezeichnet;
    throw std::runtime_error("Schrift fehlt");
  };
  SchildartEintragen(QStringLiteral("A4N"), kaputt);
  VorschauTimerNeustart();
  advanceTime(milliseconds(500));
  // The extra 5000 ms after the tick show that the error stopped the countdown instead of letting
  // it try again.
  advanceTime(milliseconds(5000));
  EXPECT_EQ(gezeichnet, 1);
  // The countdown says it on the preview; a box would take the keys of the user typing.
  EXPECT_TRUE(boxTexts().empty());
  const auto& seiten = start().VSPrinter1.pages();
  ASSERT_EQ(seiten.size(), 1u);
  ASSERT_EQ(seiten[0].ops.size(), 1u);
  const auto* text = std::get_if<kesto::activex::TextBoxOp>(&seiten[0].ops[0]);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Fehler beim Zeichnen der Vorschau:\r\nSchrift fehlt");
  // The cursor shape is back to default, even though the drawing left by an exception.
  EXPECT_EQ(kesto::services::cursorShape(), kesto::services::CursorShape::Default);
}

struct Druckfall {
  const char* name;
  const char* plakatart;
  int artikel;
  bool dialogAnswer;
  // One tick per row of the free design. An empty list is used for the kinds that ask nothing.
  std::vector<bool> haken;  // the free design's article choice
  std::vector<std::string> boxen;
  // Each inner list is one job's pages in print order. {1, 2, 3, 1, 2, 3} is two whole copies of
  // three pages in a single job.
  Auftraege jobs;
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const Druckfall& fall, std::ostream* os) { *os << fall.name; }

class Drucken : public FMStartTest, public ::testing::WithParamInterface<Druckfall> {};

TEST_P(Drucken, PrintsEachCopyAfterTheDialog) {
  const Druckfall& fall = GetParam();
  const QString code = QString::fromUtf8(fall.plakatart);
  QStringList artikel;
  // Articles are numbered from 100021 upward, one per page expected in the preview.
  for (int i = 0; i < fall.artikel; ++i) artikel << QString::number(100021 + i);
  registerSignKind(code, artikel);
  // The fixture's row choice answers with this case's ticks.
  druckauswahl = [&] { return fall.haken; };
  logIn(fall.plakatart);
  ASSERT_EQ(start().VSPrinter1.PageCount(), fall.artikel);
  printer->dialogAnswer = fall.dialogAnswer;
  // Every case prints two copies, which is why each expected job repeats its page list.
  kopienSetzen("2");
  start().Drucken->click();
  EXPECT_EQ(boxTexts(), fall.boxen);
  EXPECT_EQ(printer->dialogs, 1);
  EXPECT_EQ(printer->jobs, fall.jobs);
}

const std::string kGemeinsam = "Sie haben mehrere Artikel eingegeben diese werden nun gemeinsam ausgedruckt!";

// With three articles, A3F and the cancelled A4N warn that they print together; SCHILD does not
// warn. Ticks {true, false, true} print pages 1 and 3 twice. A tick on row 2 with only one page
// yields no job at all.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Drucken,
    ::testing::Values(
        Druckfall{"PosterQueue", "A3F", 3, true, {}, {kGemeinsam}, {{1, 2, 3, 1, 2, 3}}},
        Druckfall{"OnePoster", "A4N", 1, true, {}, {}, {{1, 1}}},
        Druckfall{"DialogCancelled", "A4N", 3, false, {}, {kGemeinsam}, {}},
        Druckfall{"ShelfLabels", "SCHILD", 3, true, {}, {}, {{1, 2, 3, 1, 2, 3}}},
        Druckfall{"FreeDesignTickedRows", "EIGENBAU", 3, true, {true, false, true}, {}, {{1, 3, 1, 3}}},
        // A ticked row without its page prints nothing for that row.
        Druckfall{"FreeDesignMissingPage", "EIGENBAU", 1, true, {false, true}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// What sets a kind apart comes with the kind, not with its code: a kind that asks for the
// rows to print and shows the text body gets both, whatever its code.
TEST_F(FMStartTest, AKindsTraitsComeWithTheKindNotWithItsCode) {
  registerSignKind(QStringLiteral("PERS"), {QStringLiteral("100021"), QStringLiteral("100022")});
  // Starts from a copy of the services registered for PERS, so only the row choice and the text
  // body differ from a plain kind.
  SchildartDienste dienste = *SchildartDiensteZu(QStringLiteral("PERS"));
  dienste.druckzeilen = [] { return std::optional<std::vector<bool>>(std::vector<bool>{false, true}); };
  dienste.textkoerperZeigen = true;
  SchildartEintragen(QStringLiteral("PERS"), dienste);
  logIn("PERS");
  start().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&start()));
  EXPECT_TRUE(start().RTF->isVisible());
  kopienSetzen("2");
  start().Drucken->click();
  EXPECT_EQ(boxTexts(), std::vector<std::string>{});
  // Rows {false, true} leave only page 2, printed twice in one job, and no box asks which rows to
  // print.
  EXPECT_EQ(printer->jobs, (Auftraege{{2, 2}}));
}

// A sheet whose drawing failed half way is never printed, not even after a second try.
TEST_F(FMStartTest, DruckSaysTheSheetIsIncompleteWhenItCannotBeDrawn) {
  registerSignKind(QStringLiteral("A4N"), {QStringLiteral("100021")});
  logIn();
  SchildartDienste halb;
  halb.zeichnen = [](kesto::activex::VSPrinter& vp) -> Zeichenergebnis {
    vp.StartDoc();
    vp.Text("halb");
    // The exception comes after StartDoc and one text, so the preview holds a started but
    // unfinished sheet.
    throw std::runtime_error("Schrift fehlt");
  };
  SchildartEintragen(QStringLiteral("A4N"), halb);
  VorschauTimerNeustart();
  const auto vorher = boxes->shown().size();
  start().Drucken->click();
  EXPECT_EQ(printer->dialogs, 0);
  EXPECT_TRUE(printer->jobs.empty());
  const auto neu = boxenAb(vorher);
  // Druck first tries to draw again and reports that error, then refuses with the
  // incomplete-preview box. No print dialog is ever opened.
  ASSERT_EQ(neu.size(), 2u);
  EXPECT_EQ(neu[0].text, "Fehler beim Zeichnen der Vorschau:\r\nSchrift fehlt");
  EXPECT_THAT(neu[1].text, HasSubstr("Die Vorschau ist unvollständig"));
}

TEST_F(FMStartTest, CopiesOutsideTheRangeAreRefusedBeforeThePrintDialog) {
  registerSignKind(QStringLiteral("A4N"), {QStringLiteral("100021")});
  logIn();
  const std::string zuKlein = "Wert zu klein eingegeben!\r\nKleinster erlaubter Wert : 1";
  const std::string zuGross = "Wert zu groß eingegeben!\r\nGrößter erlaubter Wert : 99";
  for (const auto& [text, box] : std::vector<std::pair<const char*, std::string>>{
           {"", zuKlein}, {"0", zuKlein}, {"100", zuGross}, {"-", zuKlein}}) {
    SCOPED_TRACE(text);
    const auto vorher = boxes->shown().size();
    kopienSetzen(text);
    start().Drucken_Click();
    const auto neu = boxenAb(vorher);
    ASSERT_EQ(neu.size(), 1u);
    EXPECT_EQ(neu[0].text, box);
    EXPECT_EQ(neu[0].title, "Fehler Wertgrenzen Überschritten!");
    // After each refusal the whole text is selected, so the next keystroke replaces it.
    EXPECT_EQ(start().Druckanzahl->selectedText(), start().Druckanzahl->text());
  }
  EXPECT_EQ(printer->dialogs, 0);
  EXPECT_TRUE(printer->jobs.empty());
}

// Not every edit marks the preview stale (the badge editor's ticks do not): Druck draws the
// sheet anew and prints it as its data stand now, whatever the kind.
class DruckenNeu : public FMStartTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DruckenNeu, PrintDrawsTheSheetAsItsDataStandNow) {
  const QString code = QString::fromLatin1(GetParam());
  registerSignKind(code, {QStringLiteral("100021")});
  logIn(GetParam());
  // Registering again after login swaps the article without marking the preview stale:
  // VorschauAktuell still holds, yet the sheet must show 100022.
  registerSignKind(code, {QStringLiteral("100022")});
  ASSERT_TRUE(start().VorschauAktuell());
  start().Drucken->click();
  ASSERT_EQ(printer->printed.size(), 1u);
  std::vector<std::string> texte;
  for (const kesto::activex::DrawOp& op : printer->printed[0].ops)
    if (const auto* t = std::get_if<kesto::activex::TextOp>(&op)) texte.push_back(t->text);
  // Only text operations are gathered, so the printed sheet must hold exactly the new article
  // number as text.
  EXPECT_EQ(texte, std::vector<std::string>{"100022"});
  EXPECT_EQ(printer->jobs, (Auftraege{{1}}));
}

INSTANTIATE_TEST_SUITE_P(Arten, DruckenNeu, ::testing::Values("A4N", "SCHILD", "PERS", "FVK", "FRSCHILD"));

TEST_F(FMStartTest, EmptyPreviewSaysThereIsNothingToPrint) {
  registerSignKind(QStringLiteral("A4N"), {});
  logIn();
  // Every page is without drawing operations, which is what "empty" means to the check that
  // follows.
  ASSERT_TRUE(std::all_of(start().VSPrinter1.pages().begin(), start().VSPrinter1.pages().end(),
                          [](const kesto::activex::Page& p) { return p.ops.empty(); }));
  start().Drucken->click();
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"Die Vorschau ist leer. Es gibt nichts zu drucken!"});
  EXPECT_EQ(printer->dialogs, 0);
  EXPECT_TRUE(printer->jobs.empty());
}

TEST_F(FMStartTest, TypedCopiesAreCheckedForRangeAndDigitsOnce) {
  logIn();
  start().Druckanzahl->setText(QStringLiteral("100"));
  // A single setText of 100 raises two boxes, the range box first and then the digit box. The
  // valid 12 adds none.
  EXPECT_EQ(boxTexts(),
            (std::vector<std::string>{"Wert zu groß eingegeben!\r\nGrößter erlaubter Wert : 99",
                                      "Zu viele Vorkommastellen Eingegeben!\r\nMaximal Erlaubt sind : 2"}));
  start().Druckanzahl->setText(QStringLiteral("12"));
  EXPECT_EQ(boxTexts().size(), 2u);

  start().Druckanzahl->deselect();
  // A left-button release on the field, with nothing selected, selects its whole text.
  QMouseEvent klick(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(start().Druckanzahl, &klick);
  EXPECT_EQ(start().Druckanzahl->selectedText(), QStringLiteral("12"));
}

TEST_F(FMStartTest, SwitchingBetweenVariantsOfOnePaperSize) {
  int editoren = 0;
  for (const char* code : {"A3N", "A3F", "A4N", "A4F"}) {
    registerSignKind(QString::fromUtf8(code), {QStringLiteral("100021")});
    SchildartDienste d = *SchildartDiensteZu(QString::fromUtf8(code));
    d.editorZeigen = [&] { ++editoren; };
    SchildartEintragen(QString::fromUtf8(code), d);
  }
  logIn("A3N");
  // Login itself may open the A3N editor, so the count starts from zero only after it.
  editoren = 0;
  // The other A3 variant keeps its editor and only redraws.
  start().OPlakatA3F_Click();
  EXPECT_EQ(editoren, 0);
  // A3N and A3F share paper size 8, so switching between them only marks the sheet for redrawing.
  EXPECT_TRUE(start().BildAufbauen.Enabled());
  EXPECT_EQ(start().VSPrinter1.PaperSize(), 8);
  start().OPlakatA4N_Click();
  EXPECT_EQ(editoren, 1);
  EXPECT_EQ(start().VSPrinter1.PaperSize(), 9);
  // Turning the flag off first shows that the switch to A4F is what sets it again.
  start().BildAufbauen.setEnabled(false);
  start().OPlakatA4F_Click();
  EXPECT_EQ(editoren, 2);
  EXPECT_TRUE(start().BildAufbauen.Enabled());
}

TEST_F(FMStartTest, PrintsCopiesIntoThePdfPrinterOfTheSignKind) {
  const auto pdf =
      std::filesystem::temp_directory_path() / ("vovida-druck-" + std::to_string(::getpid()) + ".pdf");
  // Removes a file left by an earlier run with the same process id, so the checks read only this
  // job's output.
  std::filesystem::remove(pdf);
  kesto::registry::SaveSetting("Vovida", "Drucker", "PRTPLA3N", "PDF:" + pdf.string());
  registerSignKind(QStringLiteral("A3N"), {QStringLiteral("100021"), QStringLiteral("100022")});
  logIn("A3N");
  EXPECT_EQ(start().VSPrinter1.PrinterName(), "PDF:" + pdf.string());
  EXPECT_EQ(start().VSPrinter1.PaperSize(), 8);
  // Makes the fixture's port write the file, not just record the job.
  printer->printForReal = true;
  kopienSetzen("2");
  menue("Print")->trigger();
  EXPECT_EQ(printer->jobs, (Auftraege{{1, 2, 1, 2}}));
  // The file holds both copies of both pages: one job, written once.
  const std::vector<std::string> seiten = kesto::test::pdfPageTexts(pdf.string());
  ASSERT_EQ(seiten.size(), 4u);
  // Copies are collated, so even pages (counting from zero) hold 100021 and odd pages hold 100022.
  for (std::size_t s = 0; s < seiten.size(); ++s)
    EXPECT_THAT(seiten[s], HasSubstr(s % 2 == 0 ? "100021" : "100022")) << "page " << s + 1;
  std::filesystem::remove(pdf);
}

// Prints through Qt without a dialog and keeps each job's PDF under its own name, so that
// a second job cannot hide behind the first.
class PdfJeAuftrag final : public kesto::activex::QtPrintPort {
 public:
  void print(std::span<const kesto::activex::Page> seiten, const std::string& name) override {
    QtPrintPort::print(seiten, name);
    // The printer name is "PDF:" followed by the path, so dropping those four characters leaves
    // the file Qt wrote.
    const std::filesystem::path datei = name.substr(std::string_view("PDF:").size());
    // Numbering from the count so far gives .1 to the first job and .2 to the second. A later job
    // cannot overwrite an earlier one.
    const auto ziel = datei.string() + "." + std::to_string(dateien.size() + 1);
    // std::filesystem::rename throws if the job wrote no file, so a job that produced nothing
    // fails the test here.
    std::filesystem::rename(datei, ziel);
    dateien.push_back(ziel);
  }
  std::vector<std::string> dateien;

 protected:
  // Answers the print dialog as accepted without showing it.
  bool runDialog(QPrinter&) override { return true; }
};

class PdfDrucken : public FMStartTest {
 protected:
  PdfJeAuftrag port;  // outlives the window's tear-down, which unhooks it
};

TEST_F(PdfDrucken, AllCopiesLeaveAsOneJob) {
  const auto pdf =
      std::filesystem::temp_directory_path() / ("vovida-kopien-" + std::to_string(::getpid()) + ".pdf");
  kesto::registry::SaveSetting("Vovida", "Drucker", "PRTPLA3N", "PDF:" + pdf.string());
  registerSignKind(QStringLiteral("A3N"),
                   {QStringLiteral("100021"), QStringLiteral("100022"), QStringLiteral("100023")});
  logIn("A3N");
  // Replaces the fixture's print port with the one that keeps each job's file.
  start().VSPrinter1.setPrintPort(&port);
  kopienSetzen("2");
  menue("Print")->trigger();
  // One file means one job: the two copies were not sent as separate jobs.
  ASSERT_EQ(port.dateien.size(), 1u);
  const std::vector<std::string> seiten = kesto::test::pdfPageTexts(port.dateien[0]);
  ASSERT_EQ(seiten.size(), 6u);
  for (std::size_t s = 0; s < seiten.size(); ++s)
    EXPECT_THAT(seiten[s], HasSubstr(std::to_string(100021 + s % 3))) << "page " << s + 1;
  std::filesystem::remove(port.dateien[0]);
}

TEST_F(FMStartTest, ReloadingFontsKeepsTheLastFiveSlots) {
  logIn();
  Schriftdefinitionen().setzen(70, 0, QStringLiteral("eigen"));
  const QString erste = Schriftdefinitionen()(1, 0);
  // Slot 70 holds a value set by hand, while slot 1 is spoiled on purpose. After the reload, 70
  // keeps its value and 1 regains the value read before.
  Schriftdefinitionen().setzen(1, 0, QStringLiteral("alt"));
  menue("mSchriftNeuLesen")->trigger();
  EXPECT_EQ(Schriftdefinitionen()(70, 0), QStringLiteral("eigen"));
  EXPECT_EQ(Schriftdefinitionen()(1, 0), erste);
}

TEST_F(FMStartTest, LoginCommandShowsTheLoginWindowWithAnEmptyPassword) {
  logIn();
  FMPass& pass = fensterliste().holen<FMPass>();
  // A password typed before the command must not survive it.
  pass.BPASSWORT->setText(QStringLiteral("geheim"));
  menue("mLogin")->trigger();
  EXPECT_TRUE(pass.isVisible());
  EXPECT_TRUE(pass.BPASSWORT->text().isEmpty());
}

// The login window waits for a login: a click on the main window and keys typed there
// reach neither it nor the windows it owns until the login window is answered.
TEST_F(FMStartTest, LoginCommandKeepsTheMainWindowFromKeysAndClicksUntilAnswered) {
  logIn();
  activate(start());
  const bool zweiPreise = start().ZweiPreise->isChecked();
  const bool raster = start().Raster->isChecked();
  menue("mLogin")->trigger();
  FMPass& pass = fensterliste().holen<FMPass>();
  ASSERT_TRUE(pass.isVisible());
  EXPECT_TRUE(pass.isModal());
  click(*start().ZweiPreise);
  click(*start().Raster);
  // Three Tabs and a Space would toggle whichever check box the focus reached, if the keys got
  // through to the main window.
  for (int i = 0; i < 3; ++i) pressKey(start(), Qt::Key_Tab);
  pressKey(start(), Qt::Key_Space);
  EXPECT_EQ(start().ZweiPreise->isChecked(), zweiPreise);
  EXPECT_EQ(start().Raster->isChecked(), raster);
  EXPECT_TRUE(pass.isVisible());

  // Once the window is answered the main window takes clicks again.
  pass.hide();
  activate(start());
  click(*start().ZweiPreise);
  EXPECT_NE(start().ZweiPreise->isChecked(), zweiPreise);
}

TEST_F(FMStartTest, AltDOpensTheFileMenuAndEachLetterOpensOneThing) {
  logIn();
  activate(start());
  pressKey(start(), Qt::Key_D, Qt::AltModifier);
  auto* datei = start().findChild<QMenu*>(QStringLiteral("Datei"));
  ASSERT_NE(datei, nullptr);
  EXPECT_TRUE(datei->isVisible());
  // Alt+D must only open the menu, not move the focus onto a button.
  EXPECT_FALSE(start().Drucken->hasFocus());
  datei->close();

  std::map<QKeySequence, QString> buchstaben;
  const auto eintragen = [&](const QString& text) {
    const QKeySequence kuerzel = QKeySequence::mnemonic(text);
    // Texts without a mnemonic are skipped. Any second text with the same letter fails, naming
    // both texts.
    if (kuerzel.isEmpty()) return;
    const auto [it, neu] = buchstaben.emplace(kuerzel, text);
    EXPECT_TRUE(neu) << text.toStdString() << " and " << it->second.toStdString();
  };
  for (const QAbstractButton* knopf : start().findChildren<QAbstractButton*>()) eintragen(knopf->text());
  for (const QAction* menue : start().menuBar()->actions()) eintragen(menue->text());
  // At least the Datei menu must carry Alt+D among the window's mnemonics.
  EXPECT_TRUE(buchstaben.count(QKeySequence(Qt::ALT | Qt::Key_D)));
}

TEST_F(FMStartTest, EndOfDocumentAndUserPagingSynchroniseTheBar) {
  registerSignKind(QStringLiteral("SCHILD"), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
  logIn("SCHILD");
  // After login the preview stands at the end of the three-page document, and the bar says so.
  EXPECT_EQ(start().VPNav->lblPage->text(), QStringLiteral("Seite 3 von 3"));
  start().VSPrinter1.userShowPage(2);
  EXPECT_EQ(start().VPNav->lblPage->text(), QStringLiteral("Seite 2 von 3"));
  // Paging in the preview does not move the editor; only the bar's scroll bar does.
  EXPECT_TRUE(shownArticles.empty());
  // A zoom set in the preview is mirrored in the bar's zoom box as a percentage.
  start().VSPrinter1.userSetZoom(75);
  EXPECT_EQ(start().VPNav->cmbZoom->currentText(), QStringLiteral("75%"));
}

// Typing into the free design's text raises notification 11: the window then imposes its
// toolbar and the three flags, and keeps the text typed.
TEST_F(FMStartTest, RichTextNotificationImposesTheToolbar) {
  registerSignKind(QStringLiteral("EIGENBAU"), {QStringLiteral("1")});
  logIn("EIGENBAU");
  kesto::activex::RTFText2& rtf = *start().RTF;
  start().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&start()));
  ASSERT_TRUE(rtf.isVisible());
  // Each of these is set unlike the value the window imposes, so the checks below can only pass if
  // the notification reset them.
  rtf.setButtonList("bold");
  rtf.setEditState(false);
  rtf.setLoaded(false);
  start().BildAufbauen.setEnabled(false);
  QTest::mouseClick(rtf.editor()->viewport(), Qt::LeftButton);
  QTest::keyClicks(rtf.editor(), "Hallo");
  // The control reports the edit once the events that made it are done.
  QCoreApplication::processEvents();
  EXPECT_TRUE(start().BildAufbauen.Enabled());  // an edit of the sheet
  EXPECT_EQ(rtf.ButtonList(), FMStart::kRTFSchaltflaechen);
  EXPECT_TRUE(rtf.EditState());
  EXPECT_TRUE(rtf.Loaded());
  // The count includes the separators between the button groups.
  EXPECT_EQ(rtf.toolbar()->actions().size(), 22);  // 17 buttons, 5 gaps
  EXPECT_EQ(rtf.document()->toPlainText(), QStringLiteral("Hallo"));
}

}  // namespace
}  // namespace vovida::test
