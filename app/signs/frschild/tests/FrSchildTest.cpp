/*
 * Drives the outdoor-sign editor window (frmFrSchild) through the fixture's start window, its
 * queue and its message boxes, checking what the editor shows, what it writes to the queue
 * sections and the company parameters, and when it restarts the preview countdown. Most tests stop
 * the countdown before the action under test, so that finding it running afterwards proves that
 * this very action restarted it. Queue contents are read back per article number and key with
 * WarteschlangeLesen, and messages are counted through boxes->shown() before and after a step. The
 * page tests draw the queue first, set the preview page, and then check which page the editor
 * turns to.
 */
#include "OutdoorSignFixture.h"

#include "UserInput.h"
#include "PageOps.h"

#include <vovida/windows/Preisinfo.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/warteschlange/Warteschlange.h>

#include <gmock/gmock.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace vovida::test {
namespace {

using ::testing::ElementsAre;

// The countdown is the start window's BildAufbauen control: enabled means a redraw of the preview
// is pending.
class FrSchildEditor : public OutdoorSignTest {
 protected:
  bool countdownLaeuft() { return start().BildAufbauen.Enabled(); }
  // Tests call this right before the step they examine; calling it earlier would let an unrelated
  // restart hide a missing one.
  void countdownAnhalten() { start().BildAufbauen.setEnabled(false); }
};

TEST_F(FrSchildEditor, OpensWithTheCompanySizeAndItsInitialTexts) {
  frmFrSchild& e = editor();
  EXPECT_EQ(e.B->text(), QStringLiteral("170"));
  EXPECT_EQ(e.H->text(), QStringLiteral("62"));
  EXPECT_EQ(e.Bez1->text(), QStringLiteral("Bezeichnung 1"));
  EXPECT_EQ(e.Per->text(), QStringLiteral("per"));
  EXPECT_EQ(e.PreisEUR->text(), QStringLiteral("0.000,-"));
  EXPECT_TRUE(e.PreisEUR->isEnabled());
  EXPECT_FALSE(e.PreisATS->isEnabled());
  EXPECT_TRUE(e.ORichtung[0]->isChecked());
  EXPECT_TRUE(e.Liste().isEmpty());
  // Slots 1 and 2 hold two distinct 300×400 arrow pictures, and slot 0 is only required to be
  // non-null.
  for (int k = 1; k <= 2; ++k) EXPECT_EQ(e.BildBild[k].size(), QSize(300, 400)) << k;
  EXPECT_FALSE(e.BildBild[0].isNull());
  EXPECT_NE(e.BildBild[1], e.BildBild[2]);
}

TEST_F(FrSchildEditor, StoreWritesTheArrowAndNoHeadlineAndRestartsTheCountdown) {
  frmFrSchild& e = editor();
  e.show();
  QTest::mouseClick(e.ORichtung[2], Qt::LeftButton);
  // Stopped after the direction click, which restarts the countdown itself, so that the later
  // expectation is down to Uebernehmen alone.
  countdownAnhalten();
  e.setArtNrText(QStringLiteral("100021"));
  e.Bez1->setText(QStringLiteral("Außenputz"));
  e.Bez2->setText(QStringLiteral("Sack 25 kg"));
  e.Bez3->setText(QStringLiteral("weiß"));
  e.Grundpreis->setText(QStringLiteral("1 kg = 0,50"));
  e.PreisEUR->setText(QStringLiteral("12,50"));
  e.Per->setText(QStringLiteral("kg"));
  e.Preis_Info->setText(QStringLiteral("Statt 14,90"));
  QTest::mouseClick(e.Uebernehmen, Qt::LeftButton);
  EXPECT_TRUE(countdownLaeuft());

  // Every key of the article's section is checked, including the direction, which is stored as its
  // index, and the headline, which this editor always writes empty.
  const std::pair<const char*, const char*> erwartet[] = {{kBezeichnung1, "Außenputz"},
                                                          {kBezeichnung2, "Sack 25 kg"},
                                                          {kBezeichnung3, "weiß"},
                                                          {kGrundpreis, "1 kg = 0,50"},
                                                          {kPreis, "12,50"},
                                                          {kPer, "kg"},
                                                          {kInfo, "Statt 14,90"},
                                                          {kPfeilRichtung, "2"},
                                                          {kUeberschrift, ""}};
  for (const auto& [schluessel, wert] : erwartet)
    EXPECT_EQ(WarteschlangeLesen(QStringLiteral("100021"), schluessel), QString::fromUtf8(wert))
        << schluessel;

  // Stored again with another direction: the section is rewritten, the list keeps one item.
  QTest::mouseClick(e.ORichtung[1], Qt::LeftButton);
  // A second store of the same number overwrites the section in place instead of adding a second
  // list entry.
  QTest::mouseClick(e.Uebernehmen, Qt::LeftButton);
  EXPECT_EQ(WarteschlangeLesen(QStringLiteral("100021"), kPfeilRichtung), QStringLiteral("1"));
  EXPECT_EQ(e.Liste(), QStringList{QStringLiteral("100021")});
}

TEST_F(FrSchildEditor, AnEmptyNumberJoinsTheListOnceAndWritesNothing) {
  frmFrSchild& e = editor();
  countdownAnhalten();
  e.setArtNrText(QString());
  // Clicked twice on purpose: the empty number is listed once, no queue section appears and the
  // countdown stays off.
  e.Uebernehmen_Click();
  e.Uebernehmen_Click();
  EXPECT_EQ(e.Liste(), QStringList{QString()});
  EXPECT_TRUE(queueSections().isEmpty());
  EXPECT_FALSE(countdownLaeuft());
}

TEST_F(FrSchildEditor, StoredDirectionsOtherThanTheThreeReadAsNone) {
  struct Fall {
    const char* gespeichert;
    int richtung;
  };
  // Only "0", "1", "2" and " 2 " (surrounding blanks ignored) give their own direction;
  // out-of-range, negative, non-numeric, empty, decimal and overflowing values all fall back to 0.
  const Fall faelle[] = {{"0", 0}, {"1", 1}, {"2", 2},   {"3", 0},     {"-1", 0},
                         {"x", 0}, {"", 0},  {"1,5", 0}, {"65538", 0}, {" 2 ", 2}};
  frmFrSchild& e = editor();
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.gespeichert);
    // Set to 1 before each case, so a fallback to 0 is seen as a change and not mistaken for a
    // leftover value.
    frSchildGlobale().Pfeilrichtung = 1;
    WarteschlangeSchreiben(QStringLiteral("4711"), kPfeilRichtung, QString::fromUtf8(f.gespeichert));
    e.setArtNrText(QStringLiteral("4711"));
    countdownAnhalten();
    EXPECT_NO_THROW(e.lesen());
    EXPECT_EQ(frSchildGlobale().Pfeilrichtung, f.richtung);
    EXPECT_TRUE(e.ORichtung[f.richtung]->isChecked());
    // Compared by address: the arrow in use must be the slot object itself, not a copy of it.
    EXPECT_EQ(&e.Pfeilbild(), &e.BildBild[f.richtung]);
    EXPECT_FALSE(countdownLaeuft());  // ticked without a restart
  }
}

TEST_F(FrSchildEditor, LoadFillsTheBoxesAndNoHeadline) {
  frmFrSchild& e = editor();
  WarteschlangeSchreiben(QStringLiteral("7"), kBezeichnung2, QStringLiteral("zwei"));
  WarteschlangeSchreiben(QStringLiteral("7"), kPreis, QStringLiteral("9,90"));
  WarteschlangeSchreiben(QStringLiteral("7"), kInfo, QStringLiteral("Statt 12"));
  // A headline is stored, yet the headline box stays hidden; the key that is not written
  // (Bezeichnung 1) reads as an empty box.
  WarteschlangeSchreiben(QStringLiteral("7"), kUeberschrift, QStringLiteral("AKTION!"));
  e.setArtNrText(QStringLiteral("7"));
  e.lesen();
  EXPECT_EQ(e.Bez1->text(), QString());
  EXPECT_EQ(e.Bez2->text(), QStringLiteral("zwei"));
  EXPECT_EQ(e.PreisEUR->text(), QStringLiteral("9,90"));
  EXPECT_EQ(e.Preis_Info->text(), QStringLiteral("Statt 12"));
  EXPECT_FALSE(e.Ueberschrift->isVisible());
}

// The arrow is part of the sheet: a new direction redraws it.
TEST_F(FrSchildEditor, DirectionOptionsSetTheProgramWideDirectionAndRestartTheCountdown) {
  frmFrSchild& e = editor();
  e.show();
  countdownAnhalten();
  // The global direction follows the option right away, and the click counts as a change of the
  // sheet, so the countdown runs again.
  QTest::mouseClick(e.ORichtung[1], Qt::LeftButton);
  EXPECT_EQ(frSchildGlobale().Pfeilrichtung, 1);
  EXPECT_TRUE(countdownLaeuft());
  QTest::mouseClick(e.ORichtung[2], Qt::LeftButton);
  EXPECT_EQ(frSchildGlobale().Pfeilrichtung, 2);
  // It outlives the window, and a new window shows it.
  QTest::mouseClick(e.pb_Abbrechen, Qt::LeftButton);
  ASSERT_FALSE(fensterliste().geladen<frmFrSchild>());
  EXPECT_EQ(frSchildGlobale().Pfeilrichtung, 2);
  EXPECT_TRUE(editor().ORichtung[2]->isChecked());
}

TEST_F(FrSchildEditor, StandardTextsGoIntoThePriceInformation) {
  frmFrSchild& e = editor();
  e.show();
  const std::pair<QRadioButton*, const char*> faelle[] = {{e.RadioAktion, "AKTION!"},
                                                          {e.RadionBestellung, "AUF BESTELLUNG!"},
                                                          {e.RadioRest, "RESTPOSTEN!"},
                                                          {e.RadioWerbung, "AUS UNSERER WERBUNG!"},
                                                          {e.RadioLeer, ""}};
  for (const auto& [option, text] : faelle) {
    SCOPED_TRACE(text);
    countdownAnhalten();
    e.Preis_Info->setText(QStringLiteral("alt"));
    // Clicked 4 px from the left edge at half height, so the click hits the option's left part
    // rather than the middle of its widget; Preis_Info is reset to "alt" each round so the
    // replacement is visible, and RadioLeer empties it.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(4, option->height() / 2));
    EXPECT_EQ(e.Preis_Info->text(), QString::fromUtf8(text));
    EXPECT_TRUE(countdownLaeuft());
  }
}

TEST_F(FrSchildEditor, ReadFromTheServerStoresTheArticleWithTheDirection) {
  frmFrSchild& e = editor();
  e.show();
  // Preset to 1 so the stored direction can be checked against a known value.
  frSchildGlobale().Pfeilrichtung = 1;
  replaceText(*e.ArtNr->lineEdit(), QStringLiteral("100021"));
  pressKey(e, Qt::Key_Return);
  EXPECT_EQ(e.Bez1->text(), QStringLiteral("Außenputz"));
  EXPECT_EQ(e.Liste(), QStringList{QStringLiteral("100021")});
  EXPECT_EQ(WarteschlangeLesen(QStringLiteral("100021"), kPreis), QStringLiteral("12,50"));
  EXPECT_EQ(WarteschlangeLesen(QStringLiteral("100021"), kPfeilRichtung), QStringLiteral("1"));
  EXPECT_TRUE(countdownLaeuft());

  // After the unknown number the editor puts the previous number and its texts back, and the queue
  // still holds only the first article.
  e.setArtNrText(QStringLiteral("100099"));  // no such article: nothing stored, nothing changed
  e.Read_Click();
  EXPECT_EQ(e.Bez1->text(), QStringLiteral("Außenputz"));
  EXPECT_EQ(e.ArtNrText(), QStringLiteral("100021"));
  EXPECT_THAT(queueSections(), ElementsAre(QStringLiteral("100021")));
}

TEST_F(FrSchildEditor, SizeBoxesTakeThreeDigitsAndOneDecimal) {
  struct Fall {
    const char* eingabe;
    const char* box;  // start of the message, "" = none
  };
  // Three digits before the comma and one after are accepted; one more on either side raises a
  // message starting with the named text.
  const Fall faelle[] = {{"62", ""},
                         {"62,5", ""},
                         {"999", ""},
                         {"1000", "Zu viele Vorkommastellen"},
                         {"62,25", "Zu viele Nachkommastellen"}};
  frmFrSchild& e = editor();
  for (QLineEdit* box : {e.B, e.H}) {
    for (const Fall& f : faelle) {
      SCOPED_TRACE(std::string(box->objectName().toStdString()) + " " + f.eingabe);
      const std::size_t vorher = boxes->shown().size();
      box->setText(QString::fromUtf8(f.eingabe));
      const auto gezeigt = boxes->shown();
      // An empty expected text means no message at all, checked by the unchanged count of shown
      // boxes.
      if (*f.box == 0) {
        EXPECT_EQ(gezeigt.size(), vorher);
      } else {
        ASSERT_GT(gezeigt.size(), vorher);
        EXPECT_THAT(gezeigt[vorher].text, ::testing::StartsWith(f.box));
      }
    }
  }
}

// A size confirmed by Enter or by leaving the box must fit the sheet: anything else is
// refused with the box's name and range, the size before comes back and the sheet keeps it.
TEST_F(FrSchildEditor, ASizeTheSheetCannotHoldIsRefusedAndTheSizeBeforeComesBack) {
  frmFrSchild& e = editor();
  activate(e);
  struct Feld {
    QLineEdit* box;
    const char* vorher;
    const char* name;
    const QString& (frmFrSchild::*genommen)() const;
  };
  const Feld felder[] = {{e.B, "170", "Breite", &frmFrSchild::Breite},
                         {e.H, "62", "Höhe", &frmFrSchild::Hoehe}};
  for (const Feld& f : felder) {
    // Non-numeric, zero, below the lower limit of 10, and above what the sheet holds; each input
    // is tried with Enter and with Tab, which leaves the box.
    for (const char* eingabe : {"abc", "0", "9,5", "999"}) {
      for (const Qt::Key taste : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(std::string(f.name) + " " + eingabe + (taste == Qt::Key_Tab ? " Tab" : " Enter"));
        replaceText(*f.box, QString::fromUtf8(eingabe));
        const std::size_t vorher = boxes->shown().size();
        pressKey(e, taste);
        ASSERT_GT(boxes->shown().size(), vorher);
        EXPECT_THAT(boxes->shown().back().text, ::testing::StartsWith(f.name));
        EXPECT_THAT(boxes->shown().back().text, ::testing::HasSubstr("Erlaubt sind Werte von 10 bis"));
        // Both the visible box and the value the editor took (Breite or Hoehe) must still be the
        // size from before, so each round starts again from 170 or 62.
        EXPECT_EQ(f.box->text(), QString::fromUtf8(f.vorher));
        EXPECT_EQ((e.*f.genommen)(), QString::fromUtf8(f.vorher));
      }
    }
  }
  // A size within the range is taken on leaving the box, showing that the refusals above were not
  // caused by the key.
  replaceText(*e.B, QStringLiteral("150"));
  pressKey(e, Qt::Key_Tab);
  EXPECT_EQ(e.Breite(), QStringLiteral("150"));
}

TEST_F(FrSchildEditor, EnterInTheSizeRestartsTheCountdown) {
  frmFrSchild& e = editor();
  activate(e);
  click(*e.H);
  countdownAnhalten();
  // Typing alone leaves the countdown stopped; only Enter confirms the size and starts a redraw.
  pressKey(e, Qt::Key_A);
  EXPECT_FALSE(countdownLaeuft());
  pressKey(e, Qt::Key_Return);
  EXPECT_TRUE(countdownLaeuft());
}

TEST_F(FrSchildEditor, SaveAsksAndWritesTheSizeOnlyOnOk) {
  frmFrSchild& e = editor();
  e.show();
  EXPECT_EQ(e.Save->text(), QStringLiteral("&Größe speichern"));  // German, as the whole window
  e.B->setText(QStringLiteral("180"));
  e.H->setText(QStringLiteral("88,5"));
  // With Cancel the stored company size stays "170@62": width and height joined by '@', the height
  // written with a decimal comma.
  boxes->answer(IDCANCEL);
  QTest::mouseClick(e.Save, Qt::LeftButton);
  ASSERT_EQ(boxes->shown().size(), 1u);
  EXPECT_EQ(boxes->shown()[0].text, "Sind Sie Sicher?\r\nEinstellungen werden für alle übernommen!");
  EXPECT_EQ(boxes->shown()[0].title, "Speichern");
  EXPECT_EQ(ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("FRSCH-BH")), QStringLiteral("170@62"));

  boxes->answer(IDOK);
  QTest::mouseClick(e.Save, Qt::LeftButton);
  EXPECT_EQ(ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("FRSCH-BH")), QStringLiteral("180@88,5"));
  // Unloading and reopening proves the value came from the parameter and not from the old window's
  // box.
  fensterliste().entladen<frmFrSchild>();
  EXPECT_EQ(editor().H->text(), QStringLiteral("88,5"));  // a fresh window reads it back
}

TEST_F(FrSchildEditor, ChoosingAListItemShowsThePageItIsDrawnOn) {
  struct Fall {
    const char* hoehe;
    int seite;  // of the third item
  };
  // The page of the third item grows with the sign height: 62 mm fits all three on page 1, 100 mm
  // puts the third on page 2 and 200 mm on page 3.
  const Fall faelle[] = {{"100", 2}, {"200", 3}, {"62", 1}};
  frmFrSchild& e = editor();
  e.show();
  for (const char* nr : {"1", "2", "3"})
    storeEntry(QString::fromUtf8(nr), QStringLiteral("Text ") + QString::fromUtf8(nr));
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.hoehe);
    e.H->setText(QString::fromUtf8(f.hoehe));
    draw();
    start().VSPrinter1.setPreviewPage(1);
    // Starting from index 1, one Down key selects the third item, which loads its texts and turns
    // the preview to its page.
    e.ArtNr->setCurrentIndex(1);
    activate(e);
    click(*e.ArtNr->lineEdit());
    pressKey(e, Qt::Key_Down);  // the user picks the third item
    EXPECT_EQ(e.ArtNrText(), QStringLiteral("3"));
    EXPECT_EQ(e.Bez1->text(), QStringLiteral("Text 3"));
    EXPECT_EQ(start().VSPrinter1.PreviewPage(), f.seite);
  }
}

TEST_F(FrSchildEditor, APageBeyondThePreviewOrABadHeightKeepsThePage) {
  frmFrSchild& e = editor();
  for (const char* nr : {"1", "2", "3"}) storeEntry(QString::fromUtf8(nr), QStringLiteral("T"));
  // Redrawn only here, so the preview holds a single page; a taller height set later would point
  // past it.
  draw();  // 62 mm: one page
  start().VSPrinter1.setPreviewPage(1);
  // 100 asks for page 2, which the preview does not have, while "x" and "0" are heights the editor
  // cannot use; in each case the click must not throw and page 1 stays.
  for (const char* hoehe : {"100", "x", "0"}) {
    SCOPED_TRACE(hoehe);
    e.H->setText(QString::fromUtf8(hoehe));
    e.setArtNrText(QStringLiteral("3"));
    EXPECT_NO_THROW(e.ArtNr_Click());
    EXPECT_EQ(start().VSPrinter1.PreviewPage(), 1);
  }
}

// A height too low for the sign's lines: the editor finds the page the layout draws on.
TEST_F(FrSchildEditor, ALowSignIsFoundOnThePageItIsDrawnOn) {
  frmFrSchild& e = editor();
  for (int i = 1; i <= 12; ++i) storeEntry(QString::number(i), QStringLiteral("T"));
  // 20 mm lies under the lowest height the layout keeps for the sign's lines, so signs are drawn
  // taller than typed and fewer fit on a page.
  e.H->setText(QStringLiteral("20"));
  draw();
  auto& vp = start().VSPrinter1;
  ASSERT_GT(vp.PageCount(), 1);
  int seite = 0;
  // The expected page is taken from the drawn ops, by finding the footer text of article 12,
  // rather than computed from the typed height.
  for (int p = 0; p < vp.PageCount(); ++p)
    for (const auto* t : kesto::test::opsOf<kesto::activex::TextBoxOp>(vp.pages()[p].ops))
      if (t->text == "ArtNr.: 12") seite = p + 1;
  ASSERT_GT(seite, 1);
  vp.setPreviewPage(1);
  e.setArtNrText(QStringLiteral("12"));
  e.ArtNr_Click();
  EXPECT_EQ(vp.PreviewPage(), seite);
}

TEST_F(FrSchildEditor, ClosingClearsEveryQueuedSectionButThoseAnotherEditorLists) {
  frmFrSchild& e = editor();
  LabelEditor& andere = FormHolen<LabelEditor>();
  for (const char* nr : {"1", "2", "3"}) storeEntry(QString::fromUtf8(nr), QStringLiteral("F"));
  // Article 2 appears in another editor's list, which protects its section when this editor
  // closes.
  andere.ArtNr->addItem(QStringLiteral("2"));
  ASSERT_THAT(queueSections(), ElementsAre("1", "2", "3"));
  QTest::mouseClick(e.pb_Abbrechen, Qt::LeftButton);
  EXPECT_FALSE(fensterliste().geladen<frmFrSchild>());
  // Sections 1 and 3 go, and section 2 keeps its content, not just its name.
  EXPECT_THAT(queueSections(), ElementsAre("2"));
  EXPECT_EQ(WarteschlangeLesen(QStringLiteral("2"), kBezeichnung1), QStringLiteral("F"));

  // Alone, closing by the title bar clears the whole queue, sections and all.
  fensterliste().entladen<LabelEditor>();
  // With the other editor unloaded, closing through close() clears the whole queue.
  frmFrSchild& neu = editor();
  storeEntry(QStringLiteral("4"), QStringLiteral("G"));
  neu.close();
  EXPECT_FALSE(fensterliste().geladen<frmFrSchild>());
  EXPECT_TRUE(queueSections().isEmpty());
}

TEST_F(FrSchildEditor, TheDataButtonShowsTheEditorOfTheKind) {
  // The kind must have registered services, otherwise the data button has no editor to open.
  ASSERT_NE(SchildartDiensteZu(QStringLiteral("FRSCHILD")), nullptr);
  start().SchildartWaehlen(QStringLiteral("FRSCHILD"));
  QTest::mouseClick(start().CBDaten, Qt::LeftButton);
  ASSERT_TRUE(fensterliste().geladen<frmFrSchild>());
  EXPECT_TRUE(editor().isVisible());
  EXPECT_EQ(editor().windowTitle(), QStringLiteral("Eigenschaften Freiflächenschild"));
  EXPECT_FALSE(editor().cbSenden->isVisible());
  // The window as the user sees it; KESTO_SCREENSHOTS names a folder to keep it.
  editor().resize(editor().sizeHint());
  const QImage bild = editor().grab().toImage();
  EXPECT_GT(bild.width(), 300);
  // The screenshot is saved only when the variable names a folder; the test passes either way.
  if (const QByteArray ordner = qgetenv("KESTO_SCREENSHOTS"); !ordner.isEmpty())
    bild.save(QString::fromUtf8(ordner) + QStringLiteral("/frmFrSchild.png"));
}

}  // namespace
}  // namespace vovida::test
