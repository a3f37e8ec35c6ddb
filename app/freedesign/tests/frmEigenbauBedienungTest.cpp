// The free-design editor as the user keeps working in it: the window stays on the screen
// whatever page of it is shown, an edit of the body or of an extra price reaches the preview
// by itself (on Aktualisieren when the refresh is not automatic) and prints as the boxes show
// it, saved or not, and a price reaches the preview only once it is taken.
#include "frmEigenbauFixture.h"

#include "SignCheck.h"

#include <QScreen>
#include <QTextEdit>

#include <gmock/gmock.h>

namespace vovida::test {
namespace {

class frmEigenbauBedienung : public frmEigenbauTest {
 protected:
  std::string vorschau() {
    advanceTime(std::chrono::milliseconds(600));
    const auto seiten = start().VSPrinter1.pages();
    return seiten.empty() ? std::string() : kesto::test::shownText(seiten[0].ops);
  }

  // A design listing 100002 and 100003; the boxes and the body hold 100003, not yet saved
  // with any edit.
  frmEigenbau& zweiArtikel() {
    frmEigenbau& f = oeffnenMitArtikel("Sommer", QStringLiteral("100002"));
    replaceText(*f.ArtNr->lineEdit(), QStringLiteral("100003"));
    pressKey(f, Qt::Key_Return);
    EXPECT_EQ(eigenbauModell().ArtNr.List, (QStringList{QStringLiteral("100002"), QStringLiteral("100003")}));
    EXPECT_EQ(eigenbauModell().DatenNr, u"100003");
    return f;
  }
  // The first extra price ticked at 4,90 (Enter), its information typed and not confirmed.
  void zusatzpreisMitInfo(frmEigenbau& f, const QString& info) {
    activate(f);
    click(*f.TabFeld, f.TabFeld->tabRect(3).center());  // "Zusatzpreise 1-3"
    ankreuzen(f.chk_PZ[0]);
    replaceText(*f.txt_PZ_EUR[0], QStringLiteral("4,90"));
    pressKey(f, Qt::Key_Return);
    replaceText(*f.txt_PZ_Preisinfo[0], info);
  }
  void automatisch(bool an) {
    if (start().AutoAktualisieren->isChecked() != an) ankreuzen(start().AutoAktualisieren);
    ASSERT_EQ(start().AutoAktualisieren->isChecked(), an);
  }
  static constexpr std::chrono::milliseconds kCountdown{500};
};

TEST_F(frmEigenbauBedienung, EveryPageOfTheEditorStaysWholeOnTheScreen) {
  frmEigenbau& f = oeffnenMitArtikel("Sommer", QStringLiteral("100002"));
  const QRect bereich = f.screen()->availableGeometry();
  // Where the user left it: low on the screen, its first page just fitting.
  activate(f);
  QApplication::processEvents();
  f.move(f.x(), bereich.bottom() - f.frameGeometry().height() - 4);
  ASSERT_TRUE(bereich.contains(f.frameGeometry()));
  for (const int reiter : {3, 0, 4, 2, 1, 3}) {
    SCOPED_TRACE(reiter);
    activate(f);
    click(*f.TabFeld, f.TabFeld->tabRect(reiter).center());
    ASSERT_EQ(f.TabFeld->currentIndex(), reiter);
    QApplication::processEvents();
    EXPECT_TRUE(bereich.contains(f.frameGeometry()))
        << f.frameGeometry().y() << " + " << f.frameGeometry().height() << " in " << bereich.height();
    EXPECT_TRUE(f.pb_Abbrechen->isVisible());
  }
}

TEST_F(frmEigenbauBedienung, AnEditOfTheBodyReachesThePreviewByItself) {
  oeffnenMitArtikel("Sommer", QStringLiteral("100002"));
  ASSERT_TRUE(start().AutoAktualisieren->isChecked());
  vorschau();
  auto* feld = start().RTF->findChild<QTextEdit*>();
  ASSERT_NE(feld, nullptr);
  activate(start());
  click(*feld->viewport());
  pressKey(start(), Qt::Key_End, Qt::ControlModifier);
  typeText(start(), QStringLiteral(" Kellerfenster"));
  EXPECT_THAT(vorschau(), ::testing::HasSubstr("Kellerfenster"));
  // A second edit as well, not only the first after a load.
  typeText(start(), QStringLiteral(" Gartenzwerg"));
  EXPECT_THAT(vorschau(), ::testing::HasSubstr("Gartenzwerg"));
}

// The body of the article the boxes hold, one of several, edited and not saved: typed
// text, a size and bold from the toolbar each reach its page once the countdown, started
// again by each edit, has run.
TEST_F(frmEigenbauBedienung, BodyEditsReachThePageOfTheArticleByThemselves) {
  zweiArtikel();
  ASSERT_TRUE(start().AutoAktualisieren->isChecked());
  advanceTime(kCountdown);
  koerperTippen(QStringLiteral(" Kellerfenster"));
  advanceTime(kCountdown - std::chrono::milliseconds(100));
  koerperTippen(QStringLiteral(" Gartenzwerg"));
  advanceTime(kCountdown - std::chrono::milliseconds(100));
  EXPECT_FALSE(wortAufDerSeite(QStringLiteral("Gartenzwerg"))) << "drawn before the countdown ran";
  advanceTime(std::chrono::milliseconds(100));
  EXPECT_TRUE(wortAufDerSeite(QStringLiteral("Kellerfenster")));
  EXPECT_TRUE(wortAufDerSeite(QStringLiteral("Gartenzwerg")));

  letztesWortMarkieren();
  groesseWaehlen(QStringLiteral("20"));
  advanceTime(kCountdown);
  ASSERT_TRUE(wortAufDerSeite(QStringLiteral("Gartenzwerg")));
  EXPECT_EQ(wortAufDerSeite(QStringLiteral("Gartenzwerg"))->fontPointSize(), 20);

  click(werkzeug("bold"));
  advanceTime(kCountdown);
  EXPECT_EQ(wortAufDerSeite(QStringLiteral("Gartenzwerg"))->fontWeight(), QFont::Bold);
  EXPECT_NE(wortAufDerSeite(QStringLiteral("Kellerfenster"))->fontWeight(), QFont::Bold);
  // The other article's page keeps its own body.
  ASSERT_EQ(start().VSPrinter1.pages().size(), 2u);
  EXPECT_THAT(kesto::test::shownText(start().VSPrinter1.pages()[0].ops),
              ::testing::Not(::testing::HasSubstr("Gartenzwerg")));
}

TEST_F(frmEigenbauBedienung, ExtraPriceEditsReachThePageOfTheArticleByThemselves) {
  frmEigenbau& f = zweiArtikel();
  zusatzpreisMitInfo(f, QStringLiteral("Sonderposten"));
  advanceTime(kCountdown);
  EXPECT_THAT(seiteDesArtikels(), ::testing::HasSubstr("4,90"));
  EXPECT_THAT(seiteDesArtikels(), ::testing::HasSubstr("Sonderposten"));
  // Each edit alone, after the page has shown the one before.
  replaceText(*f.txt_PZ_Per[0], QStringLiteral("Rolle"));
  advanceTime(kCountdown);
  EXPECT_THAT(seiteDesArtikels(), ::testing::HasSubstr("Rolle"));
  replaceText(*f.txt_PZ_Preisinfo[0], QStringLiteral("Restposten"));
  advanceTime(kCountdown);
  EXPECT_THAT(seiteDesArtikels(), ::testing::HasSubstr("Restposten"));
  replaceText(*f.txt_PZ_EUR[0], QStringLiteral("5,95"));
  pressKey(f, Qt::Key_Return);
  advanceTime(kCountdown);
  EXPECT_THAT(seiteDesArtikels(), ::testing::HasSubstr("5,95"));
}

// A size, margin or place taken with Enter is an edit of the sign like any other: the
// countdown starts again.
TEST_F(frmEigenbauBedienung, ATakenMarginStartsTheCountdown) {
  frmEigenbau& f = oeffnenMitArtikel("Sommer", QStringLiteral("100002"));
  activate(f);
  click(*f.TabFeld, f.TabFeld->tabRect(2).center());  // "Inhalte"
  const struct {
    QLineEdit* box;
    const char* wert;
  } faelle[] = {{f.t_SrLinks, "12"}, {f.t_SrOben, "14"}, {f.t_EinrueckungLR, "3"}, {f.t_EinrueckungOU, "4"}};
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.box->objectName().toStdString());
    start().BildAufbauen.setEnabled(false);
    replaceText(*fall.box, QString::fromLatin1(fall.wert));
    pressKey(f, Qt::Key_Return);
    EXPECT_EQ(fall.box->text(), QString::fromLatin1(fall.wert));
    EXPECT_TRUE(start().BildAufbauen.Enabled());
  }
}

// Not ticked: nothing is drawn by itself; Aktualisieren draws the edits, saved or not.
TEST_F(frmEigenbauBedienung, WithoutAutomaticRefreshAktualisierenDrawsTheEdits) {
  frmEigenbau& f = zweiArtikel();
  automatisch(false);
  koerperTippen(QStringLiteral(" Kellerfenster"));
  zusatzpreisMitInfo(f, QStringLiteral("Sonderposten"));
  advanceTime(10 * kCountdown);
  EXPECT_THAT(seiteDesArtikels(), ::testing::Not(::testing::HasSubstr("Kellerfenster")));
  EXPECT_THAT(seiteDesArtikels(), ::testing::Not(::testing::HasSubstr("Sonderposten")));
  click(*start().Aktualisieren);
  EXPECT_THAT(seiteDesArtikels(), ::testing::HasSubstr("Kellerfenster"));
  EXPECT_THAT(seiteDesArtikels(), ::testing::HasSubstr("Sonderposten"));
}

// Druck prints the body as the main window shows it, at the size chosen there, unsaved.
TEST_F(frmEigenbauBedienung, DruckPrintsTheEditedBodyAtItsSize) {
  zweiArtikel();
  automatisch(false);
  koerperTippen(QStringLiteral(" Kellerfenster"));
  letztesWortMarkieren();
  groesseWaehlen(QStringLiteral("20"));
  click(werkzeug("bold"));
  std::vector<QString> zeilen;
  const auto seiten = druckenInPdfWoerter(zeilen);
  ASSERT_EQ(seiten.size(), 2u);
  auto wort = [](const std::vector<kesto::test::PdfWord>& seite, const char* text) {
    return std::find_if(seite.begin(), seite.end(),
                        [&](const kesto::test::PdfWord& w) { return w.text == text; });
  };
  EXPECT_EQ(wort(seiten[0], "Kellerfenster"), seiten[0].end());
  const auto gedruckt = wort(seiten[1], "Kellerfenster");
  ASSERT_NE(gedruckt, seiten[1].end());
  // A word box at 20 pt is 22.6 pt high.
  EXPECT_NEAR(gedruckt->y1 - gedruckt->y0, 22.6 * 25.4 / 72, 0.3);
}

// While typed and not taken, a price is not the design's: the countdown of an earlier edit
// draws the price taken before, never a half-typed or refused one.
TEST_F(frmEigenbauBedienung, APriceReachesThePreviewOnlyOnceTaken) {
  frmEigenbau& f = oeffnenMitArtikel("Sommer", QStringLiteral("100002"));
  activate(f);
  click(*f.TabFeld, f.TabFeld->tabRect(1).center());  // "Werbetext"
  replaceText(*f.Ueberschrift, QStringLiteral("Wochenknaller"));
  pressKey(f, Qt::Key_Return);
  click(*f.TabFeld, f.TabFeld->tabRect(0).center());
  replaceText(*f.PreisEUR, QStringLiteral("12x"));
  EXPECT_THAT(vorschau(), ::testing::Not(::testing::HasSubstr("12x")));
  EXPECT_EQ(eigenbauModell().PreisEUR, u"18,90");
  pressKey(f, Qt::Key_Return);
  EXPECT_THAT(boxTexts(), ::testing::Contains(::testing::HasSubstr("ist kein Preis")));
  EXPECT_EQ(f.PreisEUR->text(), u"18,90");
  EXPECT_EQ(eigenbauModell().PreisEUR, u"18,90");
  replaceText(*f.PreisEUR, QStringLiteral("7,45"));
  pressKey(f, Qt::Key_Return);
  EXPECT_EQ(eigenbauModell().PreisEUR, u"7,45");
}

}  // namespace
}  // namespace vovida::test
