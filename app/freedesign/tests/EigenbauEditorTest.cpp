/*
 * Tests the free-design editor's state object directly, through its handlers rather than its
 * windows: currency conversion, size clamping, alignment buttons, headline options, the name
 * prompt, loading designs and articles, the font editor, the preview page, orientation, the page
 * bar, the print choice and filling the template. The fixture routes every input prompt to a
 * scripted box, so tests queue answers and read back what was shown. It also replaces the model's
 * restart and article-read hooks, so tests count restarts and see which article numbers were read.
 * Each read reports the article as found.
 */
#include "FreeDesignFixture.h"

#include <gmock/gmock.h>

#include <vovida/freedesign/Druckartikel.h>
#include <vovida/freedesign/Eigenbau.h>
#include <vovida/base/Kestoapi.h>
#include <vovida/freedesign/EigenbauGlobale.h>
#include <vovida/windows/Fensterliste.h>
#include <vovida/windows/FMStart.h>
#include <vovida/windows/FrmSchriftdef.h>
#include <vovida/windows/Preisinfo.h>
#include <vovida/windows/Schildfenster.h>
#include <vovida/base/Startglobale.h>
#include <vovida/base/Bilder.h>
#include <vovida/base/ServerZugriff.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTextDocument>

#include <activex/RTFText2.h>

#include <registry/Settings.h>
#include <services/InputBox.h>

namespace vovida::test {
namespace {

using ::testing::ElementsAre;

class EigenbauEditorTest : public FreeDesignTest {
 protected:
  // The scripted box must be installed before any handler prompts, and the hooks set before any
  // read, or prompts and reads would reach the real services.
  void SetUp() override {
    FreeDesignTest::SetUp();
    eingaben = std::make_shared<kesto::services::ScriptedInputBox>();
    kesto::services::setInputBoxPort(eingaben);
    // Counts each restart the model asks for; the alignment test checks the total.
    model->neustart = [this] { ++neustarts; };
    model->artikelLesen = [this](const QString& nr, Artikeldaten& daten) {
      gelesen.push_back(nr);
      daten.Status = Artikelstatus::Ok;
    };
  }
  // The port is reset before the base teardown, so no later test reaches this fixture's scripted
  // box.
  void TearDown() override {
    kesto::services::setInputBoxPort(nullptr);
    FreeDesignTest::TearDown();
  }
  // Sets the main currency code and the conversion factor in the price-info window, which decide
  // which price box leads and by how much the other is scaled.
  void waehrung(const char* code, const char* faktor) {
    Preisinfo& p = fensterliste().holen<Preisinfo>();
    p.WWSHW->setText(QString::fromUtf8(code));
    p.Faktor->setText(QString::fromUtf8(faktor));
  }

  std::shared_ptr<kesto::services::ScriptedInputBox> eingaben;
  int neustarts = 0;
  std::vector<QString> gelesen;
};

TEST_F(EigenbauEditorTest, TheOpenDesignsBodyIsTheMainWindowLoadedAfresh) {
  // The state outlives a main window: its body once reached the control of the first one
  // after that had gone.
  start();
  // Unloading and reloading the model without its window ties its body to the main window alive at
  // that moment. The checks below show the body still follows the main window after that window is
  // replaced.
  eigenbauModellEntladen();
  EigenbauModell& m = eigenbauModellOhneLaden();
  start().RTF->setRtf("{\\rtf1 ALT}");
  EXPECT_TRUE(m.RTF->RichText().contains(u"ALT"));
  fensterliste().entladen<FMStart>();
  start().RTF->setRtf("{\\rtf1 NEU}");
  EXPECT_TRUE(m.RTF->RichText().contains(u"NEU"));
  m.RTF->setRichText(QStringLiteral("{\\rtf1 GESETZT}"));
  EXPECT_NE(start().RTF->Rtf().find("GESETZT"), std::string::npos);
}

TEST_F(EigenbauEditorTest, EuroPriceGivesTheSchillingPriceAndEnterFormatsIt) {
  waehrung("EUR", "13,7603");
  model->PreisEUR = QStringLiteral("10");
  // With the euro leading, 10 × 13,7603 = 137,603 gives "137,60" in the schilling box.
  model->PreisEUR_Change();
  EXPECT_EQ(model->PreisATS, u"137,60");
  EXPECT_EQ(EigenbauModell::PreisEingabe(QStringLiteral("10")), u"10,-");
  EXPECT_EQ(EigenbauModell::PreisEingabe(QStringLiteral("-")), u"-");
  // Extra price 3 converts the same way: 2,5 × 13,7603 = 34,40075 gives "34,40".
  model->zusatzEUR[3] = QStringLiteral("2,5");
  model->txt_PZ_EUR_Change(3);
  EXPECT_EQ(model->zusatzATS[3], u"34,40");
  // The schilling box has no say while the euro is the main currency.
  model->PreisATS = QStringLiteral("500");
  model->PreisATS_Change();
  EXPECT_EQ(model->PreisEUR, u"10");
}

TEST_F(EigenbauEditorTest, PriceBoxesSkipWhatIsNoNumber) {
  // A price or factor that is no number (or a factor 0) once raised in the change handler.
  struct Fall {
    const char* ats;
    const char* faktor;
  };
  waehrung("ATS", "13,7603");
  model->PreisATS = QStringLiteral("137,60");
  // With the schilling leading, 137,60 / 13,7603 ≈ 9,99978 gives 10, which the price format writes
  // as "10,-".
  model->PreisATS_Change();
  EXPECT_EQ(model->PreisEUR, u"10,-");
  for (const Fall& f : {Fall{"abc", "13,7603"}, Fall{",", "13,7603"}, Fall{"15%", "13,7603"},
                        Fall{"-", "13,7603"}, Fall{"100", "0"}, Fall{"100", ""}}) {
    SCOPED_TRACE(std::string(f.ats) + " / " + f.faktor);
    waehrung("ATS", f.faktor);
    // A marker text shows whether the handler wrote the euro box at all.
    model->PreisEUR = QStringLiteral("unverändert");
    model->PreisATS = QString::fromUtf8(f.ats);
    EXPECT_NO_THROW(model->PreisATS_Change());
    if (std::string(f.ats) == "abc") continue;  // filtered to "0": a number
    EXPECT_EQ(model->PreisEUR, u"unverändert");
  }
}

TEST_F(EigenbauEditorTest, DatabasePriceGoesIntoTheMainCurrencyBox) {
  waehrung("EUR", "13,7603");
  // The database price uses a point. It is rewritten with a comma and copied into the leading euro
  // box; 19,90 × 13,7603 ≈ 273,83 fills the schilling box.
  model->PreisDB = QStringLiteral("19.90");
  model->PreisDB_Change();
  EXPECT_EQ(model->PreisDB, u"19,90");
  EXPECT_EQ(model->PreisEUR, u"19,90");
  EXPECT_EQ(model->PreisATS, u"273,83");
}

TEST_F(EigenbauEditorTest, SizesAreClampedToThePageOfTheOrientation) {
  struct Fall {
    bool quer;
    const char* feld;
    const char* eingabe;
    const char* ergebnis;
  };
  // With 15 mm margins, a width of 500 becomes 180 upright and 267 landscape, and a height does
  // the reverse. A width of 120 already fits and stays. "1a2" keeps only its digits, 12.
  for (const Fall& f :
       {Fall{false, "B", "500", "180"}, Fall{true, "B", "500", "267"}, Fall{false, "B", "120", "120"},
        Fall{false, "H", "500", "267"}, Fall{true, "H", "500", "180"}, Fall{false, "B", "1a2", "12"}}) {
    SCOPED_TRACE(std::string(f.feld) + " " + f.eingabe + (f.quer ? " quer" : " hoch"));
    model->randLinks = QStringLiteral("15");
    model->randOben = QStringLiteral("15");
    if (f.quer)
      model->O_Quer_Click();
    else
      model->O_Hoch_Click();
    // Each field has its own change handler, and only that handler clamps it.
    if (std::string(f.feld) == "B") {
      model->breite = QString::fromUtf8(f.eingabe);
      model->B_Change();
      EXPECT_EQ(model->breite, QString::fromUtf8(f.ergebnis));
    } else {
      model->hoehe = QString::fromUtf8(f.eingabe);
      model->H_Change();
      EXPECT_EQ(model->hoehe, QString::fromUtf8(f.ergebnis));
    }
  }
  model->breite = QStringLiteral("80");
  model->textmarkeBreite = QStringLiteral("90");
  // The text-mark width cannot exceed the sign's width, so 90 becomes 80.
  model->t_BreiteTextmarke_Change();
  EXPECT_EQ(model->textmarkeBreite, u"80");
  model->O_Hoch_Click();
  model->randLinks = QStringLiteral("15");
  model->rahmenQuer = QStringLiteral("5");
  // RTFRaender returns the body's left and right edges; the right one is 21 - 8 - 1.5 - 1 = 10.5.
  const auto [links, rechts] = model->RTFRaender();
  EXPECT_DOUBLE_EQ(links, 2.0);
  EXPECT_DOUBLE_EQ(rechts, 21 - 8 - 1.5 - 1);
}

TEST_F(EigenbauEditorTest, AlignmentButtonsSelectAndReleaseAsTheyDo) {
  auto& g = eigenbauGlobale();
  // Each button's flag holds its state before the click: false is set here as the press, and after
  // a click the other buttons read true.
  model->B_LB = false;  // the user pressed the left button
  model->B_LB_Click();
  EXPECT_EQ(g.EigenbauAusrichtung, 1);
  EXPECT_TRUE(model->B_Z);
  EXPECT_TRUE(model->B_RB);
  model->B_LB = true;  // pressed again: released; the right one goes down, the value stays
  model->B_LB_Click();
  EXPECT_FALSE(model->B_RB);
  EXPECT_EQ(g.EigenbauAusrichtung, 1);
  model->B_Z = false;
  model->B_Z_Click();
  EXPECT_EQ(g.EigenbauAusrichtung, 2);
  EXPECT_TRUE(model->B_LB);
  EXPECT_TRUE(model->B_RB);
  model->B_Z = true;
  model->B_Z_Click();
  EXPECT_FALSE(model->B_LB);

  // An extra price's buttons work the same way per slot; slot 4's right button gives the value 3.
  model->b_RBZP[4] = false;
  model->b_RBZP_Click(4);
  EXPECT_EQ(g.ZusatzpreisAusrichtung[4], 3);
  EXPECT_TRUE(model->b_LBZP[4]);
  model->b_RBZP[4] = true;  // released: none goes down
  model->b_RBZP_Click(4);
  EXPECT_TRUE(model->b_LBZP[4]);
  EXPECT_TRUE(model->b_ZZP[4]);
  model->b_LBZP[4] = false;
  model->b_LBZP_Click(4);
  model->b_LBZP[4] = true;
  model->b_LBZP_Click(4);
  EXPECT_FALSE(model->b_RBZP[4]);
  EXPECT_EQ(g.ZusatzpreisAusrichtung[4], 1);
  // Eight clicks above, each counted as one restart.
  EXPECT_EQ(neustarts, 8);
}

TEST_F(EigenbauEditorTest, HeadlineOptions) {
  // The mark decides the headline text, and choosing no headline leaves a single space.
  model->marke = 1;
  model->chk_Brisal_Click();
  EXPECT_EQ(model->Ueberschrift, u"FÜR SEHENSWERTE PREISE!");
  model->marke = 0;
  model->chk_Brisal_Click();
  EXPECT_EQ(model->Ueberschrift, u"SEHENSWERTE PREISE");
  model->RadioKein_Click();
  EXPECT_EQ(model->Ueberschrift, u" ");
  // With the headline hidden, the text mark is switched off and cannot be chosen.
  model->ueberschriftZeigen = 0;
  model->c_Werbetext_Click();
  EXPECT_EQ(model->textmarkeZeigen, 0);
  EXPECT_FALSE(model->textmarkeWaehlbar);
  model->ueberschriftZeigen = 1;
  model->c_Werbetext_Click();
  EXPECT_TRUE(model->textmarkeWaehlbar);
}

TEST_F(EigenbauEditorTest, NamePromptRepeatsOnEmptyAndCancelClosesTheEditor) {
  // The name prompt once repeated until a name was given, so the user could not cancel.
  kesto::registry::SaveSetting("Vovida", "Eigenbau", "Fileablage", richTextFolder().toStdString());
  // A cancelled prompt makes loading fail after one prompt.
  eingaben->cancel();
  EXPECT_FALSE(model->Laden());
  ASSERT_EQ(eingaben->shown().size(), 1u);
  EXPECT_EQ(eingaben->shown()[0].title, "Vovida Eigenbau Nahmenseingabe");
  EXPECT_EQ(eingaben->shown()[0].prompt,
            "Geben Sie Einen Namen ein unter dem Ihr Vovida gespeichert werden soll!");

  // A second model answers first empty, then "Sommer". The empty answer repeats the prompt, so the
  // shown list holds 1 + 2 = 3 prompts.
  EigenbauModell neu;
  neu.RTF = &rtf;
  eingaben->answer("");
  eingaben->answer("Sommer");
  EXPECT_TRUE(neu.Laden());
  EXPECT_EQ(eingaben->shown().size(), 3u);
  EXPECT_EQ(neu.SpeicherName.Text, u"Sommer");
  // A new design takes the default width 95, the storage folder from the settings, and the
  // template as its body, marked as template.
  EXPECT_EQ(neu.breite, u"95");
  EXPECT_EQ(neu.t_Fileablage, richTextFolder());
  EXPECT_EQ(rtf.RichText(), kTemplate);
  EXPECT_TRUE(rtf.Vorlage());
}

TEST_F(EigenbauEditorTest, ChoosingADesignLoadsItOnce) {
  // Choosing a design once read every entry before it, and each read could save its article
  // under the chosen name.
  saveDesign("Anna", "1", "11");
  saveDesign("Berta", "2", "22");
  // Each saved design stores an article number and the X value of extra price 0, which shows which
  // article was loaded.
  model->DesignlisteFuellen();
  model->SpeicherName.Text = QStringLiteral("Berta");
  gelesen.clear();
  model->SpeicherName_Click();
  EXPECT_THAT(gelesen, ElementsAre(u"2"));
  EXPECT_EQ(model->zusatzX[0], u"22");
  gelesen.clear();
  model->SpeicherName.Text = QStringLiteral("Neu");
  // Key 13, Enter, on the name "Neu" reads no article and empties the article list.
  model->SpeicherName_KeyUp(13);
  EXPECT_TRUE(gelesen.empty());
  EXPECT_TRUE(model->ArtNr.List.isEmpty());
}

TEST_F(EigenbauEditorTest, AnEntryThatIsNoNumberLeavesTheListAndTheFirstArticleLoads) {
  saveDesign("D", "1", "11");
  saveDesign("D", "2", "22");
  model->ArtNr.Text = QStringLiteral("1");
  model->ArtNr.List.append(QStringLiteral("x1"));
  model->ArtNr.Text = QStringLiteral("x1");
  int synchron = 0;
  model->synchronisieren = [&] { ++synchron; };
  // "x1" is no number, so it is dropped. The list is rebuilt from the design's saved articles, the
  // first is loaded with its X value 11, and one synchronisation follows.
  model->ArtikelAusListeEntfernen();
  EXPECT_THAT(model->ArtNr.List, ElementsAre(u"1", u"2"));
  EXPECT_EQ(model->ArtNr.Text, u"1");
  EXPECT_EQ(model->zusatzX[0], u"11");
  EXPECT_EQ(synchron, 1);
}

TEST_F(EigenbauEditorTest, FontButtonOpensTheEditorOnItsOneSlot) {
  // Opening the font editor for slot 69 shows that one slot, selected, and sets the editable font
  // range to 3 through 67.
  EigenbauModell::SchriftdefBearbeiten(69);
  FrmSchriftdef& editor = fensterliste().holen<FrmSchriftdef>();
  EXPECT_TRUE(editor.isVisible());
  ASSERT_EQ(editor.Beschreibung->count(), 1);
  EXPECT_EQ(editor.P2->currentText(), u"69");
  EXPECT_EQ(startglobale().SchriftNrVon, 3);
  EXPECT_EQ(startglobale().SchriftNrBis, 67);
  // A second call switches the same editor to slot 72.
  EigenbauModell::SchriftdefBearbeiten(72);
  EXPECT_EQ(fensterliste().holen<FrmSchriftdef>().P2->currentText(), u"72");
}

TEST_F(EigenbauEditorTest, PageOfTheCurrentArticle) {
  // The i-th article needs i + 1 pages.
  kesto::activex::VSPrinter vp;
  // StartDoc gives the first page and each NewPage one more, so the document has three pages.
  vp.StartDoc();
  vp.NewPage();
  vp.NewPage();
  vp.EndDoc();
  model->ArtNr.List = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
  vp.setPreviewPage(1);
  // Article "3" is third in the list, so it needs page 3, which exists.
  model->ArtNr.Text = QStringLiteral("3");
  EXPECT_TRUE(BlattAnzeigen(*model, vp));
  EXPECT_EQ(vp.PreviewPage(), 3);
  model->ArtNr.Text = QStringLiteral("4");  // no fourth page: stays
  EXPECT_TRUE(BlattAnzeigen(*model, vp));
  EXPECT_EQ(vp.PreviewPage(), 3);
  // A number not in the list returns false and leaves the preview page as it was.
  model->ArtNr.Text = QStringLiteral("9");
  EXPECT_FALSE(BlattAnzeigen(*model, vp));
  EXPECT_EQ(vp.PreviewPage(), 3);
}

TEST_F(EigenbauEditorTest, LandscapeDesignDoesNotLeaveThePreviewLandscape) {
  saveDesign("Quer", "1", "11");
  model->O_Quer_Click();
  EigenbauQuellen u = EigenbauQuellenLesen();
  u.RTF = &rtf;
  EigenbauModellZeichnen(*model, u).fehlerWerfen();
  ASSERT_EQ(u.vp->PageCount(), 1);
  EXPECT_EQ(u.vp->pages()[0].orientation, kesto::activex::PageOrientation::Landscape);
  // The landscape page is recorded on that page, while the printer's orientation goes back to 0
  // after drawing.
  EXPECT_EQ(u.vp->Orientation(), 0);
  // The next sign kind's document is upright.
  u.vp->StartDoc();
  u.vp->EndDoc();
  EXPECT_EQ(u.vp->pages()[0].orientation, kesto::activex::PageOrientation::Portrait);
}

// The article left keeps what the editor showed of it, as leaving it in the editor does.
TEST_F(EigenbauEditorTest, PageBarMovesTheEditorToAnArticleKeepingTheOneLeft) {
  saveDesign("Bar", "1", "11");
  saveDesign("Bar", "2", "22");
  kesto::registry::SaveSetting("Vovida", "Eigenbau", "Fileablage", richTextFolder().toStdString());
  eigenbauModellEntladen();
  // The design "Bar" is loaded, with its first article shown.
  EigenbauEintragen();
  EigenbauModell& m = eigenbauModell();
  EXPECT_EQ(m.SpeicherName.Text, u"Bar");
  EXPECT_EQ(m.ArtNr.Text, u"1");
  m.zusatzX[0] = QStringLiteral("99");  // edited, not yet saved
  const Schildfenster* fenster = SchildfensterZu(QStringLiteral("EIGENBAU"));
  ASSERT_NE(fenster, nullptr);
  EXPECT_THAT(fenster->ArtNr(), ElementsAre(u"1", u"2"));
  // Moving through the sign window first saves article 1's unsaved 99, then loads article 2's
  // stored 22.
  fenster->artikelZeigen(QStringLiteral("2"));
  EXPECT_EQ(m.ArtNr.Text, u"2");
  EXPECT_EQ(m.zusatzX[0], u"22");
  EXPECT_EQ(kesto::registry::GetSetting("Vovida\\Eigenbau\\Bar\\Artikel\\1", "ZPreis0", "X-Wert"), "99");
  EXPECT_EQ(kesto::registry::GetSetting("Vovida\\Eigenbau\\Bar\\Artikel\\2", "ZPreis0", "X-Wert"), "22");
  eigenbauModellEntladen();
}

TEST_F(EigenbauEditorTest, PrintChoiceListsEveryArticleAndClosesEachObject) {
  // An article the server does not know is listed too, without a text.
  const QStringList zeilen =
      DruckartikelZeilen({QStringLiteral("200001"), QStringLiteral("999999"), QStringLiteral("200002")});
  ASSERT_EQ(zeilen.size(), 3);
  EXPECT_EQ(zeilen[0], u";200001;Wandfliese Capri");
  EXPECT_EQ(zeilen[1], u";999999;");
  EXPECT_TRUE(zeilen[2].startsWith(u";200002;"));
  EXPECT_EQ(Serverarbeitstiefe(), 0);
  EXPECT_TRUE(DruckartikelZeilen({}).isEmpty());
}

// A body with a document, as the rich-text control has one.
class DokumentKoerper final : public Textkoerper {
 public:
  QString RichText() const override { return dokument.toPlainText(); }
  void setRichText(const QString& t) override { dokument.setPlainText(t); }
  void SaveFile(const QString& pfad) override {
    QFile f(pfad);
    if (f.open(QIODevice::WriteOnly)) f.write(dokument.toPlainText().toUtf8());
  }
  int LoadFile(const QString& pfad) override {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return 1;
    dokument.setPlainText(QString::fromUtf8(f.readAll()));
    return 0;
  }
  bool Vorlage() const override { return vorlage; }
  void setVorlage(bool an) override { vorlage = an; }
  QTextDocument* Dokument() override { return &dokument; }
  void geaendert() override { ++auffrischungen; }
  QTextDocument dokument;
  bool vorlage = false;
  int auffrischungen = 0;
};

TEST_F(EigenbauEditorTest, ReadingAnArticleIntoTheTemplateTakesItsDescriptionAndSavesTheArticle) {
  // The template's first three lines are placeholders.
  const QString logo = PfadAbbilden(
      ParameterText(QStringLiteral("PLAKAT"), QStringLiteral("FIRMENLOGO")).replace(u'@', u'\\'));
  QFile vorlage(logo + QStringLiteral("/eigenbau.rtf"));
  ASSERT_TRUE(vorlage.open(QIODevice::WriteOnly));
  vorlage.write("ZEILE 1\nZEILE 2\nZEILE 3\nAngebot gilt solange der Vorrat reicht.");
  vorlage.close();
  DokumentKoerper koerper;
  model->RTF = &koerper;
  model->artikelLesen = [](const QString&, Artikeldaten& daten) {
    daten.Bez1 = QStringLiteral("Wandfliese Capri");
    daten.Bez2 = QStringLiteral("30 x 60 cm");
    daten.Bez3 = QStringLiteral("weiß glänzend");
    daten.Status = Artikelstatus::Ok;
  };
  // Loading the design "Neu" first, then the article with the template flag set, makes the read
  // put the article's three descriptions in place of the template's first three lines.
  model->lesen(QStringLiteral("Neu"));
  model->SpeicherName.Text = QStringLiteral("Neu");
  model->ArtNr.Text = QStringLiteral("200001");
  model->lesen(QStringLiteral("Neu"), QStringLiteral("200001"), true);
  EXPECT_EQ(koerper.dokument.toPlainText(),
            u"Wandfliese Capri\n30 x 60 cm\nweiß glänzend\nAngebot gilt solange der Vorrat reicht.");
  // One body refresh and one restart follow the read. The body is saved as design name plus
  // article number, and the article's extra price 0 is stored with the X value 50.
  EXPECT_EQ(koerper.auffrischungen, 1);
  EXPECT_EQ(neustarts, 1);
  EXPECT_TRUE(QFile::exists(richTextFolder() + QStringLiteral("Neu200001.rtf")));
  EXPECT_EQ(kesto::registry::GetSetting("Vovida\\Eigenbau\\Neu\\Artikel\\200001", "ZPreis0", "X-Wert"), "50");
}

}  // namespace
}  // namespace vovida::test
