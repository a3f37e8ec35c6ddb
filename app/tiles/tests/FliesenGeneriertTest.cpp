// Generated tile signs: German texts for the description, sorting, availability, tile type and
// headline (labels only), sale signs and labels of several sizes. Every word shows on the sign, or the
// message that stopped the print names it; nothing lies over another, nothing leaves the
// sign (on a label its white field, the headline its oval); the sign shows the number of
// the article whose texts it shows.
#include "TileLayoutFixture.h"

#include "GermanText.h"
#include "PageLayout.h"
#include "PrintCheck.h"
#include "SignCheck.h"

#include <vovida/render/Textsatz.h>

#include <gmock/gmock.h>
#include <rapidcheck.h>

namespace vovida::test {
namespace {

using kesto::activex::PolygonOp;

class FliesenGeneriert : public TileLayoutTest {};

TEST_F(FliesenGeneriert, EveryWordShowsOrIsNamedAndNothingLeavesTheSign) {
  int fall = 0;
  EXPECT_TRUE(rc::check([&] {
    const bool beschriftung = *rc::gen::arbitrary<bool>();
    fliesendatenZuruecksetzen();
    Fliesendaten& d = tileData();
    d.typSetzen(beschriftung ? kBeschriftung : kBodenfliese);
    const std::pair<int, const char*> zahlen[] = {
        {5, "PEI IV"}, {7, "60 x 60 cm"}, {8, "ja"}, {9, "T123456"}, {10, "24,90"}, {11, "0"},
        {12, "m²"},    {14, "1,44"},      {15, "6"}, {16, "40"},     {17, "1"}};
    for (const auto& [feld, wert] : zahlen) d.haupt(feld) = QString::fromUtf8(wert);
    d.haupt(1) = QString::fromStdString(*kesto::test::germanText(45));
    d.haupt(2) = QString::fromStdString(*kesto::test::germanText(15));
    d.haupt(6) = QString::fromStdString(*kesto::test::germanText(20));
    Fliesenschilddaten u = surroundings(beschriftung ? "A7" : "FVK");
    const auto [b, h] =
        *rc::gen::element(std::pair{"100", "70"}, std::pair{"120", "80"}, std::pair{"148", "105"});
    u.breite = mmAusText(QString::fromLatin1(b));
    u.hoehe = mmAusText(QString::fromLatin1(h));
    u.ArtNr = QString::fromStdString(*rc::gen::element<std::string>("200001", "200017", "200112"));
    u.Fliesentype = QString::fromStdString(*kesto::test::germanText(25));
    u.Ueberschrift = QString::fromStdString(*kesto::test::germanText(20));
    u.hauptErklaerung = *rc::gen::arbitrary<bool>();
    std::vector<std::pair<std::string, std::string>> felder{{"Bezeichnung", d.haupt(1).toStdString()},
                                                            {"Sortierung", d.haupt(2).toStdString()},
                                                            {"Verfügbarkeit", d.haupt(6).toStdString()},
                                                            {"Fliesentype", u.Fliesentype.toStdString()}};
    // A sale sign shows the logo where a label has its headline.
    if (beschriftung) felder.emplace_back("Überschrift", u.Ueberschrift.toStdString());
    std::optional<WeggelasseneZeilen> weggelassen;
    try {
      u.fliesen = d;
      const Fliesenschildergebnis ergebnis = FliesenschilderDrucken(u, start().VSPrinter1);
      ergebnis.fehlerWerfen();
      weggelassen = ergebnis.weggelassen;
    } catch (const Passfehler& e) {
      RC_LOG() << e.what() << "\n";
      RC_ASSERT(kesto::test::namesFieldWithText(e.what(), felder));
      return;
    }
    // Without sub-articles nothing is left off.
    RC_ASSERT(weggelassen && weggelassen->nummern.isEmpty());
    const auto& vp = start().VSPrinter1;
    RC_ASSERT(vp.pages().size() == 1u);
    const auto ops = vp.pages()[0].ops;
    const auto polygone = opsOf<PolygonOp>(ops);
    RC_ASSERT(polygone.size() >= 2u);
    const kesto::test::Outline s0 = inMm(*polygone[0]);
    // A label's texts keep to its white field; a sale sign's packing figures stand in its strip.
    const std::vector<kesto::test::Outline> schild =
        beschriftung ? std::vector<kesto::test::Outline>{{s0.x + 2, s0.y + 2, s0.b - 4, s0.h - 4}}
                     : std::vector<kesto::test::Outline>{s0, inMm(*polygone[1])};
    std::vector<std::string> erwartet;
    for (const auto& [name, text] : felder) erwartet.push_back(text);
    RC_ASSERT(kesto::test::missingTexts(kesto::test::shownText(ops), erwartet) == std::vector<std::string>{});
    RC_ASSERT(kesto::test::checkLayout(ops, schild) == std::vector<std::string>{});
    // The frames themselves lie on the sign and its strip.
    RC_ASSERT(kesto::test::checkShapes(ops, beschriftung ? std::vector{s0} : schild) ==
              std::vector<std::string>{});
    if (beschriftung && !u.Ueberschrift.trimmed().isEmpty())
      RC_ASSERT(kesto::test::lettersOutsideOval(ops) == std::vector<std::string>{});
    // The number beside "Art.Nr.:" is the article's.
    RC_ASSERT(kesto::test::textBoxStarting(ops, u.ArtNr.toStdString()) != nullptr);
    if (fall++ == 0)
      RC_ASSERT(kesto::test::checkPrint(vp.pages(), {erwartet}, {schild}, "Fliesen_generiert") ==
                std::vector<std::string>{});
  }));
}

}  // namespace
}  // namespace vovida::test
