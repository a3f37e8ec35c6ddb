// The sub-article table of a tile sale sign on the recorded page: which cell prints what,
// in which row and column, and what an empty row leaves out.
#include "TileLayoutFixture.h"

#include "PageLayout.h"
#include <vovida/render/PreisDrucken.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/windows/Schriftenladen.h>
#include <vovida/tiles_layout/Unterartikeltabelle.h>

#include <algorithm>
#include <functional>

#include <activex/Page.h>

#include <gmock/gmock.h>

namespace vovida::test {
namespace {

using kesto::activex::DrawOp;
using kesto::activex::PolygonOp;

class FliesenschildTabelleTest : public TileLayoutTest {
 protected:
  void SetUp() override {
    TileLayoutTest::SetUp();
    tileData().typSetzen(kWandfliese);
  }
  // Row r: number, line text, alias, per, price, article result, company number, own flag.
  void zeile(int r, const char* nr, const char* text, const char* alias, const char* preis,
             const char* eigen = "0") {
    Fliesendaten& d = tileData();
    d.unter(r, 1) = QString::fromUtf8(nr);
    d.unter(r, 2) = QString::fromUtf8(text);
    d.unter(r, 3) = QString::fromUtf8(alias);
    d.unter(r, 4) = QStringLiteral("ST");
    d.unter(r, 5) = QString::fromUtf8(preis);
    d.unter(r, 7) = QStringLiteral("Z");
    d.unter(r, 9) = QStringLiteral("EAN") + QString::fromUtf8(nr);
    d.unter(r, 10) = QString::fromUtf8(eigen);
    d.unter(r, 11) = QStringLiteral("ST");
    d.unter(r, 12) = QStringLiteral("10");
    d.unter(r, 13) = QStringLiteral("1,5");
    d.unter(r, 14) = QStringLiteral("15");
    d.unter(r, 15) = QStringLiteral("L");
  }
  Fliesenmasse masse() {
    const Fliesenparameter p = FliesenparameterLesen();
    return FliesenmasseBerechnen(mm(170), mm(240), 36, mm(0.3 * 170 / 2), p, Schriftdefinitionen(),
                                 start().VSPrinter1);
  }
  // The message boxes shown after the first vorher.
  std::vector<std::string> boxenSeit(size_t vorher) const {
    const std::vector<std::string> alle = boxTexts();
    return {alle.begin() + static_cast<std::ptrdiff_t>(vorher), alle.end()};
  }
  // The texts printed in column j of row i (top of the cell at the row's top).
  std::vector<std::string> zelle(std::span<const DrawOp> ops, const Fliesenmasse& m, int i, int j) {
    std::vector<std::string> out;
    const Length y = TabellenZeile(m, i);
    for (const auto* t : opsOf<kesto::activex::TextBoxOp>(ops))
      if (std::abs((t->box.left - m.Zx[j]).mm()) < 1e-6 && std::abs((t->box.top - y).mm()) < 1e-6)
        out.push_back(t->text);
    return out;
  }
};

TEST_F(FliesenschildTabelleTest, FrameFromTheTableTopToAGapAboveTheSignsEdge) {
  const auto ops = drawSign(surroundings("FVK"));
  const Fliesenmasse m = masse();
  const auto polygone = opsOf<PolygonOp>(ops);
  ASSERT_GE(polygone.size(), 3u);
  const Mm rahmen = inMm(*polygone[2]);
  EXPECT_EQ(rahmen, (Mm{7 + m.g.mm(), TabellenOben(m).mm(), 170 - 2 * m.g.mm(),
                        15 + 240 - m.g.mm() - TabellenOben(m).mm()}));
  EXPECT_EQ(polygone[2]->brush.colour, 0xFFFFFFu);
}

TEST_F(FliesenschildTabelleTest, RepeatedLineTextOnceAndNumberZeroNotPrinted) {
  zeile(1, "200101", "Bordüre", "Capri BO", "4,40");
  zeile(2, "200102", "Bordüre", "Toscana BO", "5,90");
  zeile(3, "0", "Dekor", "Nordic DE", "7,40");
  const auto ops = drawSign(surroundings("FVK"));
  const Fliesenmasse m = masse();
  EXPECT_EQ(zelle(ops, m, 1, 1), std::vector<std::string>{"Bordüre"});
  EXPECT_EQ(zelle(ops, m, 2, 1), std::vector<std::string>{""});
  EXPECT_EQ(zelle(ops, m, 3, 1), std::vector<std::string>{"Dekor"});
  EXPECT_EQ(zelle(ops, m, 2, 6), std::vector<std::string>{"200102"});
  EXPECT_TRUE(zelle(ops, m, 3, 6).empty());
  EXPECT_EQ(zelle(ops, m, 3, 2), std::vector<std::string>{"Nordic DE"});
  EXPECT_EQ(zelle(ops, m, 3, 7), std::vector<std::string>{"10"});
}

TEST_F(FliesenschildTabelleTest, HeadersOnceAndEmptyColumnsSuppressed) {
  struct Fall {
    const char* b2;
    size_t vpInh, zeichen;
  };
  const Fall faelle[] = {
      {"12@26@12@12@6@12@12@", 1, 1}, {"12@26@12@12@0@12@0@", 0, 0}, {"12@26@12@12@6@12", 0, 1}};
  zeile(1, "200101", "Bordüre", "Capri BO", "4,40");
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.b2);
    setParameter("FSCHILD-B2", f.b2);
    const auto ops = drawSign(surroundings("FVK"));
    const Fliesenmasse m = masse();
    for (const char* kopf : {"Zusatz", "Bezeichnung", "Art.Nr.", "Preis"})
      EXPECT_EQ(textBoxes(ops, kopf).size(), 1u) << kopf;
    EXPECT_EQ(textBoxes(ops, "VP Inh.").size(), f.vpInh);
    EXPECT_EQ(zelle(ops, m, 1, 5).size(), f.zeichen);
  }
}

TEST_F(FliesenschildTabelleTest, NotesAboveARowByOwnFiguresFlag) {
  zeile(1, "200101", "Bordüre", "Capri BO", "4,40", "0");
  zeile(2, "200102", "Dekor", "Toscana DE", "5,90", "1");
  const auto ops = drawSign(surroundings("FVK"));
  const Fliesenmasse m = masse();
  auto notiz = [&](int i, int j) {
    std::vector<std::string> out;
    // The note line ends where the row's text begins.
    const Length y = TabellenZeile(m, i) + m.u * kZeilenluft - m.unterzeilenhoehe;
    for (const auto* t : opsOf<kesto::activex::TextBoxOp>(ops))
      if (std::abs((t->box.left - m.Zx[j]).mm()) < 1e-6 && std::abs((t->box.top - y).mm()) < 1e-6)
        out.push_back(t->text);
    return out;
  };
  EXPECT_EQ(notiz(1, 2), std::vector<std::string>{"EAN200101"});
  EXPECT_EQ(notiz(1, 6), std::vector<std::string>{"Z"});
  EXPECT_EQ(notiz(2, 2),
            std::vector<std::string>{"15 ST entspricht 1,5 ST die Verpackung zu 10 ST entspricht 15 ST."});
  EXPECT_TRUE(notiz(2, 6).empty());
}

// Operations other than text boxes: the price blocks, lines and frames.
size_t ohneTextfelder(std::span<const DrawOp> ops) {
  return std::count_if(ops.begin(), ops.end(), [](const DrawOp& op) {
    return !std::holds_alternative<kesto::activex::TextBoxOp>(op);
  });
}

// Empty rows draw no price band of blanks: a table whose only price is row 1's draws
// exactly that one price block more than a table without prices.
TEST_F(FliesenschildTabelleTest, EmptyRowsDrawNoPriceBand) {
  const Fliesenschilddaten u = surroundings("FVK");
  const size_t ohnePreise = ohneTextfelder(drawSign(u));
  zeile(1, "200101", "Bordüre", "Capri BO", "4,40");
  const size_t einPreis = ohneTextfelder(drawSign(u));

  const Fliesenmasse m = masse();
  kesto::activex::VSPrinter allein;
  allein.StartDoc();
  const Preisetikett etikett{.preis = QStringLiteral("4,40"),
                             .waehrung = u.umfeld.waehrungen.NW,
                             .einheit = QStringLiteral("ST"),
                             .slot = 45,
                             .schrifttabelle = Schriftdefinitionen(),
                             .x = m.Zx[4],
                             .y = TabellenZeile(m, 1),
                             .breite = m.Zw[4],
                             .nebenpreis = QStringLiteral("   "),
                             .nebenwaehrung = QString(),
                             .schriften = u.umfeld.preisschriften};
  if (u.umfeld.neuerStil)
    PreisDrucken(allein, etikett);
  else
    PreisPolygonDrucken(allein, etikett);
  const size_t block = ohneTextfelder(allein.pages()[0].ops);
  ASSERT_GT(block, 0u);
  EXPECT_EQ(einPreis - ohnePreise, block);
}

TEST_F(FliesenschildTabelleTest, RowWithoutAliasPutsNoPackagingLineInTheStrip) {
  zeile(1, "200101", "Bordüre", "Capri BO", "4,40");
  zeile(3, "200103", "Dekor", "", "7,40");
  const auto ops = drawSign(surroundings("FVK"));
  std::vector<std::string> streifen;
  for (const auto* t : opsOf<kesto::activex::TextBoxOp>(ops))
    if (t->text.starts_with("VKE: ") && t->text.find(" LoB: ") != std::string::npos)
      streifen.push_back(t->text);
  EXPECT_EQ(streifen, std::vector<std::string>{"VKE: ST VPI: 10 VRM: 1,5 VPM: 15 LoB: L"});
}

// The editor's empty price box leaves "0,00" formatted in the price of its current row even
// when that row has no sub-article: such a row draws no price band and no currency mark.
TEST_F(FliesenschildTabelleTest, RowWithoutNumberDrawsNoPriceBand) {
  const Fliesenschilddaten u = surroundings("FVK");
  const size_t leer = drawSign(u).size();
  tileData().unter(1, 5) = QStringLiteral("0,-");
  tileData().unter(1, 6) = QStringLiteral("0");
  const auto ops = drawSign(u);
  EXPECT_EQ(ops.size(), leer);
  EXPECT_TRUE(textBoxes(ops, "0,-").empty());
}

// The rows up to the last filled one are set smaller until they fit above the table's lower
// edge: the demo's small sign (170 x 120 mm) holds three rows at their fonts' sizes and five
// set smaller, and none lies over another. Rows that would have to be set smaller than two
// thirds (4 pt for the small sign's 6 pt) are left off, and the user is told their numbers;
// a sign too short for the header gets no table.
TEST_F(FliesenschildTabelleTest, RowsAreSetSmallerToFitAndOnlyThoseBeyondReadingAreLeftOff) {
  const std::vector<int> elf{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  const struct Fall {
    const char* name;
    const QString& typ;
    const char* bh;
    std::vector<int> zeilen;  // filled rows
    int gezeichnet;           // the last row drawn
    bool kleiner;             // set smaller than the fonts' sizes
    const char* meldung;
  } faelle[] = {
      {"large, eleven rows", kWandfliese, "170@240@170@120", elf, 11, false, nullptr},
      {"small, three rows", kKuechenfliese, "170@240@170@120", {1, 2, 3}, 3, false, nullptr},
      {"small, four rows", kKuechenfliese, "170@240@170@120", {1, 2, 3, 4}, 4, true, nullptr},
      {"small, eleven rows", kKuechenfliese, "170@240@170@120", elf, 5, true,
       "6 Zeilen der Zusatzartikel passen nicht auf das Schild und wurden weggelassen: 200106, 200107, "
       "200108, 200109, 200110, 200111"},
      {"small, rows 1, 6 and 9",
       kKuechenfliese,
       "170@240@170@120",
       {1, 6, 9},
       5,
       true,
       "2 Zeilen der Zusatzartikel passen nicht auf das Schild und wurden weggelassen: 200106, 200109"},
      {"small, six rows",
       kKuechenfliese,
       "170@240@170@120",
       {1, 2, 3, 4, 5, 6},
       5,
       true,
       "1 Zeile der Zusatzartikel passt nicht auf das Schild und wurde weggelassen: 200106"},
      {"lower, eleven rows", kKuechenfliese, "170@240@170@110", elf, 3, true,
       "8 Zeilen der Zusatzartikel passen nicht auf das Schild und wurden weggelassen: 200104, 200105, "
       "200106, 200107, 200108, 200109, 200110, 200111"},
      {"no room for the header",
       kKuechenfliese,
       "170@240@170@86",
       {1, 2},
       0,
       false,
       "2 Zeilen der Zusatzartikel passen nicht auf das Schild und wurden weggelassen: 200101, 200102"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    fliesendatenZuruecksetzen();
    WeggelasseneZeilenVergessen();
    tileData().typSetzen(f.typ);
    setParameter("FSCHILD-BH", f.bh);
    for (const int r : f.zeilen) {
      const std::string nr = std::to_string(200100 + r), alias = "Alias " + std::to_string(r);
      zeile(r, nr.c_str(), "Bordüre", alias.c_str(), "4,40");
    }
    const size_t vorher = boxTexts().size();
    const auto ops = drawSign(surroundings("FVK"));
    kesto::test::savePageImages(start().VSPrinter1.pages(), "Fliese-Tabelle-" + std::to_string(&f - faelle));
    // The layout tells no one; the rows it returns are what the editor tells.
    EXPECT_EQ(boxenSeit(vorher), std::vector<std::string>{});
    ASSERT_TRUE(leftOff);
    EXPECT_EQ(leftOff->typ, f.typ);
    WeggelasseneZeilenMelden(leftOff);
    EXPECT_EQ(boxenSeit(vorher),
              f.meldung ? std::vector<std::string>{f.meldung} : std::vector<std::string>{});
    for (const int r : f.zeilen) {
      const auto alias = textBoxes(ops, "Alias " + std::to_string(r));
      ASSERT_EQ(alias.size(), r <= f.gezeichnet ? 1u : 0u) << r;
      if (alias.empty()) continue;
      // The type follows the row: smaller exactly when the rows are.
      const double groesse = alias[0]->style.font.size;
      const double slot = *Schriftdefinitionen().schrift(f.typ == kKuechenfliese ? 56 : 44).groesse;
      if (f.kleiner)
        EXPECT_LT(groesse, slot) << r;
      else
        EXPECT_DOUBLE_EQ(groesse, slot) << r;
    }
    EXPECT_EQ(textBoxes(ops, "Zusatz").size(), f.gezeichnet > 0 ? 1u : 0u);
    expectNothingBelowSign(ops);
    // Nothing overlaps, and what stands in the table keeps inside its frame, the price
    // labels too: the sign, the strip beside it with the packaging lines, and the table.
    const auto polygone = opsOf<PolygonOp>(ops);
    ASSERT_GE(polygone.size(), f.gezeichnet > 0 ? 3u : 2u);
    std::vector<kesto::test::Outline> schilder{inMm(*polygone[0]), inMm(*polygone[1])};
    if (f.gezeichnet == 0) continue;
    schilder.push_back(inMm(*polygone[2]));
    EXPECT_THAT(kesto::test::checkLayout(ops, schilder), ::testing::IsEmpty());
    // The shapes drawn after the table's frame: the rows' price labels.
    std::size_t nachRahmen = 0;
    for (int rahmen = 0; nachRahmen < ops.size() && rahmen < 3; ++nachRahmen)
      if (std::holds_alternative<PolygonOp>(ops[nachRahmen])) ++rahmen;
    EXPECT_THAT(kesto::test::checkShapes(ops.subspan(nachRahmen), schilder), ::testing::IsEmpty());
  }
  // The font table is as it was: the smaller type was for the table only.
  EXPECT_EQ(Schriftdefinitionen()(56, 1), QStringLiteral("6"));
}

// The preview redraws the sign after every change; the editor tells the rows the layout
// left off again only when the sign or the rows change, or after a sign on which all rows fit. The sign is too
// low for more than three rows even set smaller (170 x 110 mm).
TEST_F(FliesenschildTabelleTest, LeftOffRowsAreToldOncePerSign) {
  tileData().typSetzen(kKuechenfliese);
  setParameter("FSCHILD-BH", "170@240@170@110");
  const auto fuellen = [this](int von, int bis) {
    for (int r = von; r <= bis; ++r)
      zeile(r, std::to_string(200100 + r).c_str(), "Bordüre", "Capri BO", "4,40");
  };
  fuellen(1, kUnterzeilen);
  Fliesenschilddaten u = surroundings("FVK");
  u.ArtNr = QStringLiteral("200002");
  const std::string acht =
      "8 Zeilen der Zusatzartikel passen nicht auf das Schild und wurden weggelassen: 200104, 200105, "
      "200106, 200107, 200108, 200109, 200110, 200111";
  const std::string sieben =
      "7 Zeilen der Zusatzartikel passen nicht auf das Schild und wurden weggelassen: 200104, 200105, "
      "200106, 200107, 200108, 200109, 200110";
  const struct Schritt {
    const char* name;
    std::function<void(Fliesendaten&, Fliesenschilddaten&)> aendern;
    std::vector<std::string> neu;
  } schritte[] = {
      {"first drawing", [](Fliesendaten&, Fliesenschilddaten&) {}, {acht}},
      {"same sign again", [](Fliesendaten&, Fliesenschilddaten&) {}, {}},
      {"another price",
       [](Fliesendaten& d, Fliesenschilddaten&) { d.unter(1, 5) = QStringLiteral("5,90"); },
       {}},
      {"one row less", [](Fliesendaten& d, Fliesenschilddaten&) { d.zeileLeeren(11); }, {sieben}},
      {"another article",
       [](Fliesendaten&, Fliesenschilddaten& v) { v.ArtNr = QStringLiteral("200001"); },
       {sieben}},
      {"all fit",
       [](Fliesendaten& d, Fliesenschilddaten&) {
         for (int r = 4; r <= 10; ++r) d.zeileLeeren(r);
       },
       {}},
      {"too many again", [&](Fliesendaten&, Fliesenschilddaten&) { fuellen(4, kUnterzeilen); }, {acht}},
  };
  for (const Schritt& s : schritte) {
    SCOPED_TRACE(s.name);
    s.aendern(tileData(), u);
    const size_t vorher = boxTexts().size();
    drawSign(u);
    WeggelasseneZeilenMelden(leftOff);
    EXPECT_EQ(boxenSeit(vorher), s.neu);
  }
}

}  // namespace
}  // namespace vovida::test
