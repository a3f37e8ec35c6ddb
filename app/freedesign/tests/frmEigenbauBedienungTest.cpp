// The free-design editor as the user keeps working in it: the window stays on the screen
// whatever page of it is shown, an edit of the body reaches the preview by itself, and a
// price reaches the preview only once it is taken.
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
