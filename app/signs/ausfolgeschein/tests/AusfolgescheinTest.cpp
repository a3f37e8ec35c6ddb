/*
 * Exercises the slip's editor and layout inside the main-window fixture. SetUp installs a scripted
 * file dialog, logs in for the sign kind and registers the editor, in that order, so that dialogs
 * opened during the run are answered by the script. The helpers come in three kinds. lesen drives
 * the editor's read directly. The first zeichnen draws the record as the main window reads it onto
 * the main window's printer. The second zeichnen and demoschein build and draw a record on a
 * printer of the fixture's own. The cases cover loading and reading articles, refused numbers, the
 * picture dialog, exact positions of both copies, fit messages, the record's contents, the
 * settings store, and a pixel comparison of the two halves.
 */
#include "MainWindowFixture.h"
#include "PageLayout.h"
#include "PageOps.h"

#include "UserInput.h"

#include <vovida/ausfolgeschein/AusfolgescheinEditor.h>
#include <vovida/base/Bilder.h>
#include <vovida/windows/FMStart.h>
#include <vovida/windows/Fenstergroesse.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/warteschlange/Firmenlogo.h>
#include <vovida/base/KestoapiHilfen.h>
#include <vovida/windows/PlakatGlobal.h>
#include <vovida/text/RuntimeError.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/windows/Schriftenladen.h>
#include <vovida/render/Textsatz.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/ausfolgeschein/frmAusfolgeschein.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>

#include <gmock/gmock.h>

#include <activex/Barcode.h>
#include <activex/RTFText2.h>
#include <activex/Renderer.h>
#include <registry/Registry.h>
#include <registry/Settings.h>
#include <services/FileDialog.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace vovida::test {
namespace {

using Mm = kesto::test::MmBox<0.05>;  // figures to a tenth of a millimetre
using kesto::activex::DrawOp;
using kesto::activex::PictureOp;
using kesto::activex::TextBoxOp;
using kesto::test::inMm;
using kesto::test::opsOf;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

// The user's whole settings store as text.
std::string einstellungen(const std::string& pfad = {}) {
  using namespace kesto::registry;
  // Walks the current user's store recursively and writes each key path followed by its values.
  // Non-string values are written as "#", so only string contents are compared exactly.
  std::string out = pfad + "\n";
  for (const auto& [name, wert] : values(Hive::CurrentUser, pfad))
    out += "  " + name + "=" +
           (std::holds_alternative<std::string>(wert) ? std::get<std::string>(wert) : "#") + "\n";
  // A subkey's path is its name alone at the root and "parent\child" below, matching the store's
  // backslash-separated paths.
  for (const std::string& unter : subkeys(Hive::CurrentUser, pfad))
    out += einstellungen(pfad.empty() ? unter : pfad + "\\" + unter);
  return out;
}

class AusfolgescheinTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The port must be set before logIn and the editor's registration, so that every file dialog
    // the editor opens goes to this script.
    dialoge = std::make_shared<kesto::services::ScriptedFileDialog>();
    kesto::services::setFileDialogPort(dialoge);
    logIn("AUSFOLGESCHEIN");
    AusfolgescheinEinrichten();
  }
  void TearDown() override {
    // The port is reset before the fixture tears down, so that no later case sees this script.
    kesto::services::setFileDialogPort(nullptr);
    MainWindowTest::TearDown();
  }
  frmAusfolgeschein& schein() { return FormHolen<frmAusfolgeschein>(); }
  void lesen(const char* nummer) {
    schein().ArtNr->setText(QString::fromLatin1(nummer));
    // Sets the number without key events and calls the read directly. This bypasses Enter
    // handling, such as the restore of the shown article's number on refusal.
    schein().Read_Click();
  }
  static void logoVerhaeltnis(const char* wert) {
    // Writes the logo proportion parameter that AusfolgescheindatenLesen turns into
    // logo.verhaeltnis. The "proportion" cases below show that an empty value, a non-number and 0
    // all become 0.
    ParameterSchreiben(QStringLiteral("PLAKAT"), QStringLiteral("F-LOGO-QZM"), QString::fromLatin1(wert));
  }
  // A run as the main window starts it: the record read from the windows.
  std::span<const DrawOp> zeichnen() {
    // Returns only the first page's operations. The slip draws a single sheet for both copies, so
    // page 0 holds everything.
    AusfolgescheinZeichnen(AusfolgescheindatenLesen(), start().VSPrinter1).fehlerWerfen();
    return start().VSPrinter1.pages()[0].ops;
  }
  // The slip's record drawn on a printer of its own.
  std::span<const DrawOp> zeichnen(const Ausfolgescheindaten& d) {
    // The fixture's own printer keeps these draws away from the main window's preview.
    AusfolgescheinZeichnen(d, drucker).fehlerWerfen();
    return drucker.pages()[0].ops;
  }
  // The record of the demo's article: its descriptions, picture and bar code, the slip
  // template and the logo.
  static Ausfolgescheindaten demoschein(const QString& nummer) {
    Ausfolgescheindaten d;
    d.umfeld.schrifttabelle = SchriftdefinitionenStand();
    Artikeldaten artikel;
    ArtikelLesen(nummer, Hauptwaehrung(), artikel);
    d.Bez1 = artikel.Bez1;
    d.Bez2 = artikel.Bez2;
    QFile vorlage(PfadAbbilden(Logoordner() + QStringLiteral("\\Ausfolgeschein.rtf")));
    // A missing template leaves rtf empty without error. BothCopiesLieWhereTheSlipPutsThem asserts
    // that it is non-empty.
    if (vorlage.open(QIODevice::ReadOnly)) d.rtf = vorlage.readAll().toStdString();
    d.bild = BildLaden(frmAusfolgeschein::Bildordner() + QStringLiteral("\\ausfolgeschein\\") + nummer +
                       QStringLiteral(".jpg"))
                 .value_or(QImage());
    kesto::activex::Barcode strichcode;
    // The bar code text is "220500" followed by the number padded to six digits, with the check
    // digit appended. For 100001 that is "220500100001" plus 3, giving 2205001000013, the same
    // value the read produces.
    strichcode.setText(EANPruefziffer(QStringLiteral("220500") + nummer.rightJustified(6, u'0'), false));
    strichcode.setOption(7, true);
    strichcode.RenderSize(138, 79);
    d.strichcode = strichcode.Picture();
    d.logo.bild = BildLaden(Logoordner() + QStringLiteral("\\Logo.bmp")).value_or(QImage());
    // With 0.3 the logo is drawn 75 × 22.5 mm.
    d.logo.verhaeltnis = 0.3;
    return d;
  }
  std::shared_ptr<kesto::services::ScriptedFileDialog> dialoge;
  kesto::activex::VSPrinter drucker;
};

TEST_F(AusfolgescheinTest, LoadSetsUpTheTextFromTheTemplateAndTheLogo) {
  frmAusfolgeschein& f = schein();
  EXPECT_EQ(f.AusfolgeRft->ButtonList(), frmAusfolgeschein::kSchaltflaechen);
  EXPECT_EQ(f.AusfolgeRft->LeftMargin(), 1);
  EXPECT_EQ(f.AusfolgeRft->RightMargin(), 9);
  EXPECT_EQ(f.AusfolgeRft->DefaultFontName(), "Helvetica");
  EXPECT_TRUE(f.AusfolgeRft->LanguageFile().ends_with("/rt20_de.lan"));
  EXPECT_TRUE(f.AusfolgeRft->Loaded());
  EXPECT_TRUE(f.AusfolgeRft->document()->toPlainText().contains(QStringLiteral("Übernahme prüfen")));
  EXPECT_FALSE(start().LogoBild.isNull());
  // A width below the wide value converted to pixels means the editor opens narrow, with the text
  // area hidden.
  EXPECT_LT(f.width(), frmAusfolgeschein::kBreit / kTwipsProPixel);
}

TEST_F(AusfolgescheinTest, ReadFillsDescriptionsBarCodeAndPicture) {
  struct Fall {
    const char* nummer;
    const char* strichcode;
    bool bild;
  };
  // "4711" is padded to "004711", giving 220500004711 plus check digit 8. Only 100001 has a
  // picture in the demo folder.
  const Fall faelle[] = {{"100001", "2205001000013", true}, {"4711", "2205000047118", false}};
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.nummer);
    lesen(fall.nummer);
    EXPECT_EQ(schein().Barcode1->Text(), QString::fromLatin1(fall.strichcode));
    EXPECT_FALSE(schein().Barcode1->Picture().isNull());
  }
  EXPECT_EQ(schein().Bez1->text(), QStringLiteral("Dübel-Sortiment"));
  // 4711 has no picture, so the picture read for 100001 stays.
  EXPECT_EQ(schein().Image1Bild.size(), QSize(300, 400));  // 100001's picture kept after 4711
}

TEST_F(AusfolgescheinTest, MissingPictureIsReportedAndKeepsThePicture) {
  lesen("100001");
  const QImage vorher = schein().Image1Bild;
  const std::size_t boxenVorher = boxes->shown().size();
  // 100002 has descriptions but no picture. The read reports once, keeps the earlier picture and
  // still takes the new descriptions.
  lesen("100002");
  const auto gezeigt = boxes->shown();
  ASSERT_EQ(gezeigt.size(), boxenVorher + 1);
  EXPECT_EQ(gezeigt.back().text,
            "Automatische Bildauswahl gescheitert\r\nBitte Artikelbild händisch angeben");
  EXPECT_EQ(gezeigt.back().title, "Fehler bei der Automatischen Bildauswahl");
  EXPECT_EQ(schein().Image1Bild, vorher);
  EXPECT_EQ(schein().Bez1->text(), QStringLiteral("Fliesenkleber Flex"));
}

// A number the read refuses leaves the slip's article whole: its number, descriptions and
// bar code stay together, never an earlier article's bar code under another number.
TEST_F(AusfolgescheinTest, ARefusedNumberKeepsTheArticleWithItsBarCode) {
  lesen("100001");
  // These are refused for three reasons: a letter, seven digits (neither 6, 8 nor 13), and an
  // unknown six-digit number. Each refusal must leave the earlier article's number, first line and
  // bar code unchanged.
  for (const char* nummer : {"12a", "1234567", "999999"}) {
    SCOPED_TRACE(nummer);
    lesen(nummer);
    EXPECT_EQ(schein().ArtNr->text(), QStringLiteral("100001"));
    EXPECT_EQ(schein().Bez1->text(), QStringLiteral("Zement CEM II 42,5"));
    EXPECT_EQ(schein().Barcode1->Text(), QStringLiteral("2205001000013"));
  }
}

// A slip without an article hands out nothing: Druck says the preview is empty.
TEST_F(AusfolgescheinTest, WithoutAnArticleNothingIsPrinted) {
  frmAusfolgeschein& f = schein();
  activate(f);
  replaceText(*f.ArtNr, QStringLiteral("999999"));
  pressKey(f, Qt::Key_Return);
  // With no article shown yet, a refused number empties the box, and Druck then finds nothing to
  // print.
  EXPECT_EQ(f.ArtNr->text(), QString());
  activate(start());
  click(*start().Drucken);
  EXPECT_EQ(boxTexts().back(), "Die Vorschau ist leer. Es gibt nichts zu drucken!");
  EXPECT_TRUE(printer->jobs.empty());
}

TEST_F(AusfolgescheinTest, EnterInTheNumberReadsTheArticleAndAClickChangesNoText) {
  frmAusfolgeschein& f = schein();
  activate(f);
  click(*f.ArtNr);
  EXPECT_EQ(f.ArtNr->text(), QString());
  typeText(f, QStringLiteral("100003"));
  pressKey(f, Qt::Key_Return);
  EXPECT_EQ(f.ArtNr->text(), QStringLiteral("100003"));
  EXPECT_EQ(f.Bez1->text(), QStringLiteral("Dispersionsfarbe weiß"));
  EXPECT_FALSE(f.Image1Bild.isNull());
  EXPECT_TRUE(boxTexts().empty());

  // A number of the wrong length: one box, no read of it, and the number of the article
  // shown comes back.
  replaceText(*f.ArtNr, QStringLiteral("0100001"));
  // Seven digits is the wrong length, so exactly one box appears. The descriptions stay and the
  // shown article's number replaces the typed one.
  pressKey(f, Qt::Key_Return);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"Art.-Nr/EAN kann nur 6,8 oder 13-stellig sein"});
  EXPECT_EQ(f.Bez1->text(), QStringLiteral("Dispersionsfarbe weiß"));
  EXPECT_EQ(f.ArtNr->text(), QStringLiteral("100003"));
}

TEST_F(AusfolgescheinTest, OpenStartsInThePictureFolderOfTheAutomaticRead) {
  schein().ArtNr->setText(QStringLiteral("100006"));
  // The expected start file is the automatic read's path for the number in the box, mapped to the
  // local file system.
  const QString bild =
      PfadAbbilden(frmAusfolgeschein::Bildordner() + QStringLiteral("\\ausfolgeschein\\100006.jpg"));
  dialoge->choose(bild.toStdString());
  QTest::mouseClick(schein().Oeffnen, Qt::LeftButton);
  ASSERT_EQ(dialoge->shown().size(), 1u);
  const std::string start = dialoge->shown()[0].fileName;
  EXPECT_EQ(start, bild.toStdString());
  EXPECT_NE(start.find("bilder_ausfolge"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(start));
  EXPECT_EQ(schein().Image1Bild.size(), QSize(300, 400));
  // Loeschen empties the picture the dialog just loaded.
  QTest::mouseClick(schein().Loeschen, Qt::LeftButton);
  EXPECT_TRUE(schein().Image1Bild.isNull());
}

// Metafiles do not load, so the picture dialog does not offer them.
TEST_F(AusfolgescheinTest, PictureDialogOffersNoMetafiles) {
  activate(schein());
  // Cancelling the dialog must leave the picture empty. Only the offered filter is inspected.
  dialoge->cancel();
  click(*schein().Oeffnen);
  ASSERT_EQ(dialoge->shown().size(), 1u);
  EXPECT_THAT(dialoge->shown()[0].filter, AllOf(HasSubstr("*.bmp"), Not(HasSubstr("wmf")),
                                                Not(HasSubstr("emf")), Not(HasSubstr("Metafile"))));
  EXPECT_TRUE(schein().Image1Bild.isNull());
}

TEST_F(AusfolgescheinTest, BothCopiesLieWhereTheSlipPutsThem) {
  const Ausfolgescheindaten d = demoschein(QStringLiteral("100001"));
  ASSERT_FALSE(d.rtf.empty());
  ASSERT_FALSE(d.bild.isNull());
  ASSERT_FALSE(d.logo.bild.isNull());
  const auto ops = zeichnen(d);
  const auto bilder = opsOf<PictureOp>(ops);
  const auto texte = opsOf<TextBoxOp>(ops);
  // Three pictures per copy in draw order: logo, picture, bar code. The indices below rely on this
  // order.
  ASSERT_EQ(bilder.size(), 6u);  // logo, picture, bar code per copy
  ASSERT_EQ(texte.size(), 8u);   // title, two lines, rich text per copy
  for (int kopie = 0; kopie < 2; ++kopie) {
    SCOPED_TRACE(kopie);
    // The lower copy is the upper one shifted by half the A4 height, 148.5 mm.
    const double v = kopie * 148.5;
    EXPECT_EQ(inMm(bilder[3 * kopie]->box), (Mm{115, v + 7, 75, 22.5}));
    EXPECT_EQ(inMm(bilder[3 * kopie + 1]->box), (Mm{15, v + 57, 42.75, 57}));
    const Mm strichcode = inMm(bilder[3 * kopie + 2]->box);
    EXPECT_EQ(strichcode, (Mm{70, v + 75, 36.5, 20.9}));
    const TextBoxOp& titel = *texte[4 * kopie];
    EXPECT_EQ(titel.text, "AUSFOLGESCHEIN");
    EXPECT_EQ(titel.style.font.name, "KIPP");
    EXPECT_NEAR(titel.box.left.mm(), 10, 0.01);
    EXPECT_NEAR(titel.box.top.mm(), v + 15, 0.01);
    EXPECT_NEAR(titel.box.width.mm(), 90, 0.01);
    EXPECT_EQ(texte[4 * kopie + 1]->text, "Zement CEM II 42,5");
    EXPECT_NEAR(texte[4 * kopie + 1]->box.top.mm(), v + 35, 0.01);
    // The second line lies 6 mm below the first, which is the line spacing of slot 23 in the demo
    // font table.
    EXPECT_NEAR(texte[4 * kopie + 2]->box.top.mm(), v + 41, 0.01);
    const TextBoxOp& rich = *texte[4 * kopie + 3];
    EXPECT_TRUE(rich.richText);
    EXPECT_EQ(inMm(rich.box), (Mm{110, v + 34, 95, 90}));
    EXPECT_NE(rich.text.find("\\'dc"), std::string::npos);  // the template's umlauts
  }
  // After drawing, the printer is back in plain-text mode and holds no open document.
  EXPECT_FALSE(drucker.RichText());
  EXPECT_FALSE(drucker.documentOpen());
}

// A line spacing in the font table that is no number stops the slip with the error naming
// slot and field, as every other field of the table does, instead of printing with none.
TEST_F(AusfolgescheinTest, ASpacingThatIsNoNumberIsNamed) {
  // Writes a non-number into field 4 of slot 23, the spacing that the description lines use.
  Schriftdefinitionen().setzen(23, 4, QStringLiteral("eng"));
  const Ausfolgescheindaten d = demoschein(QStringLiteral("100001"));
  try {
    zeichnen(d);
    ADD_FAILURE() << "printed with no spacing";
  } catch (const RuntimeError& e) {
    EXPECT_THAT(e.description().toStdString(), HasSubstr("Schrift 23, Feld 4 der Schriftartendefinition"));
  }
}

TEST_F(AusfolgescheinTest, OkKeepsTheEditsAndCancelGoesBackToTheTemplate) {
  lesen("100001");
  schein().AusfolgeRft->setRtf("{\\rtf1 Eigener Text\\par}");
  // OK only hides the editor. A record read afterwards still carries the read article and the
  // edited rich text.
  QTest::mouseClick(schein().OKButton, Qt::LeftButton);
  EXPECT_FALSE(schein().isVisible());
  auto texte = opsOf<TextBoxOp>(zeichnen());
  EXPECT_EQ(texte[1]->text, "Zement CEM II 42,5");
  EXPECT_NE(texte[3]->text.find("Eigener Text"), std::string::npos);

  // Cancel unloads the editor. The next record comes from a freshly loaded editor: caption texts,
  // the template's text, and no picture or bar code, so only the two logos remain.
  QTest::mouseClick(schein().CancelButton, Qt::LeftButton);
  EXPECT_FALSE(fensterliste().geladen<frmAusfolgeschein>());
  texte = opsOf<TextBoxOp>(zeichnen());
  EXPECT_EQ(texte[1]->text, "Bezeichnung 1");
  EXPECT_EQ(texte[3]->text.find("Eigener Text"), std::string::npos);
  EXPECT_NE(texte[3]->text.find("Abholung"), std::string::npos);
  EXPECT_EQ(opsOf<PictureOp>(start().VSPrinter1.pages()[0].ops).size(), 2u);  // the logos only
}

TEST_F(AusfolgescheinTest, TextButtonTwiceRestoresTheWidth) {
  frmAusfolgeschein& f = schein();
  f.show();
  const int schmal = f.width();
  // The text button widens the window to at least the wide width and shows the text area. A second
  // click restores the narrow width exactly and hides the area.
  QTest::mouseClick(f.RFTJN, Qt::LeftButton);
  EXPECT_GE(f.width(), frmAusfolgeschein::kBreit / kTwipsProPixel);
  EXPECT_TRUE(f.AusfolgeRft->isVisible());
  QTest::mouseClick(f.RFTJN, Qt::LeftButton);
  EXPECT_EQ(f.width(), schmal);
  EXPECT_FALSE(f.AusfolgeRft->isVisible());
}

TEST_F(AusfolgescheinTest, TypingInTheTextAnswersNotificationEleven) {
  frmAusfolgeschein& f = schein();
  f.show();
  // The edit and loaded flags are cleared and the main window's rebuild action disabled, so that
  // only the notification handler can set them again.
  f.AusfolgeRft->setEditState(false);
  f.AusfolgeRft->setLoaded(false);
  start().BildAufbauen.setEnabled(false);
  QTest::mouseClick(f.AusfolgeRft->editor()->viewport(), Qt::LeftButton);
  QTest::keyClicks(f.AusfolgeRft->editor(), "x");
  // The control reports the edit once the events that made it are done.
  QCoreApplication::processEvents();
  // Re-enabling the rebuild action shows the main window was told the slip changed.
  EXPECT_TRUE(start().BildAufbauen.Enabled());  // an edit of the slip
  EXPECT_TRUE(f.AusfolgeRft->EditState());
  EXPECT_TRUE(f.AusfolgeRft->Loaded());
}

TEST_F(AusfolgescheinTest, MissingTemplateAndLogoDoNotStopTheEditor) {
  // Opens the editor once so the logo is loaded, then unloads it before the logo folder is pointed
  // elsewhere.
  schein();  // an earlier opening loaded the logo
  fensterliste().entladen<frmAusfolgeschein>();
  const QImage logo = start().LogoBild;
  ASSERT_FALSE(logo.isNull());
  const QString leer = QDir::temp().filePath(QStringLiteral("kein-logo"));
  QDir().mkpath(leer);
  // Slashes become "@", the folder separator the parameter uses. The folder exists but holds
  // neither template nor logo.
  ParameterSchreiben(QStringLiteral("PLAKAT"), QStringLiteral("FIRMENLOGO"),
                     QString(leer).replace(u'/', u'@'));
  frmAusfolgeschein& f = schein();
  EXPECT_TRUE(f.AusfolgeRft->document()->toPlainText().isEmpty());
  EXPECT_EQ(f.AusfolgeRft->ButtonList(), frmAusfolgeschein::kSchaltflaechen);
  // A logo folder without a logo leaves the main window's earlier logo in place, and no message
  // box appears.
  EXPECT_EQ(start().LogoBild, logo);
  EXPECT_EQ(boxes->shown().size(), 0u);
}

TEST_F(AusfolgescheinTest, LogoRatioOfNoneGivesNoLogo) {
  Ausfolgescheindaten d;
  d.umfeld.schrifttabelle = SchriftdefinitionenStand();
  d.logo.bild = demoschein(QStringLiteral("100001")).logo.bild;
  const auto ohne = opsOf<PictureOp>(zeichnen(d));
  // This record has a logo image but no product picture or bar code. With the proportion as the
  // record starts it, nothing at all is drawn as a picture.
  EXPECT_EQ(ohne.size(), 0u);  // no logo; no picture or bar code either
  d.logo.verhaeltnis = 0.5;
  const auto bilder = opsOf<PictureOp>(zeichnen(d));
  ASSERT_EQ(bilder.size(), 2u);
  // A proportion of 0.5 gives a logo 75 × 37.5 mm, at 7 mm below the upper copy's top.
  EXPECT_EQ(inMm(bilder[0]->box), (Mm{115, 7, 75, 37.5}));
}

// The record of a run: the editor's controls, the logo and its proportion and the main
// window's switches, each as it stands when the run starts.
TEST_F(AusfolgescheinTest, RecordCarriesTheEditorAndTheMainWindow) {
  const QImage logoBild(40, 12, QImage::Format_RGB32);
  struct Fall {
    const char* was;
    std::function<void()> setzen;
    std::function<void(const Ausfolgescheindaten&)> pruefen;
  };
  // The cases run in order against one fixture, and each change stays in place for the next. For
  // example, "picture deleted" acts on the article read two cases earlier, so reordering changes
  // what is checked.
  const Fall faelle[] = {
      {"template", [] {},
       [](const Ausfolgescheindaten& d) {
         EXPECT_NE(d.rtf.find("\\'dc"), std::string::npos);  // the template's umlauts
         EXPECT_EQ(d.Bez1, QStringLiteral("Bezeichnung 1"));
         EXPECT_EQ(d.Bez2, QStringLiteral("Bezeichnung 2"));
         EXPECT_TRUE(d.bild.isNull());
         EXPECT_TRUE(d.strichcode.isNull());
       }},
      {"article read", [&] { lesen("100001"); },
       [&](const Ausfolgescheindaten& d) {
         EXPECT_EQ(d.Bez1, QStringLiteral("Zement CEM II 42,5"));
         EXPECT_EQ(d.Bez2, schein().Bez2->text());
         EXPECT_EQ(d.bild.size(), QSize(300, 400));
         EXPECT_FALSE(d.strichcode.isNull());
         EXPECT_EQ(d.strichcode, schein().Barcode1->Picture());
       }},
      {"lines typed",
       [&] {
         schein().Bez1->setText(QStringLiteral("Straße „groß“ – 5 €"));
         schein().Bez2->setText(QStringLiteral("zweite"));
       },
       [](const Ausfolgescheindaten& d) {
         EXPECT_EQ(d.Bez1, QStringLiteral("Straße „groß“ – 5 €"));
         EXPECT_EQ(d.Bez2, QStringLiteral("zweite"));
       }},
      {"rich text", [&] { schein().AusfolgeRft->setRtf("{\\rtf1 Eigener Text\\par}"); },
       [](const Ausfolgescheindaten& d) { EXPECT_NE(d.rtf.find("Eigener Text"), std::string::npos); }},
      {"picture deleted", [&] { QTest::mouseClick(schein().Loeschen, Qt::LeftButton); },
       [](const Ausfolgescheindaten& d) { EXPECT_TRUE(d.bild.isNull()); }},
      {"logo", [&] { start().LogoBild = logoBild; },
       [&](const Ausfolgescheindaten& d) { EXPECT_EQ(d.logo.bild, logoBild); }},
      // A proportion that is empty or no number gives no logo instead of ending the run.
      {"proportion 0,5", [] { logoVerhaeltnis("0,5"); },
       [](const Ausfolgescheindaten& d) { EXPECT_EQ(d.logo.verhaeltnis, 0.5); }},
      {"proportion empty", [] { logoVerhaeltnis(""); },
       [](const Ausfolgescheindaten& d) { EXPECT_EQ(d.logo.verhaeltnis, 0); }},
      {"proportion no number", [] { logoVerhaeltnis("x"); },
       [](const Ausfolgescheindaten& d) { EXPECT_EQ(d.logo.verhaeltnis, 0); }},
      {"proportion 0", [] { logoVerhaeltnis("0"); },
       [](const Ausfolgescheindaten& d) { EXPECT_EQ(d.logo.verhaeltnis, 0); }},
      {"grid", [&] { start().Raster->setChecked(true); },
       [](const Ausfolgescheindaten& d) { EXPECT_TRUE(d.umfeld.raster); }},
      {"no grid", [&] { start().Raster->setChecked(false); },
       [](const Ausfolgescheindaten& d) { EXPECT_FALSE(d.umfeld.raster); }},
      {"base price", [&] { start().Grundpreis->setChecked(true); },
       [](const Ausfolgescheindaten& d) { EXPECT_TRUE(d.umfeld.grundpreis); }},
      {"two prices", [&] { start().ZweiPreise->setChecked(true); },
       [](const Ausfolgescheindaten& d) { EXPECT_TRUE(d.umfeld.waehrungen.zweiPreise); }},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.was);
    fall.setzen();
    fall.pruefen(AusfolgescheindatenLesen());
  }
}

TEST_F(AusfolgescheinTest, TheSlipLeavesTheSettingsStoreAlone) {
  // A snapshot of the whole user store before the editor reads, confirms, draws, cancels and draws
  // again. Any write during these steps makes the two texts differ.
  const std::string vorher = einstellungen();
  lesen("100001");
  schein().AusfolgeRft->setRtf("{\\rtf1 neu}");
  QTest::mouseClick(schein().OKButton, Qt::LeftButton);
  zeichnen();
  QTest::mouseClick(schein().CancelButton, Qt::LeftButton);
  zeichnen();
  EXPECT_EQ(einstellungen(), vorher);
}

// Long descriptions stay in their lines: line 1 never runs over line 2, nothing leaves its half.
TEST_F(AusfolgescheinTest, LongDescriptionsStayInTheirLines) {
  // Each half of the A4 page in millimetres (left, top, width, height). checkLayout reports
  // anything crossing from one half into the other.
  const std::vector<kesto::test::Outline> haelften{{0, 0, 210, 148.5}, {0, 148.5, 210, 148.5}};
  for (const char* nummer : {"100001", "100023", "100050", "100051", "getippt"}) {
    SCOPED_TRACE(nummer);
    const bool getippt = std::string(nummer) == "getippt";
    Ausfolgescheindaten d = demoschein(QString::fromLatin1(getippt ? "100051" : nummer));
    if (getippt) {  // lines typed longer than any article's
      d.Bez1 = QString(3, u'W') + QStringLiteral(" Verlängerungskabel mit Schutzkontakt 25 m orange");
      d.Bez2 = QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitänsmütze");
    }
    EXPECT_THAT(kesto::test::checkLayout(zeichnen(d), haelften), ::testing::IsEmpty());
    kesto::test::savePageImages(drucker.pages(), std::string("Ausfolgeschein-") + nummer);
  }
}

// Every text too long for the slip is named in one message, not one per Druck.
TEST_F(AusfolgescheinTest, EveryTextTooLongIsNamedInOneMessage) {
  frmAusfolgeschein& f = schein();
  activate(f);
  replaceText(*f.ArtNr, QStringLiteral("100001"));
  pressKey(f, Qt::Key_Return);
  const QString lang =
      QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitänsmütze mit Goldrand ").repeated(5).trimmed();
  replaceText(*f.Bez1, lang);
  replaceText(*f.Bez2, lang);
  const std::size_t vorher = boxTexts().size();
  activate(start());
  click(*start().Drucken);
  ASSERT_EQ(boxTexts().size(), vorher + 1);
  // Both lines are named in the single message, and no print job is started.
  EXPECT_THAT(boxTexts().back(), HasSubstr("„Bezeichnung 1“ und „Bezeichnung 2“ passen auch in"));
  EXPECT_TRUE(printer->jobs.empty());

  // A free text too long and one line too long: both in one message.
  Ausfolgescheindaten d = demoschein(QStringLiteral("100001"));
  d.Bez2 = lang;
  d.rtf = "{\\rtf1 " + QStringLiteral("Verlängerungskabel ").repeated(400).toStdString() + "}";
  try {
    zeichnen(d);
    ADD_FAILURE() << "kein Passfehler";
  } catch (const Passfehler& e) {
    EXPECT_THAT(
        e.meldung().toStdString(),
        AllOf(HasSubstr("„Bezeichnung 2“ passt auch in"), Not(HasSubstr("Bezeichnung 1")),
              HasSubstr("Der Text passt auch verkleinert"), HasSubstr("Bitte kürzen Sie die Texte.")));
  }
}

// The demo slip of 100001 as the user sees it; KESTO_SCREENSHOTS names a folder to keep it.
TEST_F(AusfolgescheinTest, DemoSlipOnThePage) {
  zeichnen(demoschein(QStringLiteral("100001")));
  // A resolution at which half the page is a whole number of pixels (1000), so that the
  // halves compare pixel for pixel.
  const QImage seite = kesto::activex::renderPageImage(drucker.pages()[0], 25.4 * 1000 / 148.5);
  if (const QByteArray ordner = qgetenv("KESTO_SCREENSHOTS"); !ordner.isEmpty())
    seite.save(QString::fromUtf8(ordner) + QStringLiteral("/ausfolgeschein-100001.png"));
  // Both halves alike: the lower copy is the upper one 148.5 mm further down.
  const int halbe = 1000;
  int gleich = 0, dunkel = 0;
  for (int y = 0; y < halbe; ++y)
    for (int x = 0; x < seite.width(); ++x) {
      const QRgb oben = seite.pixel(x, y);
      // Only dark pixels of the upper half are counted (grey below 128). Each is matched against
      // the pixel 1000 rows lower with a tolerance of 40 grey levels.
      if (qGray(oben) < 128) {
        ++dunkel;
        if (std::abs(qGray(oben) - qGray(seite.pixel(x, y + halbe))) < 40) ++gleich;
      }
    }
  EXPECT_GT(dunkel, 1000);
  // At least 90 % of the upper copy's dark pixels must recur in the lower copy. The count of over
  // 1000 dark pixels keeps a nearly blank page from passing.
  EXPECT_GT(gleich, dunkel * 9 / 10);
}

}  // namespace
}  // namespace vovida::test
