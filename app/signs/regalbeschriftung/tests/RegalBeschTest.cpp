/*
 * Drives the shelf-label editor through clicks, keys and direct calls against the demo server. The
 * tests check what shows up in the queue, the shared size parameter, the message boxes, the main
 * window's preview and page bar, and the poster editor. Articles are queued with enqueue before
 * the editor is shown, Aktualisieren_Click draws the preview, and fensterliste unloads the editor
 * so that a test sees what a freshly loaded one reads. Message boxes are stubbed and counted from
 * boxesBefore. The colour dialog is stubbed per test and reset in TearDown.
 */
#include "QueueEditors.h"

#include "UserInput.h"
#include "ShelfLabelFixture.h"

#include <vovida/windows/FMStart.h>
#include <vovida/windows/Farbe.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/regalbeschriftung_layout/Regalbeschriftung.h>
#include <vovida/windows/Schildfenster.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/warteschlange/Warteschlange.h>
#include <vovida/plakat/PlakatEditor.h>
#include <vovida/windows/VPNavBar.h>
#include <vovida/base/Startglobale.h>
#include <vovida/plakat/frmPlakat.h>
#include <vovida/regalbeschriftung/frmRegalBesch.h>

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <activex/Barcode.h>
#include <activex/Page.h>
#include <activex/VSPrinter.h>

#include <utility>

namespace vovida::test {
namespace {

class RegalBeschTest : public ShelfLabelTest {
 protected:
  // Drops the colour-dialog stub a test installed, so it cannot answer in a later test.
  void TearDown() override {
    setFarbdialog(nullptr);
    ShelfLabelTest::TearDown();
  }
  frmRegalBesch& gezeigt() {
    frmRegalBesch& e = editor();
    e.show();
    return e;
  }
  // The shared size as "B@H", for example "180@40,5" after saving 180 and 40,5.
  QString groesseAufServer() { return ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("RBESCH-BH")); }
};

TEST_F(RegalBeschTest, OpensGreenWithTheSharedSizeAndTheActionHeadline) {
  frmRegalBesch& e = editor();
  EXPECT_EQ(e.windowTitle(), QStringLiteral("Eigenschaften Regalbeschriftung"));
  EXPECT_EQ(e.TextMarkeFarbe, 0xFF00u);
  // 170 and 50 are what "RBESCH-BH" holds on the demo server, as the cancel pass of the save test
  // shows.
  EXPECT_EQ(e.B->text(), QStringLiteral("170"));
  EXPECT_EQ(e.H->text(), QStringLiteral("50"));
  EXPECT_EQ(e.Ueberschrift->text(), QStringLiteral("AKTION!"));
  EXPECT_TRUE(e.RadioAktion->isChecked());
  EXPECT_EQ(e.Farbe->toolTip(), QStringLiteral("Farbe TextMarke"));
  EXPECT_FALSE(e.Barcode1->isVisibleTo(&e));
  EXPECT_TRUE(e.PreisEUR->isEnabled());  // the demo firm keeps euros
  EXPECT_FALSE(e.PreisATS->isEnabled());
  // REGAL_FENSTER_PNG names a file for a picture of the window.
  if (const QByteArray datei = qgetenv("REGAL_FENSTER_PNG"); !datei.isEmpty()) {
    e.show();
    e.grab().save(QString::fromLocal8Bit(datei));
  }
}

TEST_F(RegalBeschTest, EachHeadlineOptionClickedSetsItsHeadline) {
  frmRegalBesch& e = gezeigt();
  activate(e);
  // Aktion comes last because it is checked when the editor opens, so clicking it first would
  // change nothing.
  const std::pair<QRadioButton*, const char*> faelle[] = {{e.RadioWerbung, "AUS UNSERER WERBUNG!"},
                                                          {e.RadioRest, "RESTPOSTEN!"},
                                                          {e.RadionBestellung, "AUF BESTELLUNG!"},
                                                          {e.RadioAktion, "AKTION!"}};
  for (const auto& [option, ueberschrift] : faelle) {
    click(*option, QPoint(5, option->height() / 2));  // on the circle: the row is wider than its text
    EXPECT_TRUE(option->isChecked()) << ueberschrift;
    EXPECT_EQ(e.Ueberschrift->text(), QString::fromUtf8(ueberschrift));
  }
}

TEST_F(RegalBeschTest, StoringRestartsTheCountdownAndAnEmptyNumberJoinsOnce) {
  frmRegalBesch& e = gezeigt();
  // Disabled first so the test can see whether storing enables it again.
  start().BildAufbauen.setEnabled(false);
  e.setArtNrText(QString());
  // Two clicks on an empty number leave one empty list entry, write no queue section and do not
  // restart the redraw.
  QTest::mouseClick(e.Uebernehmen, Qt::LeftButton);
  QTest::mouseClick(e.Uebernehmen, Qt::LeftButton);
  EXPECT_EQ(e.Liste(), QStringList{QString()});
  EXPECT_TRUE(WarteschlangeAbschnitte().isEmpty());
  EXPECT_FALSE(start().BildAufbauen.Enabled());

  e.setArtNrText(QStringLiteral("100001"));
  e.Bez1->setText(QStringLiteral("Zement"));
  QTest::mouseClick(e.Uebernehmen, Qt::LeftButton);
  // A real number restarts the countdown and stores its description in the queue.
  EXPECT_TRUE(start().BildAufbauen.Enabled());
  EXPECT_EQ(WarteschlangeLesen(QStringLiteral("100001"), kBezeichnung1), QStringLiteral("Zement"));
}

TEST_F(RegalBeschTest, ChoosingTheSeventhItemShowsPageTwo) {
  // Seven articles at 50 mm make two pages of five, so the seventh is on page 2 and the fifth is
  // the last on page 1.
  enqueue(7);
  frmRegalBesch& e = gezeigt();
  start().Aktualisieren_Click();
  auto& vorschau = start().VSPrinter1;
  ASSERT_EQ(vorschau.PageCount(), 2);
  vorschau.setPreviewPage(1);
  // The boxes hold the first entry with its name cleared: leaving it keeps that, and the
  // seventh's name can only come from stepping there.
  e.ArtNr->setCurrentIndex(0);
  e.lesen();
  e.Bez1->clear();

  // Down from the first item to the seventh, as a user steps through the list.
  activate(e);
  click(*e.ArtNr->lineEdit());
  // Six steps from index 0 reach index 6, the seventh article.
  for (int i = 0; i < 6; ++i) pressKey(e, Qt::Key_Down);
  EXPECT_EQ(e.ArtNrText(), QStringLiteral("100007"));
  EXPECT_EQ(e.Bez1->text(), QStringLiteral("Artikel 100007"));
  EXPECT_EQ(vorschau.PreviewPage(), 2);
  pressKey(e, Qt::Key_Up);
  pressKey(e, Qt::Key_Up);  // item 5: the last label of page 1
  EXPECT_EQ(vorschau.PreviewPage(), 1);
}

TEST_F(RegalBeschTest, SaveAsksAndWritesTheSizeForAllCancelKeepsIt) {
  // Cancel first, then OK, each pass on a freshly loaded editor.
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    frmRegalBesch& e = gezeigt();
    e.B->setText(QStringLiteral("180"));
    e.H->setText(QStringLiteral("40,5"));
    // The stubbed message box answers the Save question with OK or Cancel.
    boxes->answer(ok ? IDOK : IDCANCEL);
    QTest::mouseClick(e.Save, Qt::LeftButton);
    const auto gefragt = newBoxes();
    ASSERT_EQ(gefragt.size(), 1u);
    EXPECT_EQ(gefragt[0].text, "Sind Sie Sicher?\r\nEinstellungen werden für alle übernommen!");
    EXPECT_EQ(gefragt[0].title, "Speichern");
    EXPECT_EQ(gefragt[0].flags & MB_TYPEMASK, MB_OKCANCEL);
    // Resets the count so the next pass's newBoxes sees only its own question.
    boxesBefore = boxes->shown().size();

    EXPECT_EQ(groesseAufServer(), ok ? QStringLiteral("180@40,5") : QStringLiteral("170@50"));
    // Unloading and reopening makes Form_Load read the size back from the server.
    fensterliste().entladen<frmRegalBesch>();
    EXPECT_EQ(editor().B->text(), ok ? QStringLiteral("180") : QStringLiteral("170"));
    EXPECT_EQ(editor().H->text(), ok ? QStringLiteral("40,5") : QStringLiteral("50"));
    fensterliste().entladen<frmRegalBesch>();
  }
}

TEST_F(RegalBeschTest, SizeBoxesTakeThreeDigitsAndOneDecimal) {
  frmRegalBesch& e = gezeigt();
  // Four digits before the decimal point exceed the three the box takes.
  replaceText(*e.B, QStringLiteral("1234"));
  const auto gemeldet = newBoxes();
  ASSERT_EQ(gemeldet.size(), 1u);
  EXPECT_EQ(gemeldet[0].title, "Fehler Wertgrenzen Überschritten!");
  EXPECT_NE(gemeldet[0].text.find("Zu viele Vorkommastellen Eingegeben!"), std::string::npos);

  click(*e.H);
  // Return in a size box starts a redraw, shown by BildAufbauen being enabled again.
  start().BildAufbauen.setEnabled(false);
  pressKey(e, Qt::Key_Return);
  EXPECT_TRUE(start().BildAufbauen.Enabled());
}

TEST_F(RegalBeschTest, DataButtonShowsTheEditorAndFocusSelectsTheNumber) {
  QTest::mouseClick(start().CBDaten, Qt::LeftButton);
  ASSERT_TRUE(fensterliste().geladen<frmRegalBesch>());
  frmRegalBesch& e = editor();
  EXPECT_TRUE(e.isVisible());
  e.setArtNrText(QStringLiteral("100001"));
  e.activateWindow();
  QApplication::setActiveWindow(&e);
  // Focus is moved away and back so that entering ArtNr selects its text; processEvents delivers
  // the focus events.
  e.Bez1->setFocus();
  e.ArtNr->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(e.ArtNr->lineEdit()->selectedText(), QStringLiteral("100001"));
}

TEST_F(RegalBeschTest, ChosenColourFillsTheMarkUntilTheWindowOpensAgain) {
  std::vector<std::uint32_t> anfaenge;
  // The stub records the colour the dialog opens with and returns 255.
  setFarbdialog([&](std::uint32_t anfang) {
    anfaenge.push_back(anfang);
    return std::optional<std::uint32_t>(255);
  });
  enqueue(1);
  frmRegalBesch& e = gezeigt();
  QTest::mouseClick(e.Farbe, Qt::LeftButton);
  EXPECT_EQ(anfaenge, std::vector<std::uint32_t>{0xFF00});
  start().Aktualisieren_Click();
  const auto farbe = [&] {
    // The brush colour of the first ellipse on page 1, the text mark; 0xFFFFFFFF when none is
    // drawn.
    for (const auto& op : start().VSPrinter1.pages()[0].ops)
      if (const auto* ellipse = std::get_if<kesto::activex::EllipseOp>(&op)) return ellipse->brush.colour;
    return 0xFFFFFFFFu;
  };
  EXPECT_EQ(farbe(), 255u);

  setFarbdialog([](std::uint32_t) { return std::nullopt; });  // cancelled: the colour stays
  QTest::mouseClick(e.Farbe, Qt::LeftButton);
  EXPECT_EQ(e.TextMarkeFarbe, 255u);

  // A newly loaded editor starts green again, since TextMarkeFarbe starts at kGruen.
  fensterliste().entladen<frmRegalBesch>();
  enqueue(1);
  start().Aktualisieren_Click();
  EXPECT_EQ(farbe(), 0xFF00u);
}

TEST_F(RegalBeschTest, EscHidesAndKeepsTheFields) {
  frmRegalBesch& e = gezeigt();
  e.Bez1->setText(QStringLiteral("bleibt"));
  activate(e);
  pressKey(e, Qt::Key_Escape);
  EXPECT_FALSE(e.isVisible());
  ASSERT_TRUE(fensterliste().geladen<frmRegalBesch>());
  EXPECT_EQ(editor().Bez1->text(), QStringLiteral("bleibt"));
}

TEST_F(RegalBeschTest, CancelClearsTheWholeQueue) {
  enqueue(3);
  // An entry with an info text is cleared as well, with no question asked.
  WarteschlangeSchreiben(QStringLiteral("100001"), kInfo, QStringLiteral("x"));
  QTest::mouseClick(gezeigt().pb_Abbrechen, Qt::LeftButton);
  EXPECT_FALSE(fensterliste().geladen<frmRegalBesch>());
  EXPECT_TRUE(WarteschlangeAbschnitte().isEmpty());
  EXPECT_TRUE(newBoxes().empty());
}

TEST_F(RegalBeschTest, ClosingKeepsWhatAnotherOpenEditorStillLists) {
  enqueue(2);
  PosterEditor& andere = FormHolen<PosterEditor>();
  // The poster editor listing 100002 keeps that section; only 100001 is deleted on closing.
  andere.ArtNr->addItem(QStringLiteral("100002"));
  gezeigt().close();
  QApplication::processEvents();
  EXPECT_FALSE(fensterliste().geladen<frmRegalBesch>());
  EXPECT_EQ(WarteschlangeAbschnitte(), QStringList{QStringLiteral("100002")});
}

TEST_F(RegalBeschTest, SendingToThePosterEditorHandsOverExactlyThisList) {
  PlakatEinrichten();
  frmPlakat& plakat = FormHolen<frmPlakat>();
  // Four older articles sit in the poster editor, to show that they are replaced and not added to.
  for (const char* alt : {"100009", "100008", "100007", "100006"})
    plakat.ArtNr->addItem(QString::fromLatin1(alt));
  enqueue(3);
  frmRegalBesch& e = gezeigt();
  e.setArtNrText(QStringLiteral("100002"));
  QTest::mouseClick(e.cbSenden, Qt::LeftButton);

  EXPECT_EQ(startglobale().Plakatart, QStringLiteral("A4N"));
  EXPECT_FALSE(fensterliste().geladen<frmRegalBesch>());
  EXPECT_EQ(plakat.Liste(),
            (QStringList{QStringLiteral("100001"), QStringLiteral("100002"), QStringLiteral("100003")}));
  for (const QString& nr : plakat.Liste())
    EXPECT_EQ(WarteschlangeLesen(nr, kUeberschrift), QStringLiteral("Für Sehenswerte Preise."))
        << nr.toStdString();
  // The article current in this editor, 100002, stays current in the poster editor.
  EXPECT_EQ(plakat.ArtNrText(), QStringLiteral("100002"));
  EXPECT_EQ(plakat.Bez1->text(), QStringLiteral("Artikel 100002"));
  EXPECT_EQ(plakat.Ueberschrift->text(), QStringLiteral("Für Sehenswerte Preise."));
}

TEST_F(RegalBeschTest, ThePosterEditorSendsItsListHereWithTheActionHeadline) {
  PlakatEinrichten();
  // Starts on the poster kind A4N; sending switches Plakatart to SCHILD.
  start().Option(QStringLiteral("A4N"))->setChecked(true);
  frmPlakat& plakat = FormHolen<frmPlakat>();
  plakat.show();
  for (const char* nr : {"100004", "100005"}) {
    plakat.setArtNrText(QString::fromLatin1(nr));
    plakat.Bez1->setText(QStringLiteral("Plakat ") + QString::fromLatin1(nr));
    plakat.Uebernehmen_Click();
  }
  // Rest is chosen beforehand, so the Aktion checks below show that sending resets the headline.
  editor().RadioRest_Click();
  QTest::mouseClick(plakat.cbSenden, Qt::LeftButton);

  EXPECT_EQ(startglobale().Plakatart, QStringLiteral("SCHILD"));
  frmRegalBesch& e = editor();
  EXPECT_EQ(e.Liste(), (QStringList{QStringLiteral("100004"), QStringLiteral("100005")}));
  EXPECT_TRUE(e.RadioAktion->isChecked());
  // The last article stored in the poster editor becomes current.
  EXPECT_EQ(e.ArtNrText(), QStringLiteral("100005"));
  EXPECT_EQ(e.Bez1->text(), QStringLiteral("Plakat 100005"));
  EXPECT_EQ(e.Ueberschrift->text(), QStringLiteral("AKTION!"));
  EXPECT_EQ(WarteschlangeLesen(QStringLiteral("100004"), kUeberschrift), QStringLiteral("AKTION!"));
}

// The page bar moves the editor to the first label of the page it shows.
TEST_F(RegalBeschTest, PageBarShowsTheFirstLabelOfThePageInTheEditor) {
  enqueue(7);
  start().Aktualisieren_Click();
  ASSERT_EQ(start().VSPrinter1.PageCount(), 2);
  editor().Bez1->clear();
  start().VPNav->scrlPage->setValue(1);
  EXPECT_EQ(editor().ArtNrText(), QStringLiteral("100001"));
  // Page 2 begins with the sixth article; Bez1 was cleared, so its text can only come from the
  // queue.
  start().VPNav->scrlPage->setValue(2);
  EXPECT_EQ(editor().ArtNrText(), QStringLiteral("100006"));
  EXPECT_EQ(editor().Bez1->text(), QStringLiteral("Artikel 100006"));

  // Signals are blocked so the invalid height causes no redraw. The page bar's list then falls
  // back to all seven articles, as ErsteJeSeite does for a height that is no valid label height.
  const QSignalBlocker sperre(editor().H);
  editor().H->setText(QStringLiteral("x"));
  EXPECT_EQ(SchildfensterZu(QStringLiteral("SCHILD"))->ArtNr().size(), 7);
}

}  // namespace
}  // namespace vovida::test
