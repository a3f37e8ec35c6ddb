// Generated slips: German descriptions up to the field's length and a free text of up to 80
// words in sizes from 10 to 24 pt, bold or not. Every word shows on both copies, or the
// message that stopped the print names its field; nothing lies over another, nothing leaves
// its half of the page.
#include "GermanText.h"
#include "MainWindowFixture.h"
#include "PrintCheck.h"
#include "SignCheck.h"

#include <vovida/ausfolgeschein_layout/Ausfolgeschein.h>
#include <vovida/base/Bilder.h>
#include <vovida/warteschlange/Firmenlogo.h>
#include <vovida/render/Textsatz.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/windows/Schriftenladen.h>

#include <gmock/gmock.h>
#include <rapidcheck.h>

#include <activex/RichText.h>
#include <activex/VSPrinter.h>

namespace vovida::test {
namespace {

class AusfolgescheinGeneriert : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    logIn("AUSFOLGESCHEIN");
  }
};

TEST_F(AusfolgescheinGeneriert, EveryWordShowsOrIsNamedAndNothingLeavesItsHalf) {
  const std::vector<kesto::test::Outline> haelften{{0, 0, 210, 148.5}, {0, 148.5, 210, 148.5}};
  const QImage logo = BildLaden(Logoordner() + QStringLiteral("\\Logo.bmp")).value_or(QImage());
  ASSERT_FALSE(logo.isNull());
  int fall = 0;
  EXPECT_TRUE(rc::check([&] {
    Ausfolgescheindaten d;
    d.umfeld.schrifttabelle = SchriftdefinitionenStand();
    d.Bez1 = QString::fromStdString(*kesto::test::germanText(60));
    d.Bez2 = QString::fromStdString(*kesto::test::germanText(60));
    const std::string text = *kesto::test::germanText(*rc::gen::inRange(0, 600));
    d.rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs" +
            std::to_string(2 * *rc::gen::inRange(10, 25)) + (*rc::gen::arbitrary<bool>() ? "\\b " : " ") +
            kesto::activex::escapeRtfText(QString::fromStdString(text)) + "}";
    d.logo = {logo, 0.3};
    kesto::activex::VSPrinter vp;
    try {
      AusfolgescheinZeichnen(d, vp).fehlerWerfen();
    } catch (const Passfehler& e) {
      const std::pair<std::string, std::string> felder[] = {{"Bezeichnung 1", d.Bez1.toStdString()},
                                                            {"Bezeichnung 2", d.Bez2.toStdString()}};
      // The free text has no name of its own: "Der Text" names it.
      const bool text = std::string(e.what()).starts_with("Der Text passt");
      RC_ASSERT(kesto::test::namesFieldWithText(e.what(), felder) || text);
      return;
    }
    RC_ASSERT(vp.pages().size() == 1u);
    const auto& ops = vp.pages()[0].ops;
    const std::vector<std::string> erwartet{d.Bez1.toStdString(), d.Bez2.toStdString(), text};
    // Each copy shows every word.
    for (const kesto::test::Outline& h : haelften) {
      std::vector<kesto::activex::DrawOp> auf;
      for (const kesto::test::Area& a : kesto::test::areas(ops)) {
        const QPointF mitte = a.outline.boundingRect().center();
        if (mitte.y() >= h.y && mitte.y() < h.y + h.h) auf.push_back(ops[a.op]);
      }
      RC_ASSERT(kesto::test::missingTexts(kesto::test::shownText(auf), erwartet) ==
                std::vector<std::string>{});
    }
    RC_ASSERT(kesto::test::checkSignPage(ops, haelften, {}) == std::vector<std::string>{});
    if (fall++ == 0)
      RC_ASSERT(kesto::test::checkPrint(vp.pages(), {erwartet}, {haelften}, "Ausfolgeschein_generiert") ==
                std::vector<std::string>{});
  }));
}

}  // namespace
}  // namespace vovida::test
