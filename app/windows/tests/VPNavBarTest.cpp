/*
 * Tests VPNavBar, the page and zoom bar over a VSPrinter preview. Synchronize copies the preview's
 * page count and page into the scroll bar and label, and its zoom mode into the zoom box. Text
 * typed into the box becomes a zoom mode or a percentage. Moving the scroll bar moves the preview
 * and, for sign kinds with a page list, passes that page's article to the registered sign window.
 * The fixture owns the preview and the bar and records each article passed on in gezeigt.
 */
#include "WindowFixture.h"

#include <vovida/windows/Schildfenster.h>
#include <vovida/base/Startglobale.h>
#include <vovida/windows/VPNavBar.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include <activex/VSPrinter.h>

#include <memory>
#include <stdexcept>

namespace vovida::test {
namespace {

class VPNavBarTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Cleared before the bar exists, so no sign window registered by an earlier test is consulted.
    SchildfensterLeeren();
    leiste = std::make_unique<VPNavBar>(&vorschau);
  }
  void TearDown() override {
    // The bar goes first, while the application and the preview still exist; the registry is then
    // cleared again so the next test starts empty.
    leiste.reset();
    SchildfensterLeeren();
    WindowTest::TearDown();
  }
  void seiten(int anzahl) {
    vorschau.StartDoc();
    // StartDoc already opens page 1, so anzahl - 1 NewPage calls give anzahl pages: seiten(5)
    // calls NewPage four times.
    for (int i = 1; i < anzahl; ++i) vorschau.NewPage();
    vorschau.EndDoc();
  }
  // A sign window of the kind with the articles, recording the ones it is moved to.
  void fenster(const char* code, const QStringList& artikel) {
    Schildfenster f;
    f.ArtNr = [artikel] { return artikel; };
    f.artikelZeigen = [this](const QString& nr) { gezeigt.push_back(nr); };
    SchildfensterEintragen(QString::fromUtf8(code), f);
    // Plakatart selects which registered sign window the bar asks for articles.
    startglobale().Plakatart = QString::fromUtf8(code);
  }

  kesto::activex::VSPrinter vorschau;
  std::unique_ptr<VPNavBar> leiste;  // made once the application exists
  VPNavBar& bar() { return *leiste; }
  std::vector<QString> gezeigt;
};

TEST(GetVal, ReadsTheNumberBeforeThePercentSign) {
  // Expected readings: spaces are skipped ("7 5 %" is 75), a comma ends the number ("62,5%" is
  // 62), and text without digits or an empty string reads as 0.
  const std::vector<std::pair<QString, double>> faelle{{QStringLiteral("150%"), 150},
                                                       {QStringLiteral("Seitenbreite"), 0},
                                                       {QStringLiteral("7 5 %"), 75},
                                                       {QStringLiteral("12.5%"), 12.5},
                                                       {QStringLiteral("62.5 %"), 62.5},
                                                       {QStringLiteral("62,5%"), 62},
                                                       {QString(), 0}};
  for (const auto& [text, wert] : faelle) EXPECT_DOUBLE_EQ(GetVal(text), wert) << text.toStdString();
}

TEST_F(VPNavBarTest, OnePageShownMirrorsPageAndCount) {
  seiten(5);
  vorschau.setPreviewPage(2);
  bar().Synchronize();
  EXPECT_EQ(bar().scrlPage->minimum(), 1);
  EXPECT_EQ(bar().scrlPage->maximum(), 5);
  EXPECT_EQ(bar().scrlPage->value(), 2);
  EXPECT_EQ(bar().scrlPage->pageStep(), 1);
  EXPECT_EQ(bar().lblPage->text(), QStringLiteral("Seite 2 von 5"));
  // Zoom mode 3 at start.
  EXPECT_EQ(bar().cmbZoom->currentText(), QStringLiteral("Ganze Seite"));
  EXPECT_EQ(vorschau.PreviewPage(), 2);
}

TEST_F(VPNavBarTest, TwoPagesShownGiveARangeInTheLabel) {
  seiten(6);
  vorschau.setZoomMode(2);
  vorschau.setPreviewPage(3);
  bar().Synchronize();
  // With two pages shown, the maximum is the page count minus one, so the last position shows
  // pages 5 and 6.
  EXPECT_EQ(bar().scrlPage->maximum(), 5);
  EXPECT_EQ(bar().scrlPage->pageStep(), 2);
  EXPECT_EQ(bar().lblPage->text(), QStringLiteral("Seiten 3 - 4 von 6"));
  EXPECT_EQ(bar().cmbZoom->currentIndex(), 2);
}

TEST_F(VPNavBarTest, LongerDocumentIsNotClampedToTheOldRange) {
  seiten(3);
  bar().Synchronize();
  // The second document is longer than the scroll bar's earlier maximum of 3, and page 120 must
  // still come through.
  seiten(150);
  vorschau.setPreviewPage(120);
  bar().Synchronize();
  EXPECT_EQ(bar().scrlPage->value(), 120);
  EXPECT_EQ(vorschau.PreviewPage(), 120);
}

TEST_F(VPNavBarTest, TypedZoomAndZoomWordsSetThePreview) {
  seiten(4);
  bar().cmbZoom->setEditText(QStringLiteral("75 %"));
  // 13 is the Return key's code; the box's key handler is called directly.
  bar().cmbZoom_KeyDown(13);
  EXPECT_EQ(vorschau.ZoomMode(), 0);
  EXPECT_DOUBLE_EQ(vorschau.Zoom(), 75);
  EXPECT_EQ(bar().cmbZoom->currentText(), QStringLiteral("75%"));

  bar().cmbZoom->setEditText(QStringLiteral("Alle Seiten"));
  emit bar().cmbZoom->lineEdit()->returnPressed();
  EXPECT_EQ(vorschau.ZoomMode(), 1);
  EXPECT_EQ(bar().cmbZoom->currentIndex(), 3);
  EXPECT_EQ(bar().lblPage->text(), QStringLiteral("Seiten 1 - 4 von 4"));

  // Other keys do nothing; leaving the box applies the text.
  bar().cmbZoom->setEditText(QStringLiteral("SEITENBREITE bitte"));
  bar().cmbZoom_KeyDown(27);
  EXPECT_EQ(vorschau.ZoomMode(), 1);
  QFocusEvent weg(QEvent::FocusOut);
  // A focus-out sent straight to the box applies the typed text; upper case and the trailing word
  // do not stop "Seitenbreite" from being recognised.
  QCoreApplication::sendEvent(bar().cmbZoom, &weg);
  EXPECT_EQ(vorschau.ZoomMode(), 4);
  EXPECT_EQ(bar().cmbZoom->currentText(), QStringLiteral("Seitenbreite"));

  // An unknown word leaves the zoom alone but still synchronises.
  bar().cmbZoom->setEditText(QStringLiteral("groß"));
  bar().cmbZoom_Click();
  EXPECT_EQ(vorschau.ZoomMode(), 4);
  EXPECT_EQ(bar().cmbZoom->currentText(), QStringLiteral("Seitenbreite"));
}

TEST_F(VPNavBarTest, ScrollBarMovesThePreviewAndTheEditorToThePagesArticle) {
  fenster("SCHILD", {QStringLiteral("100021"), QStringLiteral("100022"), QStringLiteral("100023")});
  seiten(4);
  bar().Synchronize();
  // setValue fires the bar's change handling, which moves the preview and takes page 2's article
  // from the window's list, its second entry.
  bar().scrlPage->setValue(2);
  EXPECT_EQ(vorschau.PreviewPage(), 2);
  EXPECT_EQ(bar().lblPage->text(), QStringLiteral("Seite 2 von 4"));
  EXPECT_EQ(gezeigt, std::vector<QString>{QStringLiteral("100022")});
  // Page 4 has no article in the list of three: the editor is not touched.
  bar().scrlPage->setValue(4);
  EXPECT_EQ(vorschau.PreviewPage(), 4);
  EXPECT_EQ(gezeigt.size(), 1u);
}

TEST_F(VPNavBarTest, KindsWithoutAPageListDoNotMoveAnyWindow) {
  // Under Plakatart PERS the window has articles, but the scroll bar moves only the preview.
  fenster("PERS", {QStringLiteral("1"), QStringLiteral("2")});
  seiten(2);
  bar().Synchronize();
  bar().scrlPage->setValue(2);
  EXPECT_EQ(vorschau.PreviewPage(), 2);
  EXPECT_TRUE(gezeigt.empty());
  // A plain synchronisation never moves the editor.
  fenster("A4F", {QStringLiteral("1"), QStringLiteral("2")});
  bar().Synchronize();
  EXPECT_TRUE(gezeigt.empty());
}

TEST_F(VPNavBarTest, WithoutPreviewNothingHappens) {
  // A bar without a preview: each handler called here leaves it untouched, and the label keeps its
  // placeholder.
  VPNavBar ohne(nullptr);
  ohne.cmbZoom->setEditText(QStringLiteral("50%"));
  ohne.cmbZoom_Click();
  ohne.scrlPage_Change();
  ohne.Synchronize(true);
  EXPECT_EQ(ohne.lblPage->text(), QStringLiteral("Seite n von n"));
}

TEST_F(VPNavBarTest, ErrorsGoToTheCallerAndTheBarStaysUsable) {
  seiten(2);
  bar().cmbZoom->setEditText(QStringLiteral("99999%"));
  // 99999% is passed on, and the failure reaches the caller as an exception.
  EXPECT_ANY_THROW(bar().cmbZoom_Click());

  Schildfenster kaputt;
  kaputt.ArtNr = [] { return QStringList{QStringLiteral("1")}; };
  kaputt.artikelZeigen = [](const QString&) { throw std::runtime_error("Artikel fehlt"); };
  SchildfensterEintragen(QStringLiteral("SCHILD"), kaputt);
  startglobale().Plakatart = QStringLiteral("SCHILD");
  vorschau.setPreviewPage(1);
  // Synchronize(true) also passes the page's article to the window, so that window's throw reaches
  // the caller; the plain Synchronize after it shows the bar still works.
  EXPECT_THROW(bar().Synchronize(true), std::runtime_error);
  vorschau.setPreviewPage(2);
  bar().Synchronize();
  EXPECT_EQ(bar().lblPage->text(), QStringLiteral("Seite 2 von 2"));
}

}  // namespace
}  // namespace vovida::test
