// The poster layout drawn from a record: where frame, pictures, headline, texts and price lie
// on each page, for both sizes and both papers.
#include "PosterFixture.h"

#include <vovida/plakat_layout/Plakat.h>
#include <vovida/text/NumberText.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/windows/Schriftenladen.h>
#include <vovida/base/ServerZugriff.h>
#include <vovida/warteschlange/Warteschlange.h>

#include <optional>

namespace vovida::test {
namespace {

using Mm = kesto::test::MmBox<0.05>;  // figures to a tenth of a millimetre
using kesto::activex::PictureOp;
using kesto::activex::PolygonOp;
using kesto::activex::TextBoxOp;
using kesto::activex::TextOp;
using kesto::test::inMm;
using kesto::test::opsOf;
using kesto::test::textBoxStarting;

// The frame polygons of a page: black outlines of the frame's size or larger.
std::vector<const PolygonOp*> rahmen(std::span<const kesto::activex::DrawOp> ops, double s) {
  // Keeps every polygon wider than 180·s mm. On A4 (s = 1) the 190 mm frame passes. On A3, with s
  // = 297/210, the bar is about 254.6 mm and the frame is about 268.7 mm, so it passes too.
  // Smaller outlines are left out.
  std::vector<const PolygonOp*> out;
  for (const PolygonOp* p : opsOf<PolygonOp>(ops))
    if (inMm(*p).b > 180 * s) out.push_back(p);
  return out;
}

// The line spacing of a font slot, mm.
double abstand(int slot) { return Schriftdefinitionen().schrift(slot).abstand->mm(); }

// Collects the TextOps in the Kipp font whose baseline lies above 150 mm, in the order they were
// drawn. The headline can come out as several such pieces, so callers take kopf[0] for its
// position and size and join the pieces to get its text.
std::vector<const TextOp*> kipp(std::span<const kesto::activex::DrawOp> ops) {
  std::vector<const TextOp*> out;
  for (const TextOp* t : opsOf<TextOp>(ops))
    if (t->style.font.name == "Kipp" && t->at.y.mm() < 150) out.push_back(t);
  return out;
}

// Fixture helpers that draw one poster and check where its price lies and what letterhead paper
// leaves out. Each helper sets up the posters for its kind before building the record.
class PlakatLayout : public PosterTest {
 protected:
  // A record of one article read from the server.
  Plakatdaten einArtikel(const char* art, const char* nr = "100001") {
    setUpPosters(art);
    return posterData(art, {article(nr)});
  }
  // The span is a view of the fixture's first page. A later draw replaces that page, so read it
  // before drawing again.
  std::span<const kesto::activex::DrawOp> gezeichnet(const Plakatdaten& d) {
    draw(d);
    return pages()[0].ops;
  }
  // s is the page's scale and a is the slot offset added to price slot 27. With these the bounds
  // work out as follows. On A4 (s = 1) the top must lie between 195 and 295 mm and the left edge
  // inside 0–210 mm. On A3 (s ≈ 1.414) the top must lie between about 215.7 and 375.8 mm and the
  // left edge below about 297 mm.
  void preisPruefen(const char* art) {
    const double s = PlakatseiteZu(QString::fromLatin1(art)).massstab;
    const int a = PlakatseiteZu(QString::fromLatin1(art)).versatz;
    const auto ops = gezeichnet(einArtikel(art));
    // The whole part of 6,99 in the price slot's own size.
    const auto texte = opsOf<TextBoxOp>(ops);
    // The first text box that starts with "6" and uses the price slot's size is the whole part of
    // the price. Texts in other slots that also start with 6 are skipped.
    const auto preis = std::find_if(texte.begin(), texte.end(), [&](const TextBoxOp* t) {
      return t->text.starts_with("6") && t->style.font.size == fontSize(27 + a);
    });
    ASSERT_NE(preis, texte.end());
    EXPECT_GT((*preis)->box.top.mm(), 195 + (s - 1) * 50);  // on A3 below the moved texts
    EXPECT_LT((*preis)->box.top.mm(), 195 * s + 100);
    EXPECT_GT((*preis)->box.left.mm(), 0);
    EXPECT_LT((*preis)->box.left.mm(), 210 * s);
  }
  // On letterhead paper there is no outline wider than 180 mm, no picture and no Kipp headline
  // above 150 mm, yet the description is still drawn.
  void briefpapierPruefen(const char* art) {
    const auto ops = gezeichnet(einArtikel(art));
    EXPECT_TRUE(rahmen(ops, 1).empty());
    EXPECT_TRUE(opsOf<PictureOp>(ops).empty());
    EXPECT_TRUE(kipp(ops).empty());
    EXPECT_NE(textBoxStarting(ops, "Zement"), nullptr);
  }
};

// Turning the base price on makes the fourth description row hold the base price, which pushes the
// article line to 159 mm.
TEST_F(PlakatLayout, OneArticleA4NPosterLiesWhereThePageTableSays) {
  Plakatdaten d = einArtikel("A4N");
  ASSERT_TRUE(d.umfeld.neuerStil);
  d.umfeld.grundpreis = true;
  const Schildtexte& f = d.schilder[0];
  const auto ops = gezeichnet(d);
  ASSERT_EQ(pages().size(), 1u);

  // The frame is drawn twice with the same box, so both polygons must match.
  const auto frames = rahmen(ops, 1);
  ASSERT_EQ(frames.size(), 2u);  // before and after the pictures and headline
  for (const PolygonOp* r : frames) {
    // Mm compares every side to within 0.05 mm.
    EXPECT_EQ(inMm(*r), (Mm{10, 10, 190, 277}));
    EXPECT_NEAR(r->pen.width.units(), 12, 1e-9);
  }
  const auto bilder = opsOf<PictureOp>(ops);
  ASSERT_EQ(bilder.size(), 2u);
  // The sign picture comes first and fills the top under the frame line. The second picture sits
  // in the bottom strip inside the frame.
  EXPECT_EQ(bilder[0]->image, d.schildBild);
  EXPECT_EQ(inMm(bilder[0]->box), (Mm{10.2, 10.2, 190, 60.6}));
  EXPECT_EQ(bilder[1]->image, d.tamselBild);
  EXPECT_EQ(inMm(bilder[1]->box), (Mm{11, 271.5, 92, 15}));

  const auto kopf = kipp(ops);
  ASSERT_FALSE(kopf.empty());
  EXPECT_NEAR(kopf[0]->at.y.mm(), 76, 0.01);
  EXPECT_EQ(kopf[0]->style.font.size, fontSize(7));
  std::string kopfText;
  for (const TextOp* t : kopf) kopfText += t->text;
  EXPECT_EQ(kopfText, "FÜR SEHENSWERTE PREISE.");

  struct Zeile {
    std::string text;
    double y;
    int slot;
  };
  // Description rows step down 14 mm at a time: 103, 117, 131, 145, 159. Rows that come from the
  // record are compared with their own text.
  const Zeile zeilen[] = {{"Zement CEM II 42,5", 103, 19},
                          {"Sack 25 kg", 117, 19},
                          {f.bez3.toStdString(), 131, 19},
                          {f.grundpreis.toStdString(), 145, 23},
                          {"ArtNr.: 100001 Datum: 11.12.2026", 159, 23}};
  const auto texte = opsOf<TextBoxOp>(ops);
  for (const Zeile& z : zeilen) {
    SCOPED_TRACE(z.text);
    const auto it = std::find_if(texte.begin(), texte.end(), [&](const TextBoxOp* t) {
      // A row counts only if both its text and its top, to within 0.01 mm, match. The same text at
      // another height does not count.
      return t->text == z.text && std::abs(t->box.top.mm() - z.y) < 0.01;
    });
    ASSERT_NE(it, texte.end());
    EXPECT_NEAR((*it)->box.left.mm(), 34, 0.01);
    EXPECT_NEAR((*it)->box.width.mm(), 142, 0.01);
    EXPECT_EQ((*it)->style.font.size, fontSize(z.slot));
  }
  // The creator line sits in the 10 mm margin above the frame, flush with the frame's left edge
  // and 6 mm from the top of the sheet.
  const TextBoxOp* ersteller = textBoxStarting(ops, "Erstellt durch ");
  ASSERT_NE(ersteller, nullptr);
  EXPECT_EQ(ersteller->text, "Erstellt durch Jörg Weiß ");
  EXPECT_NEAR(ersteller->box.left.mm(), 10, 0.01);
  EXPECT_NEAR(ersteller->box.top.mm(), 6, 0.01);
  EXPECT_EQ(ersteller->style.font.size, fontSize(31));
  EXPECT_EQ(ersteller->style.font.name, "Arial");
}

TEST_F(PlakatLayout, A4PriceLiesInItsSlotBelow195AcrossThePage) { preisPruefen("A4N"); }
TEST_F(PlakatLayout, A3PriceStaysBelow195InTheNextSlot) { preisPruefen("A3N"); }

// With s = 297/210, every position and size scales by about 1.414. Font slots move one step up:
// headline 7→8, description 19→20, footer 23→24, creator 31→32.
TEST_F(PlakatLayout, A3ScalesPositionsAndTakesTheNextSlot) {
  const double s = 297.0 / 210.0;
  const auto ops = gezeichnet(einArtikel("A3N"));
  const auto frames = rahmen(ops, s);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(inMm(*frames[0]), (Mm{10 * s, 10 * s, 190 * s, 277 * s}));
  const auto bilder = opsOf<PictureOp>(ops);
  ASSERT_EQ(bilder.size(), 2u);
  // The picture heights 60.615 and 14.996 are the exact figures. The A4 test's 60.6 and 15 fall
  // within the 0.05 mm tolerance.
  EXPECT_EQ(inMm(bilder[0]->box), (Mm{10.2 * s, 10.2 * s, 190 * s, 60.615 * s}));
  EXPECT_EQ(inMm(bilder[1]->box), (Mm{11 * s, 271.5 * s, 92 * s, 14.996 * s}));
  const auto kopf = kipp(ops);
  ASSERT_FALSE(kopf.empty());
  EXPECT_NEAR(kopf[0]->at.y.mm(), 76 * s, 0.01);
  EXPECT_EQ(kopf[0]->style.font.size, fontSize(8));
  const TextBoxOp* bez = textBoxStarting(ops, "Zement");
  ASSERT_NE(bez, nullptr);
  EXPECT_NEAR(bez->box.left.mm(), 34 * s, 0.01);
  EXPECT_NEAR(bez->box.top.mm(), 103 * s, 0.01);
  EXPECT_NEAR(bez->box.width.mm(), 142 * s, 0.01);
  EXPECT_EQ(bez->style.font.size, fontSize(20));
  const TextBoxOp* fuss = textBoxStarting(ops, "ArtNr.: ");
  ASSERT_NE(fuss, nullptr);
  // The line step is the A3 slot's spacing, not scaled.
  EXPECT_NEAR(fuss->box.top.mm(), 103 * s + 4 * abstand(20), 0.01);
  EXPECT_EQ(fuss->style.font.size, fontSize(24));
  const TextBoxOp* ersteller = textBoxStarting(ops, "Erstellt durch ");
  ASSERT_NE(ersteller, nullptr);
  EXPECT_NEAR(ersteller->box.top.mm(), 6 * s, 0.01);
  EXPECT_EQ(ersteller->style.font.size, fontSize(32));
}

TEST_F(PlakatLayout, A4LetterheadHasNoFramePicturesOrHeadline) { briefpapierPruefen("A4F"); }
TEST_F(PlakatLayout, A3LetterheadHasNoFramePicturesOrHeadline) { briefpapierPruefen("A3F"); }

TEST_F(PlakatLayout, OnePagePerSignAndTheEditorsPictureOnlyOnASingleOne) {
  setUpPosters("A4N");
  QImage bild(40, 30, QImage::Format_RGB32);
  bild.fill(Qt::red);
  // Runs once with one sign and once with three. The article numbers are 500, 501 and 502, and the
  // prices 10,50, 11,50 and 12,50.
  for (const std::size_t anzahl : {1u, 3u}) {
    SCOPED_TRACE(anzahl);
    std::vector<Schildtexte> schilder(anzahl);
    for (std::size_t i = 0; i < anzahl; ++i) {
      schilder[i].artNr = QStringLiteral("50%1").arg(i);
      schilder[i].bez1 = QStringLiteral("Artikel %1").arg(i);
      schilder[i].preisEUR = QStringLiteral("1%1,50").arg(i);
    }
    Plakatdaten d = posterData("A4N", schilder);
    d.bild = bild;
    draw(d);
    ASSERT_EQ(pages().size(), anzahl);
    for (std::size_t p = 0; p < anzahl; ++p) {
      const auto ops = pages()[p].ops;
      const bool editorBild = std::any_of(ops.begin(), ops.end(), [&](const auto& op) {
        const auto* b = std::get_if<PictureOp>(&op);
        return b && b->image == bild;
      });
      // The editor's picture is drawn only when the poster has a single sign.
      EXPECT_EQ(editorBild, anzahl == 1);
      // Each page shows its own sign's texts.
      EXPECT_NE(textBoxStarting(ops, "Artikel " + std::to_string(p)), nullptr) << p;
      EXPECT_NE(textBoxStarting(ops, "ArtNr.: 50" + std::to_string(p)), nullptr) << p;
    }
  }
  // The editor's picture on the page drawn from the record: its box in mm.
  const auto eigenes = [&](const Plakatdaten& d) -> std::optional<Mm> {
    draw(d);
    for (const PictureOp* b : opsOf<PictureOp>(pages()[0].ops))
      if (b->image == bild) return inMm(b->box);
    return std::nullopt;
  };
  // At the bars' place and zoom.
  Plakatdaten d = posterData("A4N", {Schildtexte{}});
  d.bild = bild;
  const std::optional<Mm> da = eigenes(d);
  ASSERT_TRUE(da);
  EXPECT_NEAR(da->x, 120, 0.01);
  EXPECT_NEAR(da->y, 95, 0.01);
  // Elsewhere and zoomed: the box moves and its sides scale by their own percentage.
  d.bildLinks = mm(40);
  d.bildOben = mm(150);
  // Relative to the default box, 200 doubles the width and 50 halves the height.
  d.bildBreite = 200;
  d.bildHoehe = 50;
  const std::optional<Mm> dort = eigenes(d);
  ASSERT_TRUE(dort);
  EXPECT_NEAR(dort->x, 40, 0.01);
  EXPECT_NEAR(dort->y, 150, 0.01);
  EXPECT_NEAR(dort->b, 2 * da->b, 0.01);
  EXPECT_NEAR(dort->h, da->h / 2, 0.01);
}

TEST_F(PlakatLayout, TheHeadlineInTheSlotOfItsOptionAsEdited) {
  setUpPosters("A4N");
  Schildtexte f;
  f.ueberschrift = QStringLiteral("Eigene Zeile");
  // For every slot tried, including 60, the headline must come out at that slot's font size.
  for (const int slot : {7, 60, 3, 11, 15}) {
    SCOPED_TRACE(slot);
    Plakatdaten d = posterData("A4N", {f});
    d.ueberschriftSlot = slot;
    draw(d);
    const auto kopf = kipp(pages()[0].ops);
    ASSERT_FALSE(kopf.empty());
    EXPECT_EQ(kopf[0]->style.font.size, fontSize(slot));
    // The first piece drawn is the first letter of the edited text.
    EXPECT_EQ(kopf[0]->text, "E");  // the edited headline, not the option's text
  }
}

TEST_F(PlakatLayout, PlakatHOfEmptyOrZeroGivesTheTenMillimetreBottom) {
  setUpPosters("A4N");
  for (const char* wert : {"", "0", "20"}) {
    SCOPED_TRACE(wert);
    // The parameter is written before each draw. Both empty and "0" must fall back to the 10 mm
    // bottom margin.
    ParameterSchreiben(QStringLiteral("PLAKAT"), QStringLiteral("PLAKAT-H"), QString::fromLatin1(wert));
    draw(posterData("A4N", {Schildtexte{}}));
    // Worked values: with p = 10 the frame is 277 mm high and the bottom picture's top is at 271.5
    // mm. With p = 20 they are 267 and 261.5 mm.
    const double p = *wert == '2' ? 20 : 10;
    const auto frames = rahmen(pages()[0].ops, 1);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(inMm(*frames[0]), (Mm{10, 10, 190, 287 - p}));
    const auto bilder = opsOf<PictureOp>(pages()[0].ops);
    ASSERT_EQ(bilder.size(), 2u);
    EXPECT_NEAR(bilder[1]->box.top.mm(), 281.5 - p, 0.01);
  }
}

TEST_F(PlakatLayout, BasePriceLineOnlyWhenTickedAndTheFooterStays) {
  Plakatdaten d = einArtikel("A4N");
  for (const bool an : {true, false}) {
    d.umfeld.grundpreis = an;
    const auto ops = gezeichnet(d);
    EXPECT_EQ(textBoxStarting(ops, d.schilder[0].grundpreis.toStdString()) != nullptr, an);
    // The article line keeps its 159 mm row whether or not the base price row is filled.
    EXPECT_NEAR(textBoxStarting(ops, "ArtNr.: ")->box.top.mm(), 159, 0.01);
  }
}

TEST_F(PlakatLayout, TheTenMillimetreGridOnlyWhenTicked) {
  Plakatdaten d = einArtikel("A4N");
  // First counts the lines drawn without the grid, so only the grid's own lines are compared.
  const std::size_t ohne = opsOf<kesto::activex::LineOp>(gezeichnet(d)).size();
  d.umfeld.raster = true;
  // 29 lines across the sheet's 297 mm, 21 down its 210 mm.
  EXPECT_EQ(opsOf<kesto::activex::LineOp>(gezeichnet(d)).size(), ohne + 29 + 21);
}

// The queue stores the main currency's price; the first company's record converts it.
class PlakatZweiteFirma : public PlakatLayout {
 protected:
  void SetUp() override {
    PlakatLayout::SetUp();
    // The posters are set up again for company "2" after the base setup.
    setUpPosters("A4N", "2");
  }
  // Queue entries of the article numbers with the stored price each.
  static std::vector<Schildtexte> eintraege(const Waehrungen& w,
                                            const std::vector<std::pair<QString, QString>>& preise) {
    // Writes each number's description and stored price into the queue, then reads the entry back
    // with the given currencies. The sign therefore carries whatever the read turns the price
    // into.
    std::vector<Schildtexte> schilder;
    for (const auto& [nr, preis] : preise) {
      WarteschlangeSchreiben(nr, kBezeichnung1, QStringLiteral("Artikel ") + nr);
      WarteschlangeSchreiben(nr, kPreis, preis);
      schilder.push_back(SchildtexteLesen(nr, w));
    }
    return schilder;
  }
};

// Dividing by the factor 13,7603: 137,60 gives about 9.9998 and 275,21 about 20.0002. Rounded,
// these are the 10,- and 20,- searched for.
TEST_F(PlakatZweiteFirma, StoredPricesAreConvertedThroughTheFactor) {
  Plakatdaten d = posterData("A4N", {});
  ASSERT_FALSE(d.umfeld.neuerStil);
  ASSERT_EQ(d.umfeld.waehrungen.WWSHW, QStringLiteral("ATS"));
  ASSERT_EQ(d.umfeld.waehrungen.Faktor, QStringLiteral("13,7603"));
  d.umfeld.waehrungen.zweiPreise = true;
  d.schilder = eintraege(d.umfeld.waehrungen, {{QStringLiteral("1"), QStringLiteral("137,60")},
                                               {QStringLiteral("2"), QStringLiteral("275,21")}});
  draw(d);
  ASSERT_EQ(pages().size(), 2u);
  // Page texts of the old style's two prices: the EUR price first.
  const char* euro[] = {"|10,-|", "|20,-|"};
  for (std::size_t p = 0; p < 2; ++p) {
    // Every text is wrapped in "|", so a search matches only whole texts and not parts of longer
    // ones.
    std::string alles = "|";
    for (const TextOp* t : opsOf<TextOp>(pages()[p].ops)) alles += t->text + "|";
    for (const TextBoxOp* t : opsOf<TextBoxOp>(pages()[p].ops)) alles += t->text + "|";
    SCOPED_TRACE(alles);
    EXPECT_NE(alles.find(euro[p]), std::string::npos);
    EXPECT_NE(alles.find(p == 0 ? "|öS  137,60|" : "|öS  275,21|"), std::string::npos);
  }
}

TEST_F(PlakatZweiteFirma, PriceOrFactorThatIsNoNumberConvertsNothing) {
  struct Fall {
    const char* faktor;
    const char* preis;
  };
  // Two prices that are no number, a zero factor and a factor that is no number. Each must still
  // draw without throwing and give one page per entry.
  const Fall faelle[] = {{"13,7603", ","}, {"13,7603", "15%"}, {"0", "100"}, {"abc", "100"}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.faktor) + " " + f.preis);
    Plakatdaten d = posterData("A4N", {});
    d.umfeld.waehrungen.zweiPreise = true;
    d.umfeld.waehrungen.Faktor = QString::fromLatin1(f.faktor);
    const QString preis = QString::fromLatin1(f.preis);
    d.schilder = eintraege(d.umfeld.waehrungen, {{QStringLiteral("1"), preis}, {QStringLiteral("2"), preis}});
    EXPECT_NO_THROW(draw(d));
    EXPECT_EQ(pages().size(), 2u);
  }
}

TEST_F(PlakatLayout, SixHundredPostersAreSixHundredPages) {
  setUpPosters("A4F");
  std::vector<Schildtexte> schilder(600);
  for (int i = 0; i < 600; ++i) schilder[i].artNr = QString::number(1000 + i);
  draw(posterData("A4F", schilder));
  ASSERT_EQ(pages().size(), 600u);
  // The trailing space keeps 1599 from matching as the start of a longer number. The number is
  // 1000 + 599, the last page's index.
  EXPECT_NE(textBoxStarting(pages()[599].ops, "ArtNr.: 1599 "), nullptr);
}

}  // namespace
}  // namespace vovida::test
