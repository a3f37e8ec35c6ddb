// Shelf labels with real articles: whatever the texts, everything stays on its label and no
// text covers another.
#include "ShelfLabelFixture.h"

#include "PageLayout.h"
#include "PrintCheck.h"
#include "BarcodeReader.h"

#include <activex/Renderer.h>

#include <gmock/gmock.h>

namespace vovida::test {
namespace {

using ::testing::IsEmpty;

class RegalAnordnung : public Regallayout {
 protected:
  // The demo articles as the server gives them, stored by the editor.
  Regalschilddaten vomServer(const QStringList& artikel) {
    frmRegalBesch& e = editor();
    for (const QString& nr : artikel) {
      e.setArtNrText(nr);
      e.Read_Click();
      e.Uebernehmen_Click();
    }
    return labelData(artikel);
  }
  // The first page's bar code as a scanner reads it from the printed page.
  QString gescannt() {
    const auto& seite = vp.pages()[0];
    const auto bilder = kesto::test::opsOf<kesto::activex::PictureOp>(seite.ops);
    if (bilder.empty()) return {};
    const kesto::activex::Box box = kesto::activex::drawnBox(*bilder[0]);
    constexpr double dpi = 600;
    const QImage blatt = kesto::activex::renderPageImage(seite, dpi);
    const auto px = [&](kesto::activex::Length l) { return static_cast<int>(l.mm() / 25.4 * dpi); };
    return kesto::test::readEan(blatt.copy(px(box.left) - 2, px(box.top), px(box.width) + 4, px(box.height)));
  }
  // The demo articles, each with the info text given, on five labels of one page; the old
  // style with both prices, or the main window's as it stands.
  void pruefen(const char* const (&statt)[5], const std::string& name, bool alterStil = false) {
    const QStringList nummern{QStringLiteral("100001"), QStringLiteral("100008"), QStringLiteral("100023"),
                              QStringLiteral("100050"), QStringLiteral("100051")};
    Regalschilddaten d = vomServer(nummern);
    if (alterStil) {
      d.umfeld.neuerStil = false;
      d.umfeld.waehrungen.zweiPreise = true;
    }
    for (int i = 0; i < 5; ++i)
      if (*statt[i]) d.schilder[static_cast<std::size_t>(i)].info = QString::fromUtf8(statt[i]);
    draw(d);
    const auto& seite = vp.pages()[0];
    std::vector<kesto::test::Outline> etiketten;
    for (int i = 0; i < 5; ++i) etiketten.push_back({20, 15.0 + 50 * i, 170, 50});
    EXPECT_THAT(kesto::test::checkShapes(seite.ops, etiketten), IsEmpty());
    // Printed and read back: every description whole, inside its label, and nothing else
    // in the file that the paper does not show.
    std::vector<std::string> texte;
    for (const Schildtexte& f : d.schilder)
      for (const QString* t : {&f.bez1, &f.bez2, &f.bez3}) texte.push_back(t->toStdString());
    EXPECT_THAT(kesto::test::checkPrint(vp.pages(), {texte}, {etiketten}, name), IsEmpty());
  }
};

TEST_F(RegalAnordnung, EverythingStaysOnItsLabelAndNoTextCoversAnother) {
  pruefen({"", "", "", "", ""}, "Regal");
}

// The old price style with the secondary price and long info texts.
TEST_F(RegalAnordnung, OldPriceStyleStaysOnItsLabelAndClearOfTheTexts) {
  pruefen({"", "Statt 9,99", "", "Statt 14.999,99 EUR im Frühjahrskatalog", "Statt 1.499,00"}, "RegalAlt",
          true);
}

// The bar code fills its 34 x 8 mm box and reads back from the printed page.
TEST_F(RegalAnordnung, BarCodeFillsItsBoxAndScansFromThePage) {
  draw(vomServer({QStringLiteral("100001")}));
  const auto& seite = vp.pages()[0];
  const auto bilder = kesto::test::opsOf<kesto::activex::PictureOp>(seite.ops);
  ASSERT_EQ(bilder.size(), 1u);
  const kesto::activex::Box box = kesto::activex::drawnBox(*bilder[0]);
  EXPECT_NEAR(box.left.mm(), bilder[0]->box.left.mm(), 0.01);
  EXPECT_NEAR(box.top.mm(), bilder[0]->box.top.mm(), 0.01);
  EXPECT_NEAR(box.width.mm(), 34, 0.01);
  EXPECT_NEAR(box.height.mm(), 8, 0.01);
  const QString gelesen = gescannt();
  EXPECT_EQ(gelesen, eanFromServer(QStringLiteral("100001")));
  EXPECT_EQ(gelesen.size(), 13);
}

// The layout prints the record's bar code, not one it asks the server for.
TEST_F(RegalAnordnung, PrintsTheBarCodeTheRecordCarries) {
  Regalschilddaten d = vomServer({QStringLiteral("100001")});
  const QString anderer = eanFromServer(QStringLiteral("100002"));
  ASSERT_NE(anderer, d.strichcodes.at(0));
  d.strichcodes[0] = anderer;
  EXPECT_EQ(RegalschilderDrucken(d, vp).letzterStrichcode, anderer);
  EXPECT_EQ(gescannt(), anderer);
}

}  // namespace
}  // namespace vovida::test
