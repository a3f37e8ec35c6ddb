// The free-design editor and the print choice driven as a user does: opened from the
// main window's sign-kind option, typed into and clicked with QTest on shown windows.
#include "frmEigenbauFixture.h"

#include <gmock/gmock.h>

namespace vovida::test {
namespace {

// Choosing another kind and then the free design again, with its editor open all along:
// Druck sends the free design's pages, not the other kind's sheet the preview still shows.
TEST_F(frmEigenbauTest, BackToTheFreeDesignDruckPrintsItsPages) {
  FliesenEinrichten();
  for (const char* nr : {"200001", "200002"}) saveDesign("Demo", nr, "50");
  mitArtikelinfo("Demo");
  oeffnen();
  advanceTime(std::chrono::milliseconds(500));
  artKlicken("FVK");
  advanceTime(std::chrono::milliseconds(500));
  artKlicken("EIGENBAU");
  std::vector<QString> zeilen;
  const std::vector<std::string> seiten = druckenInPdf(zeilen);
  ASSERT_EQ(seiten.size(), 2u);
  EXPECT_NE(seiten[0].find("ArtNr.: 200001"), std::string::npos) << seiten[0];
  EXPECT_NE(seiten[1].find("ArtNr.: 200002"), std::string::npos) << seiten[1];
}

// An article deleted just before Druck is neither in the choice nor on the sheet.
TEST_F(frmEigenbauTest, ADeletedArticleIsNotPrinted) {
  for (const char* nr : {"200001", "200003", "200005"}) saveDesign("Demo", nr, "50");
  mitArtikelinfo("Demo");
  frmEigenbau& f = oeffnen();
  advanceTime(std::chrono::milliseconds(500));
  ASSERT_EQ(start().VSPrinter1.PageCount(), 3);
  activate(f);
  eintragKlicken(f.ArtNr, QStringLiteral("200003"));
  ASSERT_EQ(f.ArtNr->currentText(), u"200003");
  click(*f.ArtNrLoeschen);
  std::vector<QString> zeilen;
  const std::vector<std::string> seiten = druckenInPdf(zeilen);
  ASSERT_EQ(zeilen.size(), 2u);
  EXPECT_TRUE(zeilen[0].startsWith(u";200001;")) << zeilen[0].toStdString();
  EXPECT_TRUE(zeilen[1].startsWith(u";200005;")) << zeilen[1].toStdString();
  ASSERT_EQ(seiten.size(), 2u);
  EXPECT_NE(seiten[0].find("ArtNr.: 200001"), std::string::npos) << seiten[0];
  EXPECT_NE(seiten[1].find("ArtNr.: 200005"), std::string::npos) << seiten[1];
  EXPECT_EQ(seiten[1].find("200003"), std::string::npos) << seiten[1];
}

TEST_F(frmEigenbauTest, WithoutADesignTheNameIsAskedUntilGivenThenTheDefaultsShow) {
  eingaben->answer("");
  eingaben->answer("Sommer");
  frmEigenbau& f = oeffnen();
  ASSERT_EQ(eingaben->shown().size(), 2u);
  EXPECT_EQ(eingaben->shown()[0].title, "Vovida Eigenbau Nahmenseingabe");
  EXPECT_EQ(f.windowTitle(), u"Eigenschaften des Eigenbauplakates");
  EXPECT_EQ(f.SpeicherName->currentText(), u"Sommer");
  EXPECT_EQ(f.B->text(), u"95");
  EXPECT_EQ(f.H->text(), u"120");
  EXPECT_EQ(f.Ueberschrift->text(), u"SEHENSWERTE PREISE");
  EXPECT_EQ(f.t_BreiteTextmarke->text(), u"75");
  EXPECT_EQ(f.t_SrLinks->text(), u"15");
  EXPECT_TRUE(f.c_Werbetext->isChecked());
  EXPECT_TRUE(f.c_Preis->isChecked());
  EXPECT_FALSE(f.B_Z->State());
  EXPECT_TRUE(f.B_LB->State());
  EXPECT_EQ(eigenbauGlobale().EigenbauAusrichtung, 2);
  EXPECT_FALSE(f.PreisATS->isEnabled());
  EXPECT_TRUE(f.RTFText->isHidden());
  EXPECT_EQ(f.t_Fileablage->text(), richTextFolder());
  // The body is the template, in the main window's rich-text control.
  EXPECT_TRUE(QString::fromStdString(start().RTF->Rtf()).contains(u"VORLAGE"));
  EXPECT_TRUE(start().RTF->Loaded());
  bildSpeichern(f, "frmEigenbau");
}

TEST_F(frmEigenbauTest, CancellingTheNamePromptUnloadsTheEditor) {
  // The name prompt once repeated until a name was given, so the user could not cancel.
  eingaben->cancel();
  waehlen("EIGENBAU");
  EXPECT_EQ(eingaben->shown().size(), 1u);
  EXPECT_EQ(editor(), nullptr);
  EXPECT_TRUE(designwerte().empty());
}

// OK on a blank name says why the name is asked again.
TEST_F(frmEigenbauTest, ABlankNameIsRefusedWithAMessageAndAskedAgain) {
  eingaben->answer("");
  eingaben->answer("   ");
  eingaben->answer("Herbst");
  frmEigenbau& f = oeffnen();
  EXPECT_EQ(eingaben->shown().size(), 3u);
  const std::string meldung =
      "Ohne Namen kann das Eigenbauplakat nicht gespeichert werden.\r\nBitte geben Sie einen Namen ein!";
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{meldung, meldung}));
  EXPECT_EQ(f.SpeicherName->currentText(), u"Herbst");
}

// Cancel leaves no kind chosen without its editor: the one chosen before comes back.
TEST_F(frmEigenbauTest, CancellingTheNamePromptGoesBackToTheKindChosenBefore) {
  start().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&start()));
  QRadioButton& a3 = *start().Option(QStringLiteral("A3N"));
  click(a3, QPoint(6, a3.height() / 2));
  ASSERT_EQ(startglobale().Plakatart, u"A3N");
  eingaben->cancel();
  QRadioButton& eigenbau = *start().Option(QStringLiteral("EIGENBAU"));
  click(eigenbau, QPoint(6, eigenbau.height() / 2));
  QCoreApplication::processEvents();
  EXPECT_EQ(editor(), nullptr);
  EXPECT_TRUE(a3.isChecked());
  EXPECT_FALSE(eigenbau.isChecked());
  EXPECT_EQ(startglobale().Plakatart, u"A3N");
}

// Sizes, margins and extra-price places as typed: a value the design cannot take is
// refused with a message naming the box, which gets back the value taken before; a value
// it takes is what is saved.
TEST_F(frmEigenbauTest, SizeMarginAndPlaceBoxesRefuseWhatTheDesignCannotTake) {
  eingaben->answer("Masse");
  frmEigenbau& f = oeffnen();
  activate(f);
  click(*f.TabFeld, f.TabFeld->tabRect(2).center());
  ASSERT_EQ(f.B->text(), u"95");
  const struct Fall {
    QLineEdit* box;
    const char* eingabe;
    const char* meldung;  // nullptr: taken
    const char* danach;
  } faelle[] = {
      {f.B, "abc",
       "Breite der Umrandung: Keine gültige Zahl eingegeben!\r\nErlaubt sind Werte von 10 bis 180.", "95"},
      {f.B, "0", "Breite der Umrandung zu klein eingegeben!\r\nErlaubt sind Werte von 10 bis 180.", "95"},
      {f.B, "99999", "Breite der Umrandung zu groß eingegeben!\r\nErlaubt sind Werte von 10 bis 180.", "95"},
      {f.B, "120", nullptr, "120"},
      {f.H, "-5", "Höhe der Umrandung zu klein eingegeben!\r\nErlaubt sind Werte von 10 bis 267.", "120"},
      {f.t_SrLinks, "150", "Seitenrand links zu groß eingegeben!\r\nErlaubt sind Werte von 0 bis 100.", "15"},
      {f.t_EinrueckungLR, "x",
       "Rahmen-Einrückung links/rechts: Keine gültige Zahl eingegeben!\r\nErlaubt sind Werte von 0 bis 60.",
       "5"},
      {f.t_EinrueckungOU, "7", nullptr, "7"},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.eingabe);
    const std::size_t vorher = boxTexts().size();
    replaceText(*fall.box, QString::fromUtf8(fall.eingabe));
    pressKey(f, Qt::Key_Return);
    const std::vector<std::string> alle = boxTexts();
    ASSERT_GE(alle.size(), vorher);
    const std::vector<std::string> neu(alle.begin() + static_cast<std::ptrdiff_t>(vorher), alle.end());
    EXPECT_EQ(neu, fall.meldung ? std::vector<std::string>{fall.meldung} : std::vector<std::string>{});
    EXPECT_EQ(fall.box->text(), QString::fromUtf8(fall.danach));
  }
  // A place of an extra price.
  click(*f.TabFeld, f.TabFeld->tabRect(3).center());
  replaceText(*f.txt_PZ_X[0], QStringLiteral("abc"));
  pressKey(f, Qt::Key_Return);
  EXPECT_EQ(boxTexts().back(),
            "Zusatzpreis 1 X: Keine gültige Zahl eingegeben!\r\nErlaubt sind Werte von 0 bis 210.");
  EXPECT_EQ(f.txt_PZ_X[0]->text(), u"50");

  click(*f.Uebernehmen);
  EXPECT_EQ(kesto::registry::GetSetting("Vovida\\Eigenbau", "Masse", "Breite"), "120");
  EXPECT_EQ(kesto::registry::GetSetting("Vovida\\Eigenbau", "Masse", "Rahmen OU"), "7");
}

// A size typed but not yet taken is not drawn: the preview keeps the size taken before,
// and so does the design when the box refuses it.
TEST_F(frmEigenbauTest, ThePreviewNeverDrawsASizeTheBoxHasNotTaken) {
  eingaben->answer("Masse");
  frmEigenbau& f = oeffnen();
  activate(f);
  click(*f.TabFeld, f.TabFeld->tabRect(2).center());
  for (const char* eingabe : {"abc", "0", "99999"}) {
    SCOPED_TRACE(eingabe);
    replaceText(*f.B, QString::fromUtf8(eingabe));
    EXPECT_EQ(eigenbauModell().breite, u"95");
    advanceTime(std::chrono::milliseconds(500));
    click(*start().Aktualisieren);
    for (const std::string& t : boxTexts()) EXPECT_EQ(t.find("Typen"), std::string::npos) << t;
    pressKey(f, Qt::Key_Return);
    EXPECT_EQ(f.B->text(), u"95");
    EXPECT_EQ(eigenbauModell().breite, u"95");
  }
}

// An article number the checks refuse gives way to the article the fields hold: a save
// never stores that article's data under the refused number.
TEST_F(frmEigenbauTest, ARefusedArticleNumberGivesWayToTheArticleShown) {
  frmEigenbau& f = oeffnenMitArtikel("Sommer", QStringLiteral("100003"));
  ASSERT_EQ(f.Bez1->text(), u"Dispersionsfarbe weiß");
  for (const char* eingabe : {"1000510", "1000 50", "12a45", "4006381111999", "999999"}) {
    SCOPED_TRACE(eingabe);
    const std::size_t vorher = boxTexts().size();
    replaceText(*f.ArtNr->lineEdit(), QString::fromUtf8(eingabe));
    pressKey(f, Qt::Key_Return);
    EXPECT_EQ(boxTexts().size(), vorher + 1);
    EXPECT_EQ(f.ArtNr->currentText(), u"100003");
    EXPECT_EQ(eigenbauModell().ArtNr.Text, u"100003");
    EXPECT_EQ(f.Bez1->text(), u"Dispersionsfarbe weiß");
  }
  click(*f.Uebernehmen);
  EXPECT_EQ(eigenbauModell().ArtNr.List, QStringList{QStringLiteral("100003")});
}

// A number typed over the shown article and not confirmed with Enter counts when the design
// is printed, by Druck or by Ctrl+P in the editor: a refused one is reported, the box shows
// the article again and nothing prints; a known one is read and prints with its own data.
TEST_F(frmEigenbauTest, PrintingTakesATypedNumberAsEnterDoes) {
  frmEigenbau& f = oeffnenMitArtikel("Sommer", QStringLiteral("100003"));
  ASSERT_EQ(f.Bez1->text(), u"Dispersionsfarbe weiß");
  for (const char* eingabe : {"1000510", "1000 50", "4006381111999"}) {
    for (const bool strgP : {false, true}) {
      SCOPED_TRACE(std::string(eingabe) + (strgP ? " Ctrl+P" : " Druck"));
      const std::size_t meldungen = boxTexts().size();
      const int dialoge = printer->dialogs;
      activate(f);
      replaceText(*f.ArtNr->lineEdit(), QString::fromUtf8(eingabe));
      if (strgP) {
        pressKey(f, Qt::Key_P, Qt::ControlModifier);
      } else {
        activate(start());
        click(*start().Drucken);
      }
      EXPECT_EQ(boxTexts().size(), meldungen + 1);
      EXPECT_EQ(f.ArtNr->currentText(), u"100003");
      EXPECT_EQ(f.Bez1->text(), u"Dispersionsfarbe weiß");
      EXPECT_EQ(printer->dialogs, dialoge);
      EXPECT_TRUE(printer->jobs.empty());
    }
  }
  activate(f);
  replaceText(*f.ArtNr->lineEdit(), QStringLiteral("100050"));
  std::vector<QString> zeilen;
  const std::vector<std::string> seiten = druckenInPdf(zeilen);
  EXPECT_EQ(f.ArtNr->currentText(), u"100050");
  ASSERT_FALSE(seiten.empty());
  EXPECT_NE(seiten.back().find("Akku-Bohrschrauber"), std::string::npos) << seiten.back();
  EXPECT_EQ(seiten.back().find("Dispersionsfarbe"), std::string::npos) << seiten.back();
}

// The base price on the paper is that of the price that prints, typed and not taken
// before Druck as well; the box says the same.
TEST_F(frmEigenbauTest, TheBasePriceFollowsThePriceThatPrints) {
  frmEigenbau& f = oeffnenMitArtikel("Sommer", QStringLiteral("100003"));
  ASSERT_EQ(f.Grundpreis->text(), QStringLiteral("10 l (Grundpreis 1l = 3,99 EUR)"));
  activate(f);
  replaceText(*f.PreisEUR, QStringLiteral("1.234,50"));
  std::vector<QString> zeilen;
  const std::vector<std::string> seiten = druckenInPdf(zeilen);
  ASSERT_EQ(seiten.size(), 1u);
  EXPECT_NE(seiten[0].find("1l = 123,45 EUR"), std::string::npos) << seiten[0];
  EXPECT_EQ(seiten[0].find("3,99"), std::string::npos) << seiten[0];
  EXPECT_EQ(f.Grundpreis->text(), QStringLiteral("10 l (Grundpreis 1l = 123,45 EUR)"));
}

// A width taken in landscape is too wide upright: the save says so and writes nothing.
TEST_F(frmEigenbauTest, AWidthTooWideForTheUprightPageIsNotSaved) {
  eingaben->answer("Quer");
  frmEigenbau& f = oeffnen();
  activate(f);
  click(*f.TabFeld, f.TabFeld->tabRect(2).center());
  click(*f.O_Quer, QPoint(6, f.O_Quer->height() / 2));
  replaceText(*f.B, QStringLiteral("250"));
  pressKey(f, Qt::Key_Return);
  click(*f.O_Hoch, QPoint(6, f.O_Hoch->height() / 2));
  const std::set<QString> vorher = designwerte();
  click(*f.Uebernehmen);
  EXPECT_EQ(boxTexts().back(),
            "Breite der Umrandung zu groß eingegeben!\r\nErlaubt sind Werte von 10 bis 180.");
  EXPECT_EQ(designwerte(), vorher);
}

// An extra-price place stored as no number: the article loads with the default place and
// the user is told; the preview draws and Druck prints the article.
TEST_F(frmEigenbauTest, AnExtraPricePlaceStoredAsNoNumberGivesWayToTheDefault) {
  saveDesign("Demo", "100021", "50");
  mitArtikelinfo("Demo");
  const std::string zusatz = "Vovida\\Eigenbau\\Demo\\Artikel\\100021";
  kesto::registry::SaveSetting(zusatz, "ZPreis0", "AnzeigeJN", "1");
  kesto::registry::SaveSetting(zusatz, "ZPreis0", "Preis", "3,50");
  kesto::registry::SaveSetting(zusatz, "ZPreis0", "X-Wert", "abc");
  frmEigenbau& f = oeffnen();
  EXPECT_EQ(boxTexts(),
            std::vector<std::string>{"Zusatzpreis 1: Die gespeicherte Stelle X \"abc\" ist keine Zahl.\r\n"
                                     "Es gilt die Vorgabe 50."});
  EXPECT_EQ(f.txt_PZ_X[0]->text(), u"50");
  advanceTime(std::chrono::milliseconds(500));
  std::vector<QString> zeilen;
  const std::vector<std::string> seiten = druckenInPdf(zeilen);
  ASSERT_EQ(seiten.size(), 1u);
  EXPECT_NE(seiten[0].find("ArtNr.: 100021"), std::string::npos) << seiten[0];
  for (const std::string& t : boxTexts()) EXPECT_EQ(t.find("Fehler beim Zeichnen"), std::string::npos) << t;
}

TEST_F(frmEigenbauTest, ADesignNameWithASlashIsRefusedAndNothingIsWritten) {
  // A design name becomes part of file paths and keys: a slash must not nest or leave the folder.
  eingaben->answer("Sommer");
  frmEigenbau& f = oeffnen();
  replaceText(*f.SpeicherName->lineEdit(), QStringLiteral("a/b"));
  QTest::mouseClick(f.Uebernehmen, Qt::LeftButton);
  ASSERT_EQ(boxTexts().size(), 1u);
  EXPECT_EQ(boxTexts()[0], "Der Name \"a/b\" darf weder \"\\\" noch \"/\" noch \"..\" enthalten!");
  EXPECT_TRUE(designwerte().empty());
  EXPECT_TRUE(richTextFiles().isEmpty());
}

struct Randfall {
  const char* name;
  std::function<void(frmEigenbau&)> tun;
  std::function<void(frmEigenbau&)> pruefen;
};

void PrintTo(const Randfall& fall, std::ostream* os) { *os << fall.name; }

class Randfaelle : public frmEigenbauTest, public ::testing::WithParamInterface<Randfall> {};

TEST_P(Randfaelle, AsTheUserTypesAndClicks) {
  eingaben->answer("Sommer");
  frmEigenbau& f = oeffnen();
  GetParam().tun(f);
  GetParam().pruefen(f);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Randfaelle,
    ::testing::Values(
        Randfall{"EuroTenAndEnter",
                 [](frmEigenbau& f) {
                   QTest::mouseClick(f.TabFeld, Qt::LeftButton, {}, f.TabFeld->tabRect(0).center());
                   replaceText(*f.PreisEUR, QStringLiteral("10"));
                   pressKey(f, Qt::Key_Return);
                 },
                 [](frmEigenbau& f) {
                   EXPECT_EQ(f.PreisEUR->text(), u"10,-");
                   EXPECT_EQ(f.PreisATS->text(), u"137,60");
                   EXPECT_FALSE(f.PreisATS->isEnabled());
                   EXPECT_EQ(f.PreisEUR->selectedText(), u"10,-");
                 }},
        Randfall{"ArticleNumberAndEnter",
                 [](frmEigenbau& f) {
                   replaceText(*f.ArtNr->lineEdit(), QStringLiteral("100003"));
                   pressKey(f, Qt::Key_Return);
                 },
                 [](frmEigenbau& f) { EXPECT_EQ(f.Bez1->text(), u"Dispersionsfarbe weiß"); }},
        Randfall{"ScannedEanAndEnter",
                 [](frmEigenbau& f) {
                   const QString ean = EANPruefziffer(QStringLiteral("400638110000"), false);
                   replaceText(*f.ArtNr->lineEdit(), ean);
                   pressKey(f, Qt::Key_Return);
                 },
                 [](frmEigenbau& f) {
                   EXPECT_EQ(f.ArtNr->currentText(), u"100001");
                   EXPECT_EQ(f.Bez1->text(), u"Zement CEM II 42,5");
                 }},
        // Too wide for the page: refused with the range, never cut down to it unasked.
        Randfall{"WidthRefusedInPortrait",
                 [](frmEigenbau& f) {
                   QTest::mouseClick(f.TabFeld, Qt::LeftButton, {}, f.TabFeld->tabRect(2).center());
                   replaceText(*f.B, QStringLiteral("500"));
                   pressKey(f, Qt::Key_Return);
                 },
                 [](frmEigenbau& f) {
                   EXPECT_TRUE(f.Frame[3]->isVisible());
                   EXPECT_FALSE(f.Frame[1]->isVisible());
                   EXPECT_EQ(f.B->text(), u"95");
                   EXPECT_EQ(eigenbauModell().breite, u"95");
                 }},
        Randfall{"WidthRefusedInLandscape",
                 [](frmEigenbau& f) {
                   QTest::mouseClick(f.TabFeld, Qt::LeftButton, {}, f.TabFeld->tabRect(2).center());
                   ankreuzen(f.O_Quer);
                   replaceText(*f.B, QStringLiteral("500"));
                   pressKey(f, Qt::Key_Return);
                 },
                 [](frmEigenbau& f) { EXPECT_EQ(f.B->text(), u"95"); }},
        Randfall{"WidthInLandscape",
                 [](frmEigenbau& f) {
                   QTest::mouseClick(f.TabFeld, Qt::LeftButton, {}, f.TabFeld->tabRect(2).center());
                   ankreuzen(f.O_Quer);
                   replaceText(*f.B, QStringLiteral("250"));
                   pressKey(f, Qt::Key_Return);
                 },
                 [](frmEigenbau& f) { EXPECT_EQ(eigenbauModell().breite, u"250"); }},
        Randfall{"TextMarkNoWiderThanTheSign",
                 [](frmEigenbau& f) {
                   QTest::mouseClick(f.TabFeld, Qt::LeftButton, {}, f.TabFeld->tabRect(1).center());
                   replaceText(*f.t_BreiteTextmarke, QStringLiteral("200"));
                 },
                 [](frmEigenbau& f) { EXPECT_EQ(f.t_BreiteTextmarke->text(), u"95"); }},
        Randfall{"LeftButtonClickedTwice",
                 [](frmEigenbau& f) {
                   QTest::mouseClick(f.B_LB, Qt::LeftButton);
                   QTest::mouseClick(f.B_LB, Qt::LeftButton);
                 },
                 [](frmEigenbau& f) {
                   EXPECT_TRUE(f.B_LB->State());
                   EXPECT_TRUE(f.B_Z->State());
                   EXPECT_FALSE(f.B_RB->State());
                   EXPECT_EQ(eigenbauGlobale().EigenbauAusrichtung,
                             1);  // kept: the global does not follow B_Z
                 }},
        Randfall{"NoHeadlineNoTextMark", [](frmEigenbau& f) { ankreuzen(f.c_Werbetext); },
                 [](frmEigenbau& f) {
                   EXPECT_FALSE(f.c_Textmarke->isChecked());
                   EXPECT_FALSE(f.c_Textmarke->isEnabled());
                 }},
        Randfall{"StandardHeadline",
                 [](frmEigenbau& f) {
                   QTest::mouseClick(f.TabFeld, Qt::LeftButton, {}, f.TabFeld->tabRect(1).center());
                   ankreuzen(f.RadioRest);
                 },
                 [](frmEigenbau& f) { EXPECT_EQ(f.Ueberschrift->text(), u"RESTPOSTEN!"); }},
        Randfall{"TextMarkColourFromTheDialog",
                 [](frmEigenbau& f) {
                   setFarbdialog([](std::uint32_t) { return std::optional<std::uint32_t>(255); });
                   QTest::mouseClick(f.TabFeld, Qt::LeftButton, {}, f.TabFeld->tabRect(1).center());
                   QTest::mouseClick(f.Farbe, Qt::LeftButton);
                 },
                 [](frmEigenbau&) { EXPECT_EQ(eigenbauModell().textmarkeFarbe, 255); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(frmEigenbauTest, ChoosingADesignFromTheListLoadsItOnce) {
  // Choosing a design once read every entry before it, and each read could save its article
  // under the chosen name.
  saveDesign("Anna", "1", "11");
  saveDesign("Berta", "2", "22");
  frmEigenbau& f = oeffnen();
  EXPECT_EQ(f.SpeicherName->currentText(), u"Anna");
  std::vector<QString> gelesen;
  eigenbauModell().artikelLesen = [&](const QString& nr, Artikeldaten& daten) {
    gelesen.push_back(nr);
    daten.Status = Artikelstatus::Fehler;
  };
  auswaehlen(f.SpeicherName, QStringLiteral("Berta"));
  EXPECT_EQ(gelesen, std::vector<QString>{QStringLiteral("2")});
  EXPECT_EQ(f.ArtNr->currentText(), u"2");
  QTest::mouseClick(f.TabFeld, Qt::LeftButton, {}, f.TabFeld->tabRect(3).center());
  EXPECT_EQ(f.txt_PZ_X[0]->text(), u"22");
}

TEST_F(frmEigenbauTest, ThePageBarMovesTheEditorToTheArticle) {
  saveDesign("Bar", "1", "11");
  saveDesign("Bar", "2", "22");
  frmEigenbau& f = oeffnen();
  activate(f);
  click(*f.TabFeld, f.TabFeld->tabRect(3).center());
  replaceText(*f.txt_PZ_X[0], QStringLiteral("99"));  // edited, not saved
  SchildfensterZu(QStringLiteral("EIGENBAU"))->artikelZeigen(QStringLiteral("2"));
  EXPECT_EQ(f.ArtNr->currentText(), u"2");
  EXPECT_EQ(f.txt_PZ_X[0]->text(), u"22");
  EXPECT_EQ(kesto::registry::GetSetting("Vovida\\Eigenbau\\Bar\\Artikel\\1", "ZPreis0", "X-Wert"), "11");
}

TEST_F(frmEigenbauTest, ALandscapeDesignLeavesTheNextSignKindUpright) {
  registerSignKind(QStringLiteral("A4N"), {QStringLiteral("100021")});
  saveDesign("Quer", "1", "11");
  frmEigenbau& f = oeffnen();
  QTest::mouseClick(f.TabFeld, Qt::LeftButton, {}, f.TabFeld->tabRect(2).center());
  ankreuzen(f.O_Quer);
  QTest::mouseClick(start().Aktualisieren, Qt::LeftButton);
  ASSERT_EQ(start().VSPrinter1.PageCount(), 1);
  EXPECT_EQ(start().VSPrinter1.pages()[0].orientation, kesto::activex::PageOrientation::Landscape);
  waehlen("A4N");
  ASSERT_NE(editor(), nullptr);  // the free design's editor stays open
  QTest::mouseClick(start().Aktualisieren, Qt::LeftButton);
  ASSERT_EQ(start().VSPrinter1.PageCount(), 1);
  EXPECT_EQ(start().VSPrinter1.pages()[0].orientation, kesto::activex::PageOrientation::Portrait);
}

TEST_F(frmEigenbauTest, PrintChoiceListsTheArticlesAndPrintsTheTickedPages) {
  for (const char* nr : {"200001", "200002", "999999"}) saveDesign("Demo", nr, "50", "");
  mitArtikelinfo("Demo");
  const auto pdf =
      std::filesystem::temp_directory_path() / ("vovida-eigenbau-" + std::to_string(::getpid()) + ".pdf");
  std::filesystem::remove(pdf);
  kesto::registry::SaveSetting("Vovida", "Drucker", "PRTPLA4N", "PDF:" + pdf.string());
  frmEigenbau& editor = oeffnen();
  QTest::mouseClick(start().Aktualisieren, Qt::LeftButton);
  ASSERT_EQ(start().VSPrinter1.PageCount(), 3);
  std::vector<QString> zeilen, unbekannt;
  std::vector<std::int16_t> nachUmkehren;
  modalScript.push_back([&](QWidget& fenster) {
    auto& wahl = dynamic_cast<frmEigenbauDruckartikel&>(fenster);
    kesto::activex::ColumnList& liste = *wahl.lst_ArtNr;
    for (int r = 0; r < liste.ListCount(); ++r) {
      zeilen.push_back(liste.List(r));
      EXPECT_EQ(liste.ItemMark(r), 1);
    }
    unbekannt = {liste.ColumnText(2, 2), liste.ColumnText(2, 3)};
    wahl.show();
    bildSpeichern(wahl, "frmEigenbauDruckartikel");
    QTest::mouseClick(wahl.cmd_Auswahl[2], Qt::LeftButton);
    QTest::mouseClick(wahl.cmd_Auswahl[2], Qt::LeftButton);
    for (int r = 0; r < liste.ListCount(); ++r) nachUmkehren.push_back(liste.ItemMark(r));
    QTest::mouseClick(wahl.cmd_Auswahl[0], Qt::LeftButton);
    for (const int r : {0, 2}) {
      liste.setCurrentItem(liste.topLevelItem(r));
      QTest::keyClick(&liste, Qt::Key_Space);
    }
    QTest::mouseClick(wahl.OKButton, Qt::LeftButton);
  });
  printer->printForReal = true;
  start().Druckanzahl->setText(QStringLiteral("2"));
  // The designs were saved without a price: asked once for all of them, the one the editor
  // holds too, whose box shows the price saved with it, not the server's.
  ASSERT_EQ(eigenbauModell().DatenNr, u"200001");
  ASSERT_TRUE(editor.PreisEUR->text().isEmpty());
  boxes->answer(IDYES);
  QTest::mouseClick(start().Drucken, Qt::LeftButton);
  EXPECT_THAT(
      boxTexts(),
      ::testing::Contains(::testing::HasSubstr("Der Preis von Artikel 200001, 200002, 999999 ist 0,00.")));
  ASSERT_EQ(zeilen.size(), 3u);
  EXPECT_EQ(zeilen[0], u";200001;Wandfliese Capri");
  EXPECT_TRUE(zeilen[1].startsWith(u";200002;"));
  // An article the server does not know is listed all the same, without a text.
  EXPECT_EQ(unbekannt, (std::vector<QString>{QStringLiteral("999999"), QString()}));
  EXPECT_EQ(nachUmkehren, (std::vector<std::int16_t>{1, 1, 1}));
  EXPECT_EQ(printer->jobs, (std::vector<std::vector<int>>{{1, 3, 1, 3}}));
  EXPECT_FALSE(fensterliste().geladen<frmEigenbauDruckartikel>());
  // Both copies of both ticked pages are in the one file that came out.
  const std::vector<std::string> seiten = kesto::test::pdfPageTexts(pdf.string());
  ASSERT_EQ(seiten.size(), 4u);
  for (std::size_t s = 0; s < seiten.size(); ++s) {
    EXPECT_NE(seiten[s].find(s % 2 == 0 ? "ArtNr.: 200001" : "ArtNr.: 999999"), std::string::npos)
        << "page " << s + 1 << ": " << seiten[s];
    EXPECT_EQ(seiten[s].find("200002"), std::string::npos) << "page " << s + 1;
  }
  std::filesystem::remove(pdf);
}

// Escape on the choice is Abbrechen: nothing printed, no print dialog, the window gone.
TEST_F(frmEigenbauTest, EscapeOnThePrintChoiceCancelsThePrint) {
  for (const char* nr : {"200001", "200002"}) saveDesign("Demo", nr, "50", "9,99");
  mitArtikelinfo("Demo");
  oeffnen();
  QTest::mouseClick(start().Aktualisieren, Qt::LeftButton);
  ASSERT_EQ(start().VSPrinter1.PageCount(), 2);
  bool gezeigt = false;
  modalScript.push_back([&](QWidget& fenster) {
    auto& wahl = dynamic_cast<frmEigenbauDruckartikel&>(fenster);
    activate(wahl);
    gezeigt = true;
    pressKey(wahl, Qt::Key_Escape);
    // Gone at once, as Abbrechen leaves it, not left open for another key.
    EXPECT_FALSE(fensterliste().geladen<frmEigenbauDruckartikel>());
  });
  QTest::mouseClick(start().Drucken, Qt::LeftButton);
  EXPECT_TRUE(gezeigt);
  EXPECT_THAT(boxTexts(), ::testing::IsEmpty());
  EXPECT_EQ(printer->dialogs, 0);
  EXPECT_THAT(printer->jobs, ::testing::IsEmpty());
  EXPECT_FALSE(fensterliste().geladen<frmEigenbauDruckartikel>());
}

}  // namespace
}  // namespace vovida::test
