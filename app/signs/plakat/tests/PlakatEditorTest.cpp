/*
 * Tests the poster editor window through clicks and keys on it and on the main window: its first
 * look, how the poster kind enables the headline options, the alignment toggles, the picture panel
 * with a scripted file dialog, the value boxes and their messages, reading numbers and EANs,
 * printing, and closing or sending. Each test starts with the A4N kind set up, and gezeigt opens
 * the editor as a user does. Many tests switch off the main window's BildAufbauen countdown first
 * and then check it is on again, which shows that the change restarted the redraw. Message boxes
 * are read from boxes, whose count is taken before each step so that only new ones count.
 */
#include "PosterFixture.h"

#include "UserInput.h"

#include <vovida/base/Bilder.h>
#include <vovida/plakat_layout/Plakat.h>
#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fenstergroesse.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/base/KestoapiHilfen.h>
#include <vovida/windows/Preisinfo.h>
#include "QueueEditors.h"
#include <vovida/windows/Schildarten.h>
#include <vovida/warteschlange/Warteschlange.h>

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <activex/PushToggle.h>
#include <services/FileDialog.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace vovida::test {
namespace {

using kesto::test::textBoxStarting;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// The shelf-label editor as far as sending needs it: a queue editor named frmRegalBesch
// with its own headline option.
class Regal : public Warteschlangenfenster {
 public:
  static constexpr const char* kName = "frmRegalBesch";
  Regal() {
    setObjectName(QString::fromLatin1(kName));
    RadioAktion = new QRadioButton(QStringLiteral("AKTION!"), this);
    RadioAktion->setObjectName(QStringLiteral("RadioAktion"));
    // Clicking the option puts the standard text of "RadioAktion" into the headline box through
    // UeberschriftSetzen.
    connect(RadioAktion, &QRadioButton::clicked, this,
            [this] { UeberschriftSetzen(Standardtext("RadioAktion")); });
  }
  QRadioButton* RadioAktion;
};

class PlakatEditor : public PosterTest {
 protected:
  void SetUp() override {
    PosterTest::SetUp();
    setUpPosters("A4N");
  }
  void TearDown() override {
    // The file dialog port is cleared here rather than in each test, so a failed ASSERT cannot
    // leave a scripted dialog in place for the next test.
    kesto::services::setFileDialogPort(nullptr);
    PosterTest::TearDown();
  }
  // A scripted file dialog for the picture button; the fixture takes it away again, also
  // after a test that stops at a failed assertion.
  static std::shared_ptr<kesto::services::ScriptedFileDialog> dateidialog() {
    auto dialoge = std::make_shared<kesto::services::ScriptedFileDialog>();
    kesto::services::setFileDialogPort(dialoge);
    return dialoge;
  }
  // Shown, as the data button shows it.
  frmPlakat& gezeigt() {
    QTest::mouseClick(start().CBDaten, Qt::LeftButton);
    return editor();
  }
  // Switches the countdown off, so that a restart shows.
  void countdownAus() { start().BildAufbauen.setEnabled(false); }
  bool neugestartet() { return start().BildAufbauen.Enabled(); }
  // Typed over the box's text through the window, Enter after it when told.
  static void eingeben(QWidget& feld, const char* text, bool enter) {
    replaceText(feld, QString::fromUtf8(text));
    if (enter) pressKey(feld, Qt::Key_Return);
  }
};

TEST_F(PlakatEditor, OpensCollapsedWithTheStandardHeadlineAndLeftAlignment) {
  frmPlakat& e = gezeigt();
  EXPECT_TRUE(e.isVisible());
  EXPECT_EQ(e.windowTitle(), QStringLiteral("Vovida Eigenschaften"));
  // kBreit is in twips; divided by kTwipsProPixel it gives the widened width in pixels, which the
  // collapsed editor stays below.
  EXPECT_LT(e.width(), frmPlakat::kBreit / kTwipsProPixel);
  EXPECT_TRUE(e.RadioPreise->isChecked());
  EXPECT_EQ(e.Ueberschrift->text(), QStringLiteral("FÜR SEHENSWERTE PREISE."));
  EXPECT_EQ(e.Standardtexte->title(), QStringLiteral(" Überschrift Standardtexte "));
  // State false means down, so left is down and centre and right are up, which matches alignment
  // code 6.
  EXPECT_FALSE(e.B_LB->State());
  EXPECT_TRUE(e.B_Z->State());
  EXPECT_TRUE(e.B_RB->State());
  EXPECT_EQ(e.Ausrichtung(), 6);
  EXPECT_TRUE(e.PreisEUR->isEnabled());  // company 1 keeps its prices in EUR
  EXPECT_FALSE(e.PreisATS->isEnabled());
  EXPECT_EQ(e.HZoom->value(), 100);
  // The picture bars start at the Plakatdaten defaults: 120 mm from the left, 95 mm from the top,
  // 100 percent zoom.
  EXPECT_EQ(e.HPos->value(), 120);
  EXPECT_EQ(e.Vpos->value(), 95);
}

TEST_F(PlakatEditor, LetterheadKindsDisableTheHeadlineAndPlainPaperEnablesIt) {
  struct Fall {
    const char* art;
    bool frei;
  };
  // The kinds alternate between letterhead and plain paper, so every step flips the enabled state
  // and a state left over from the kind before would show.
  const Fall faelle[] = {{"A4F", false}, {"A3N", true}, {"A3F", false}, {"A4N", true}};
  start().show();
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.art);
    QRadioButton* option = start().Option(QString::fromLatin1(f.art));
    // The option is clicked 5 pixels from its left edge instead of at its centre.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(5, option->height() / 2));
    // The editor is opened again after each kind change so that it takes on the new kind.
    QTest::mouseClick(start().CBDaten, Qt::LeftButton);
    frmPlakat& e = editor();
    EXPECT_EQ(e.Ueberschrift->isEnabled(), f.frei);
    for (QRadioButton* r : {e.RadioAktion, e.RadionBestellung, e.RadioPreise, e.RadioRest, e.RadioWerbung})
      EXPECT_EQ(r->isEnabled(), f.frei);
  }
}

TEST_F(PlakatEditor, HeadlineOptionsSetTheTextAndRestartTheCountdown) {
  frmPlakat& e = gezeigt();
  // RadioPreise comes last, so the editor is left on its default option and text.
  const std::pair<QRadioButton*, const char*> faelle[] = {{e.RadioAktion, "AKTION!"},
                                                          {e.RadionBestellung, "AUF BESTELLUNG!"},
                                                          {e.RadioRest, "RESTPOSTEN!"},
                                                          {e.RadioWerbung, "AUS UNSERER WERBUNG!"},
                                                          {e.RadioPreise, "FÜR SEHENSWERTE PREISE."}};
  for (const auto& [option, text] : faelle) {
    SCOPED_TRACE(text);
    countdownAus();
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(5, option->height() / 2));
    EXPECT_EQ(e.Ueberschrift->text(), QString::fromUtf8(text));
    EXPECT_TRUE(neugestartet());
  }
}

TEST_F(PlakatEditor, AlignmentButtonsKeepOneDown) {
  frmPlakat& e = gezeigt();
  struct Fall {
    kesto::activex::PushToggle* geklickt;
    const char* zustand;  // B_LB, B_Z, B_RB: 0 down, 1 up
    int code;
  };
  // From left down: centre goes down and the others up; clicking centre again lifts it
  // and puts left down; right, and right again puts left down; left up puts right down.
  const Fall faelle[] = {{e.B_Z, "101", 7},  {e.B_Z, "011", 6},  {e.B_RB, "110", 8},
                         {e.B_RB, "011", 6}, {e.B_LB, "110", 8}, {e.B_LB, "011", 6}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.zustand);
    countdownAus();
    QTest::mouseClick(f.geklickt, Qt::LeftButton);
    // Built in the order B_LB, B_Z, B_RB, with '1' for a button that is up, to match the table's
    // strings.
    const std::string zustand{e.B_LB->State() ? '1' : '0', e.B_Z->State() ? '1' : '0',
                              e.B_RB->State() ? '1' : '0'};
    EXPECT_EQ(zustand, f.zustand);
    EXPECT_EQ(e.Ausrichtung(), f.code);
    EXPECT_TRUE(neugestartet());
  }
}

TEST_F(PlakatEditor, PicturePanelOpensWidensAndIsOnlyForOneArticle) {
  frmPlakat& e = gezeigt();
  const int schmal = e.width();
  QTest::mouseClick(e.BildJN, Qt::LeftButton);
  // The open picture panel widens the editor to at least kBreit; closing it again gives back the
  // collapsed width exactly.
  EXPECT_GE(e.width(), frmPlakat::kBreit / kTwipsProPixel);
  EXPECT_TRUE(e.Image1->isVisible());
  QTest::mouseClick(e.BildJN, Qt::LeftButton);
  EXPECT_EQ(e.width(), schmal);

  // The picture only prints on a single poster, so the button stays enabled with one entry, is
  // disabled at two, and comes back when one is deleted.
  storeEntry(QStringLiteral("1"), QStringLiteral("Eins"), QStringLiteral("1"));
  EXPECT_TRUE(e.BildJN->isEnabled());
  storeEntry(QStringLiteral("2"), QStringLiteral("Zwei"), QStringLiteral("2"));
  EXPECT_FALSE(e.BildJN->isEnabled());
  QTest::mouseClick(e.ArtikelLoeschen, Qt::LeftButton);
  EXPECT_TRUE(e.BildJN->isEnabled());
}

TEST_F(PlakatEditor, OpenLoadsTheChosenPictureAndDeleteEmptiesIt) {
  const auto dialoge = dateidialog();
  frmPlakat& e = gezeigt();
  QTest::mouseClick(e.BildJN, Qt::LeftButton);
  // A real 30 by 20 BMP is written so that the scripted dialog returns a file the editor can load.
  const auto bmp = std::filesystem::temp_directory_path() / "plakat-bild.bmp";
  QImage bild(30, 20, QImage::Format_RGB32);
  bild.fill(Qt::blue);
  ASSERT_TRUE(bild.save(QString::fromStdString(bmp.string())));
  dialoge->choose(bmp.string());
  QTest::mouseClick(e.Oeffnen, Qt::LeftButton);
  ASSERT_EQ(dialoge->shown().size(), 1u);
  EXPECT_EQ(dialoge->shown()[0].filter, kBildfilter);
  EXPECT_EQ(e.Image1Bild.size(), QSize(30, 20));
  // The next dialog is cancelled, so the click on Open must leave the loaded picture in place.
  dialoge->cancel();
  QTest::mouseClick(e.Oeffnen, Qt::LeftButton);
  EXPECT_EQ(e.Image1Bild.size(), QSize(30, 20));  // a cancelled dialog keeps it
  QTest::mouseClick(e.Loeschen, Qt::LeftButton);
  EXPECT_TRUE(e.Image1Bild.isNull());
  std::filesystem::remove(bmp);
}

// A file picked under "Alle Dateien" that is no picture the editor loads (a metafile, say) is
// told by name, and the picture shown stays.
TEST_F(PlakatEditor, APictureThatDoesNotLoadIsToldByNameAndTheShownOneStays) {
  const auto dialoge = dateidialog();
  frmPlakat& e = gezeigt();
  click(*e.BildJN);
  const auto ordner = std::filesystem::temp_directory_path();
  const auto png = ordner / "plakat-bild.png";
  QImage bild(12, 8, QImage::Format_RGB32);
  bild.fill(Qt::red);
  ASSERT_TRUE(bild.save(QString::fromStdString(png.string())));
  const auto wmf = ordner / "Plakat Logo.wmf";
  // The .wmf file holds a few bytes the editor does not load as a picture; its name has a space,
  // which the message must keep.
  std::ofstream(wmf, std::ios::binary) << std::string("\xd7\xcd\xc6\x9a\0\0", 6);
  dialoge->choose(png.string());
  click(*e.Oeffnen);
  // A good picture is loaded first, so that keeping the shown picture can be checked after the
  // failed load.
  ASSERT_EQ(e.Image1Bild.size(), QSize(12, 8));
  const std::size_t vorher = boxes->shown().size();
  dialoge->choose(wmf.string());
  click(*e.Oeffnen);
  ASSERT_EQ(boxes->shown().size(), vorher + 1);
  // The file name is given without its folder, inside German quotation marks.
  EXPECT_THAT(boxes->shown().back().text, HasSubstr("„Plakat Logo.wmf“ lässt sich nicht als Bild laden"));
  EXPECT_EQ(e.Image1Bild.size(), QSize(12, 8));
  std::filesystem::remove(png);
  std::filesystem::remove(wmf);
}

// Metafiles do not load, so the picture dialog does not offer them.
TEST_F(PlakatEditor, PictureDialogOffersNoMetafiles) {
  const auto dialoge = dateidialog();
  frmPlakat& e = gezeigt();
  click(*e.BildJN);
  // Cancelled, so Open only shows the dialog and its filter can be read.
  dialoge->cancel();
  click(*e.Oeffnen);
  ASSERT_EQ(dialoge->shown().size(), 1u);
  EXPECT_THAT(dialoge->shown()[0].filter, AllOf(HasSubstr("*.bmp"), HasSubstr("*.png"), Not(HasSubstr("wmf")),
                                                Not(HasSubstr("emf")), Not(HasSubstr("Metafile"))));
}

TEST_F(PlakatEditor, BarsMirrorIntoTheirBoxesAndTheAspectRatioCouplesTheZoom) {
  frmPlakat& e = gezeigt();
  QTest::mouseClick(e.BildJN, Qt::LeftButton);
  e.HPos->setValue(150);
  EXPECT_EQ(e.Hpostext->text(), QStringLiteral("150"));
  e.Vpos->setValue(40);
  EXPECT_EQ(e.Vpostext->text(), QStringLiteral("40"));
  // With the aspect ratio off the bars move alone: HZoom at 80 leaves VZoom at 100.
  e.HZoom->setValue(80);
  EXPECT_EQ(e.VZoom->value(), 100);
  e.VZoom->setValue(60);
  // Switching the ratio on makes HZoom take VZoom's 60. From then on they move together, so HZoom
  // at 120 pulls VZoom to 120, and each text box mirrors its bar.
  QTest::mouseClick(e.Seitenverhaeltnis, Qt::LeftButton);
  EXPECT_EQ(e.HZoom->value(), 60);
  EXPECT_EQ(e.HZoomtext->text(), QStringLiteral("60"));
  e.HZoom->setValue(120);
  EXPECT_EQ(e.VZoom->value(), 120);
  EXPECT_EQ(e.VZoomText->text(), QStringLiteral("120"));
  countdownAus();
  // A keyboard step on the focused bar, as a user makes it, must restart the countdown.
  activate(e);
  e.HZoom->setFocus();
  pressKey(e, Qt::Key_Right);
  EXPECT_TRUE(neugestartet());
}

TEST_F(PlakatEditor, ValueBoxesCheckDigitsOnEveryKeyAndTheRangeOnEnter) {
  frmPlakat& e = gezeigt();
  QTest::mouseClick(e.BildJN, Qt::LeftButton);
  struct Fall {
    QLineEdit* feld;
    QScrollBar* balken;
    const char* getippt;
    int wert;         // the bar afterwards
    const char* box;  // start of the reported box, "" = none
  };
  // Worked cases: "300" is above the zoom's range, so the bar stays at 100. "1234" has too many
  // digits before the comma and "5,5" has a decimal the zoom refuses. "12,5" moves HPos to 12, the
  // fraction dropped. "5" and "20" are below the position ranges, so the bars keep 120 and 95.
  const Fall faelle[] = {
      {e.HZoomtext, e.HZoom, "55", 55, ""},
      {e.HZoomtext, e.HZoom, "300", 100, "Wert zu groß eingegeben!"},
      {e.VZoomText, e.VZoom, "1234", 100, "Zu viele Vorkommastellen Eingegeben!"},
      {e.VZoomText, e.VZoom, "5,5", 100, "Zu viele Nachkommastellen Eingegeben!"},
      {e.Hpostext, e.HPos, "12,5", 12, ""},
      {e.Hpostext, e.HPos, "5", 120, "Wert zu klein eingegeben!"},
      {e.Vpostext, e.Vpos, "199", 199, ""},
      {e.Vpostext, e.Vpos, "20", 95, "Wert zu klein eingegeben!"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.getippt);
    // Each bar is reset to its starting value (100 for zoom, 120 for HPos, 95 for Vpos), so a
    // refused entry leaves exactly that value, which the table expects.
    f.balken->setValue(f.balken == e.HZoom || f.balken == e.VZoom ? 100 : f.balken == e.HPos ? 120 : 95);
    f.feld->clear();  // Ctrl+A's key-up would check what the case before left there
    countdownAus();
    const std::size_t vorher = boxes->shown().size();
    eingeben(*f.feld, f.getippt, true);
    EXPECT_EQ(f.balken->value(), f.wert);
    const auto gezeigt = boxes->shown();
    // An empty expected box means no message and a restarted countdown. Otherwise the first new
    // message must begin with the text, carry the range title, and leave the countdown off.
    if (*f.box == 0) {
      EXPECT_EQ(gezeigt.size(), vorher);
      EXPECT_TRUE(neugestartet());
    } else {
      ASSERT_GT(gezeigt.size(), vorher);
      EXPECT_THAT(gezeigt[vorher].text, StartsWith(f.box));
      EXPECT_EQ(gezeigt[vorher].title, "Fehler Wertgrenzen Überschritten!");
      EXPECT_FALSE(neugestartet());
    }
  }
}

TEST_F(PlakatEditor, ShowPageChangesOnlyToAPageThePreviewHas) {
  frmPlakat& e = gezeigt();
  for (const char* nr : {"1", "2", "3"})
    storeEntry(QString::fromLatin1(nr), QStringLiteral("X"), QStringLiteral("1"));
  auto& vp = start().VSPrinter1;
  struct Fall {
    int seiten;        // pages in the preview
    const char* text;  // ArtNr
    int gezeigt;       // shown page afterwards (from 1)
  };
  // A case changes the page only when the preview has it. With 3 pages, "2" and "3" show pages 2
  // and 3; with only 2 pages, "3" stays on page 1; "9", which is in no list, stays on 1.
  const Fall faelle[] = {{3, "2", 2}, {3, "3", 3}, {2, "3", 1}, {3, "9", 1}, {3, "1", 1}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    // A blank document of f.seiten pages is built and page 1 is shown before each case, so every
    // case starts from the same preview.
    vp.StartDoc();
    for (int i = 1; i < f.seiten; ++i) vp.NewPage();
    vp.EndDoc();
    vp.setPreviewPage(1);
    e.setArtNrText(QString::fromLatin1(f.text));
    e.BlattAnzeigen();
    EXPECT_EQ(vp.PreviewPage(), f.gezeigt);
  }
}

TEST_F(PlakatEditor, ChoosingAListItemLoadsItAndShowsItsPageAndABadOneIsRemoved) {
  frmPlakat& e = gezeigt();
  storeEntry(QStringLiteral("1"), QStringLiteral("Eins"), QStringLiteral("1"));
  storeEntry(QStringLiteral("2"), QStringLiteral("Zwei"), QStringLiteral("2"));
  // An entry with a comma, which is not a valid article number, is added straight to the list;
  // Aktualisieren still draws a page for it, giving three pages.
  e.ArtNr->addItem(QStringLiteral("12,5"));  // as a sent list may hold it
  QTest::mouseClick(start().Aktualisieren, Qt::LeftButton);
  ASSERT_EQ(start().VSPrinter1.PageCount(), 3);
  e.ArtNr->setCurrentIndex(0);
  activate(e);
  click(*e.ArtNr->lineEdit());
  // Down moves from the first entry to the second, loads its texts into the boxes and shows its
  // page, 2.
  pressKey(e, Qt::Key_Down);
  EXPECT_EQ(e.ArtNrText(), QStringLiteral("2"));
  EXPECT_EQ(e.Bez1->text(), QStringLiteral("Zwei"));
  EXPECT_EQ(start().VSPrinter1.PreviewPage(), 2);
  const std::size_t vorher = boxes->shown().size();
  // Stepping onto the bad entry reports it, takes it out of the list and falls back to entry "1"
  // and its texts.
  pressKey(e, Qt::Key_Down);
  ASSERT_EQ(boxes->shown().size(), vorher + 1);
  EXPECT_THAT(boxes->shown().back().text, StartsWith("Zu viele Nachkommastellen Eingegeben!"));
  EXPECT_THAT(e.Liste(), ElementsAre("1", "2"));
  EXPECT_EQ(e.ArtNrText(), QStringLiteral("1"));
  EXPECT_EQ(e.Bez1->text(), QStringLiteral("Eins"));
}

TEST_F(PlakatEditor, ReadByEnterDrawsThePosterAndShowsItsPage) {
  frmPlakat& e = gezeigt();
  // Enter reads each number into the list; the boxes then show the last one read, 100021.
  for (const char* nr : {"100001", "100003", "100021"}) eingeben(*e.ArtNr->lineEdit(), nr, true);
  EXPECT_THAT(e.Liste(), ElementsAre("100001", "100003", "100021"));
  EXPECT_EQ(e.Bez1->text(), QStringLiteral("Außenputz"));
  // The second entry is selected, so after drawing the preview shows page 2, which holds 100003's
  // text.
  e.ArtNr->setCurrentIndex(1);
  QTest::mouseClick(start().Aktualisieren, Qt::LeftButton);
  ASSERT_EQ(start().VSPrinter1.PageCount(), 3);
  EXPECT_EQ(start().VSPrinter1.PreviewPage(), 2);
  EXPECT_NE(textBoxStarting(start().VSPrinter1.pages()[1].ops, "Dispersionsfarbe"), nullptr);
}

TEST_F(PlakatEditor, ScannedEanIsReadAsItsArticleAndHomeOpensTheSearch) {
  frmPlakat& e = gezeigt();
  // Another maker's EAN-13 and EAN-8: the server knows their articles.
  const QString ean13 = EANPruefziffer(QStringLiteral("400638110037"), false);
  eingeben(*e.ArtNr->lineEdit(), ean13.toUtf8().constData(), true);
  EXPECT_EQ(e.ArtNrText(), QStringLiteral("100002"));
  EXPECT_EQ(e.Bez1->text(), QStringLiteral("Fliesenkleber Flex"));
  // The company's own EAN carries the number in places 3 to 8.
  eingeben(*e.ArtNr->lineEdit(), "2010000300005", true);
  EXPECT_EQ(e.ArtNrText(), QStringLiteral("100003"));
  EXPECT_EQ(e.Bez1->text(), QStringLiteral("Dispersionsfarbe weiß"));
  EXPECT_THAT(e.Liste(), ElementsAre("100002", "100003"));

  // Home opens the article search, which the fixture records by name in modalShown.
  pressKey(e, Qt::Key_Home);
  EXPECT_THAT(modalShown, ::testing::Contains(std::string("FMArtsu")));
}

TEST_F(PlakatEditor, AWrongNumberIsReportedOnceAndNotRead) {
  frmPlakat& e = gezeigt();
  const std::size_t vorher = boxes->shown().size();
  // Seven digits is none of the accepted lengths, so one message is shown and nothing enters the
  // list.
  eingeben(*e.ArtNr->lineEdit(), "0100001", true);
  ASSERT_EQ(boxes->shown().size(), vorher + 1);
  EXPECT_EQ(boxes->shown().back().text, "Art.-Nr/EAN kann nur 6,8 oder 13-stellig sein");
  EXPECT_TRUE(e.Liste().isEmpty());
}

// A number typed over the last good one and not confirmed with Enter counts when the poster
// is printed, by the print button or Ctrl+P: a refused one is reported, the box shows the
// last good number again and nothing prints; a known one prints with its own data.
TEST_F(PlakatEditor, PrintingTakesATypedNumberAsEnterDoes) {
  frmPlakat& e = gezeigt();
  eingeben(*e.ArtNr->lineEdit(), "100050", true);
  // The two ways to print: Ctrl+P in the activated editor, or the main window's print button after
  // activating that window.
  const auto drucken = [&](bool strgP) {
    if (strgP) {
      activate(e);
      pressKey(e, Qt::Key_P, Qt::ControlModifier);
    } else {
      activate(start());
      click(*start().Drucken);
    }
  };
  // Each input is typed without Enter and refused when printing by either way. Each attempt adds
  // exactly one message, puts 100050 back in the box and sends no job.
  for (const char* eingabe : {"1000 50", "1000510", "4006381111999"}) {
    for (const bool strgP : {false, true}) {
      SCOPED_TRACE(std::string(eingabe) + (strgP ? " Ctrl+P" : " Druck"));
      const std::size_t meldungen = boxes->shown().size();
      eingeben(*e.ArtNr->lineEdit(), eingabe, false);
      drucken(strgP);
      EXPECT_EQ(boxes->shown().size(), meldungen + 1);
      EXPECT_EQ(e.ArtNrText(), QStringLiteral("100050"));
      EXPECT_TRUE(printer->jobs.empty());
    }
  }
  // A known number typed without Enter is read at print time. It becomes the second page of one
  // job, and that page shows 100003's own data, not 100050's.
  eingeben(*e.ArtNr->lineEdit(), "100003", false);
  drucken(true);
  ASSERT_EQ(printer->jobs.size(), 1U);
  ASSERT_EQ(printer->printed.size(), 2U);
  EXPECT_NE(textBoxStarting(printer->printed[1].ops, "Dispersionsfarbe"), nullptr);
  EXPECT_NE(textBoxStarting(printer->printed[1].ops, "ArtNr.: 100003"), nullptr);
  EXPECT_EQ(textBoxStarting(printer->printed[1].ops, "ArtNr.: 100050"), nullptr);
}

TEST_F(PlakatEditor, LeavingAPriceBoxFormatsItAndTheFocusGoesWhereTheUserSentIt) {
  frmPlakat& e = gezeigt();
  QLineEdit& preis = e.Hauptpreisfeld();
  eingeben(preis, "12,5", false);
  // Tab leaves the price box and formats "12,5" as "12,50"; the 7 typed next goes to the field Tab
  // moved to, not the price box.
  pressKey(e, Qt::Key_Tab);
  typeText(e, "7");
  EXPECT_EQ(preis.text(), QStringLiteral("12,50"));
  EXPECT_FALSE(preis.hasFocus());

  eingeben(preis, "3", false);
  // Clicking the number box formats a whole price "3" as "3,-", and the digits typed after it land
  // in the number box.
  click(*e.ArtNr->lineEdit());
  typeText(e, "100021");
  EXPECT_EQ(preis.text(), QStringLiteral("3,-"));
  EXPECT_TRUE(e.ArtNrText().endsWith(QStringLiteral("100021")));
}

TEST_F(PlakatEditor, ClosingClearsTheQueueUnlessItWasSent) {
  struct Fall {
    const char* wie;
    QStringList bleiben;
  };
  // Cancelling and closing empty the queue; only sending keeps both entries.
  const Fall faelle[] = {{"Abbrechen", {}}, {"Schliessen", {}}, {"Senden", {"1", "2"}}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.wie);
    frmPlakat& e = gezeigt();
    storeEntry(QStringLiteral("1"), QStringLiteral("Eins"), QStringLiteral("1"));
    storeEntry(QStringLiteral("2"), QStringLiteral("Zwei"), QStringLiteral("2"));
    const std::string wie = f.wie;
    if (wie == "Abbrechen") {
      QTest::mouseClick(e.pb_Abbrechen, Qt::LeftButton);
    } else if (wie == "Schliessen") {
      e.close();
    } else {
      SchildartDienste regal;
      regal.editorZeigen = [] { FormZeigen<Regal>(&fensterliste().holen<FMStart>()); };
      SchildartEintragen(QStringLiteral("SCHILD"), regal);
      QTest::mouseClick(e.cbSenden, Qt::LeftButton);
      Regal& r = FormHolen<Regal>();
      // The receiving editor gets the whole list with the last entry current. Every queued entry
      // carries the "AKTION!" headline, and the main window switches to the SCHILD kind.
      EXPECT_THAT(r.Liste(), ElementsAre("1", "2"));
      EXPECT_EQ(r.ArtNrText(), QStringLiteral("2"));
      EXPECT_EQ(r.Ueberschrift->text(), QStringLiteral("AKTION!"));
      EXPECT_EQ(r.Bez1->text(), QStringLiteral("Zwei"));
      EXPECT_TRUE(start().Option(QStringLiteral("SCHILD"))->isChecked());
      for (const char* nr : {"1", "2"})
        EXPECT_EQ(WarteschlangeLesen(QString::fromLatin1(nr), kUeberschrift), QStringLiteral("AKTION!"));
    }
    // Runs pending deferred deletes, so the closed editor is really unloaded before geladen is
    // checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(fensterliste().geladen<frmPlakat>());
    EXPECT_EQ(queueSections(), f.bleiben);
    fensterliste().entladen<Regal>();
    WarteschlangeLeeren();
    QTest::mouseClick(start().Option(QStringLiteral("A4N")), Qt::LeftButton);
  }
}

}  // namespace
}  // namespace vovida::test
