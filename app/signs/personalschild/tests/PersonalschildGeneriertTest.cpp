// Generated badges: German names of real length, sizes the sheet holds, logo proportions,
// one to four names, each one to three times. Every word of a name shows on its badge, or
// the message that stopped the print names it; nothing lies over another, nothing leaves its
// badge.
#include "BadgeFixture.h"

#include "GermanText.h"
#include "PrintCheck.h"
#include "SignCheck.h"

#include <vovida/base/Bilder.h>
#include <vovida/warteschlange/Firmenlogo.h>
#include <vovida/personalschild_layout/Personalschild.h>
#include <vovida/render/Textsatz.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/windows/Schriftenladen.h>

#include <gmock/gmock.h>
#include <rapidcheck.h>

#include <activex/VSPrinter.h>

namespace vovida::test {
namespace {

using kesto::activex::PolygonOp;

class PersonalschildGeneriert : public BadgeTest {};

TEST_F(PersonalschildGeneriert, EveryWordShowsOrIsNamedAndNothingLeavesItsBadge) {
  const QImage logo = BildLaden(Logoordner() + QStringLiteral("\\Logo.bmp")).value_or(QImage());
  ASSERT_FALSE(logo.isNull());
  int fall = 0;
  EXPECT_TRUE(rc::check([&] {
    Personalschilddaten d;
    d.umfeld.schrifttabelle = SchriftdefinitionenStand();
    d.breite = mm(*rc::gen::inRange(40, 93));
    d.hoehe = mm(*rc::gen::inRange(20, 34));
    d.logo.bild = logo;
    d.logo.verhaeltnis = *rc::gen::element(0.0, 0.1, 0.2, 0.3);
    d.anzahl = *rc::gen::inRange(1, 4);
    const int n = *rc::gen::inRange(1, 5);
    for (int i = 0; i < n; ++i) d.namen.append(QString::fromStdString(*kesto::test::germanText(40)));
    kesto::activex::VSPrinter vp;
    try {
      PersonalschilderDrucken(d, vp).fehlerWerfen();
    } catch (const Passfehler& e) {
      std::vector<std::pair<std::string, std::string>> felder;
      for (const QString& name : d.namen) felder.emplace_back("Name", name.toStdString());
      RC_ASSERT(kesto::test::namesFieldWithText(e.what(), felder));
      return;
    }
    // Badges in the order of the names, each as often as the count says.
    std::vector<std::string> namen;
    for (const QString& name : d.namen)
      for (int k = 0; k < d.anzahl; ++k) namen.push_back(name.toStdString());
    std::vector<std::vector<std::string>> seitentexte(vp.pages().size());
    std::vector<std::vector<kesto::test::Outline>> seitenschilder(vp.pages().size());
    std::size_t i = 0;
    for (std::size_t s = 0; s < vp.pages().size(); ++s) {
      const auto& ops = vp.pages()[s].ops;
      const auto flaechen = kesto::test::areas(ops);
      for (const PolygonOp* rahmen : kesto::test::opsOf<PolygonOp>(ops)) {
        RC_ASSERT(i < namen.size());
        const kesto::test::Outline schild = kesto::test::inMm(*rahmen);
        std::vector<kesto::activex::DrawOp> auf;
        for (const kesto::test::Area& a : flaechen) {
          const QPointF mitte = a.outline.boundingRect().center();
          if (QRectF(schild.x, schild.y, schild.b, schild.h).contains(mitte)) auf.push_back(ops[a.op]);
        }
        RC_ASSERT(kesto::test::missingTexts(kesto::test::shownText(auf), {&namen[i], 1}) ==
                  std::vector<std::string>{});
        RC_ASSERT(schild.x + schild.b <= 210.05 && schild.y + schild.h <= 297.05);
        seitentexte[s].push_back(namen[i++]);
        seitenschilder[s].push_back(schild);
      }
      RC_ASSERT(kesto::test::checkSignPage(ops, seitenschilder[s], {}) == std::vector<std::string>{});
    }
    RC_ASSERT(i == namen.size());
    if (fall++ == 0)
      RC_ASSERT(kesto::test::checkPrint(vp.pages(), seitentexte, seitenschilder,
                                        "Personalschild_generiert") == std::vector<std::string>{});
  }));
}

}  // namespace
}  // namespace vovida::test
