// Generated outdoor signs: German texts up to each field's length, widths and heights across
// the size boxes' range, both price styles, the base price on and off, one to six signs. Every
// word shows on its sign, or the message that stopped the print names its field; no text lies
// over another, nothing leaves its sign; each sign shows the number of the article whose
// texts it shows.
#include "OutdoorSignFixture.h"
#include "OutdoorSignPage.h"
#include "PrintCheck.h"
#include "Schildfelder.h"

#include <vovida/frschild_layout/FrSchild.h>
#include <vovida/windows/SchildumfeldLesen.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/windows/Schriftenladen.h>

#include <gmock/gmock.h>
#include <rapidcheck.h>

namespace vovida::test {
namespace {

class FrSchildGeneriert : public OutdoorSignDayTest {
 protected:
  kesto::activex::VSPrinter vp;
};

// Articles with prices of every length; their texts are generated.
Schildtexte artikel(const char* nr, const char* eur, const char* grundpreis) {
  Schildtexte t;
  t.artNr = QString::fromLatin1(nr);
  t.preisEUR = QString::fromLatin1(eur);
  t.grundpreis = QString::fromUtf8(grundpreis);
  t.per = QStringLiteral("Sack");
  return t;
}

TEST_F(FrSchildGeneriert, EveryWordShowsOrIsNamedAndNothingLeavesItsSign) {
  const Schildtexte vorlagen[] = {artikel("100001", "6,99", "25 kg (Grundpreis 1kg = 0,28 EUR)"),
                                  artikel("100050", "12.345,67", "1 ST (Grundpreis 1ST = 12.345,67 EUR)"),
                                  artikel("100051", "1.299,-", "10 m² (Grundpreis 1m² = 129,90 EUR)")};
  int fall = 0;
  EXPECT_TRUE(rc::check([&] {
    FrSchilddaten d;
    d.breite = mm(*rc::gen::inRange(60, 211));
    d.hoehe = mm(*rc::gen::inRange(20, 151));
    d.umfeld.neuerStil = *rc::gen::arbitrary<bool>();
    d.umfeld.grundpreis = *rc::gen::arbitrary<bool>();
    d.umfeld.waehrungen = {QStringLiteral("EUR"), QStringLiteral("13,7603"), QStringLiteral("öS"),
                           QStringLiteral("€"),   !d.umfeld.neuerStil,       QStringLiteral("EUR")};
    d.umfeld.personalName = QStringLiteral("Demo Benutzer");
    d.umfeld.preisschriften = PreisschriftenLesen();
    d.umfeld.schrifttabelle = SchriftdefinitionenStand();
    d.umfeld.heute = QDate(2026, 12, 10);  // the fixture's day
    const int n = *rc::gen::inRange(1, 7);
    for (int i = 0; i < n; ++i) {
      Schildtexte t = vorlagen[*rc::gen::inRange(0, 3)];
      texteErzeugen(t, 60, 0, 40);
      if (!d.umfeld.neuerStil) t.preisATS = QStringLiteral("96,18");
      d.schilder.push_back(t);
    }
    if (!gezeichnetOderBenannt([&] { FrSchildZeichnen(d, vp).fehlerWerfen(); }, d.schilder)) return;
    std::vector<std::vector<std::string>> seitentexte(vp.pages().size());
    std::vector<std::vector<kesto::test::Outline>> seitenschilder(vp.pages().size());
    std::size_t i = 0;
    for (std::size_t s = 0; s < vp.pages().size(); ++s) {
      const auto& ops = vp.pages()[s].ops;
      const auto flaechen = kesto::test::areas(ops);
      for (const Mm& m : cuttingOutlines(ops)) {
        RC_ASSERT(i < d.schilder.size());
        const Schildtexte& t = d.schilder[i++];
        const kesto::test::Outline schild = m;
        // The sign's own texts and its number, read from the lines that lie on it.
        std::vector<kesto::activex::DrawOp> auf;
        for (const kesto::test::Area& a : flaechen) {
          const QPointF mitte = a.outline.boundingRect().center();
          if (mitte.y() >= schild.y && mitte.y() < schild.y + schild.h) auf.push_back(ops[a.op]);
        }
        std::vector<std::string> erwartet{t.bez1.toStdString(), t.bez2.toStdString(), t.bez3.toStdString(),
                                          t.info.toStdString(), "ArtNr.: " + t.artNr.toStdString()};
        if (d.umfeld.grundpreis) erwartet.push_back(t.grundpreis.toStdString());
        RC_ASSERT(kesto::test::missingTexts(kesto::test::shownText(auf), erwartet) ==
                  std::vector<std::string>{});
        for (std::string& e : erwartet) seitentexte[s].push_back(std::move(e));
        // The sheet: the sign lies on the A4 page.
        RC_ASSERT(schild.x >= -0.05 && schild.x + schild.b <= 210.05 && schild.y + schild.h <= 297.05);
        seitenschilder[s].push_back(schild);
      }
      RC_ASSERT(kesto::test::checkSignPage(ops, seitenschilder[s], {}) == std::vector<std::string>{});
    }
    RC_ASSERT(i == d.schilder.size());
    if (fall++ == 0)
      RC_ASSERT(kesto::test::checkPrint(vp.pages(), seitentexte, seitenschilder, "FrSchild_generiert") ==
                std::vector<std::string>{});
  }));
}

}  // namespace
}  // namespace vovida::test
