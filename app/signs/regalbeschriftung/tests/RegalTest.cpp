// The shelf-label layout drawn from a record: where each label and its parts lie, how many
// fit on a page, the bar codes, the headline style, the prices and the errors.
#include "ShelfLabelFixture.h"
#include "PageOps.h"

#include <vovida/windows/AOBStandard.h>
#include <vovida/base/Kestoapi.h>
#include <vovida/text/NumberText.h>
#include <vovida/regalbeschriftung_layout/Regalbeschriftung.h>
#include <vovida/text/RuntimeError.h>
#include <vovida/schildsatz/Schildhoehe.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/windows/Schriftenladen.h>

#include <activex/Barcode.h>
#include <activex/Renderer.h>
#include <activex/VSPrinter.h>

namespace vovida::test {
namespace {

using Mm = kesto::test::MmBox<0.05>;  // figures to a tenth of a millimetre
using kesto::activex::DrawOp;
using kesto::activex::EllipseOp;
using kesto::activex::Page;
using kesto::activex::PenStyle;
using kesto::activex::PictureOp;
using kesto::activex::PolygonOp;
using kesto::activex::TextBoxOp;
using kesto::test::inMm;
using kesto::test::opsOf;

Mm rahmen(const PolygonOp& p) {
  const double x = p.points[0].x.mm(), y = p.points[0].y.mm();
  return {x, y, p.points[2].x.mm() - x, p.points[2].y.mm() - y};
}

// The dotted outer frames of a page: one per label.
std::vector<const PolygonOp*> etiketten(const Page& seite) {
  std::vector<const PolygonOp*> out;
  for (const PolygonOp* p : opsOf<PolygonOp>(seite.ops))
    if (p->pen.style == PenStyle::Dot) out.push_back(p);
  return out;
}

// The operations of label n (from 0) of a page: from its dotted frame to the next one.
std::span<const DrawOp> etikett(const Page& seite, int n) {
  std::vector<std::size_t> anfaenge;
  for (std::size_t i = 0; i < seite.ops.size(); ++i)
    if (const auto* p = std::get_if<PolygonOp>(&seite.ops[i]); p && p->pen.style == PenStyle::Dot)
      anfaenge.push_back(i);
  const std::size_t von = anfaenge.at(n);
  const std::size_t bis = n + 1 < static_cast<int>(anfaenge.size()) ? anfaenge[n + 1] : seite.ops.size();
  return std::span<const DrawOp>(seite.ops).subspan(von, bis - von);
}

class RegalTest : public Regallayout {
 protected:
  const kesto::activex::VSPrinter& vorschau() { return vp; }
};

TEST_F(RegalTest, FivePerPageOpenPageTwoAtLabelSix) {
  draw(queued(6));
  ASSERT_EQ(vorschau().PageCount(), 2);
  const auto seite1 = etiketten(vorschau().pages()[0]);
  ASSERT_EQ(seite1.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rahmen(*seite1[i]), (Mm{20, 15.0 + 50 * i, 170, 50})) << i;
  const auto seite2 = etiketten(vorschau().pages()[1]);
  ASSERT_EQ(seite2.size(), 1u);
  EXPECT_EQ(rahmen(*seite2[0]), (Mm{20, 15, 170, 50}));
  EXPECT_FALSE(vorschau().documentOpen());
}

TEST_F(RegalTest, FirstLabelLiesWhereTheLayoutPutsIt) {
  draw(queued(2));
  const auto ops = etikett(vorschau().pages()[0], 0);

  const auto polygone = opsOf<PolygonOp>(ops);
  ASSERT_GE(polygone.size(), 2u);
  EXPECT_EQ(rahmen(*polygone[0]), (Mm{20, 15, 170, 50}));
  EXPECT_EQ(polygone[0]->pen.style, PenStyle::Dot);
  EXPECT_EQ(polygone[0]->brush.style, kesto::activex::BrushStyle::None);
  EXPECT_EQ(rahmen(*polygone[1]), (Mm{22, 16, 166, 48}));
  EXPECT_DOUBLE_EQ(polygone[1]->pen.width.units(), 10);
  EXPECT_EQ(polygone[1]->brush.colour, 0xFFFFFFu);
  EXPECT_EQ(polygone[1]->brush.style, kesto::activex::BrushStyle::Solid);

  const auto ellipsen = opsOf<EllipseOp>(ops);
  ASSERT_EQ(ellipsen.size(), 1u);
  const Mm ellipse = inMm(ellipsen[0]->box);
  EXPECT_EQ((Mm{ellipse.x, ellipse.y, ellipse.x + ellipse.b, ellipse.y + ellipse.h}),
            (Mm{28, 19, 135.6, 37}));
  EXPECT_EQ(ellipsen[0]->brush.colour, 65280u);
  EXPECT_DOUBLE_EQ(ellipsen[0]->pen.width.units(), 12);

  const auto bilder = opsOf<PictureOp>(ops);
  ASSERT_EQ(bilder.size(), 1u);
  EXPECT_EQ(inMm(bilder[0]->box), (Mm{147.5, 17, 34, 8}));

  const auto texte = opsOf<TextBoxOp>(ops);
  const auto text = [&](const std::string& anfang) -> const TextBoxOp* {
    for (const TextBoxOp* t : texte)
      if (t->text.rfind(anfang, 0) == 0) return t;
    return nullptr;
  };
  ASSERT_TRUE(text("ArtNr.: 100001"));
  EXPECT_NEAR(text("ArtNr.: ")->box.left.mm(), 20 + 0.76 * 170, 0.01);
  EXPECT_EQ(text("ArtNr.: ")->style.align, 4);
  ASSERT_TRUE(text("Datum: "));
  EXPECT_EQ(text("Datum: ")->style.align, 5);
  ASSERT_TRUE(text("Erstellt durch "));
  EXPECT_EQ(text("Erstellt durch ")->text, "Erstellt durch " + kestoapi().PersonalName.toStdString());
  ASSERT_TRUE(text("Artikel 100001"));
  EXPECT_NEAR(text("Artikel 100001")->box.left.mm(), 35, 0.3);  // plus the slot's margin correction
}

// The price: what the price routine draws for slot 30 at (101.6, 37.5), width 83.3.
TEST_F(RegalTest, PriceGoesIntoItsSlotAcrossTheRightHalf) {
  draw(queued(2));
  const auto ops = etikett(vorschau().pages()[0], 0);
  std::vector<const TextBoxOp*> preis;
  for (const TextBoxOp* t : opsOf<TextBoxOp>(ops))
    if (t->text == "12" || t->text.find("50") != std::string::npos) preis.push_back(t);
  ASSERT_FALSE(preis.empty());
  for (const TextBoxOp* t : preis) {
    SCOPED_TRACE(t->text);
    EXPECT_GE(t->box.left.mm(), 101.6 - 0.5);
    EXPECT_LE(t->box.left.mm() + t->box.width.mm(), 101.6 + 83.3 + 0.5);
    EXPECT_GE(t->box.top.mm(), 30);
    EXPECT_LE(t->box.top.mm(), 65);
  }
}

struct Hoehenfall {
  const char* h;
  int seiten;        // for seven labels; 0: the run stops before the document starts
  int aufSeiteZwei;  // labels on page 2
};

class Hoehen : public RegalTest, public ::testing::WithParamInterface<Hoehenfall> {};

TEST_P(Hoehen, GiveLabelsPerPageOrEndTheRunBeforeTheDocument) {
  const Hoehenfall& fall = GetParam();
  Regalschilddaten d = queued(7);
  draw(d);  // a valid document to begin with
  d.hoehe = mmAusText(QString::fromUtf8(fall.h));
  if (fall.seiten == 0) {
    try {
      draw(d);
      ADD_FAILURE() << "no error";
    } catch (const SchildhoeheUngueltig& fehler) {
      EXPECT_STREQ(fehler.what(), "Ungültige Schildhöhe");
    }
    EXPECT_FALSE(vorschau().documentOpen());
    EXPECT_EQ(vorschau().PageCount(), 2);  // the document before stays
    return;
  }
  draw(d);
  ASSERT_EQ(vorschau().PageCount(), fall.seiten);
  ASSERT_EQ(static_cast<int>(etiketten(vorschau().pages()[1]).size()), fall.aufSeiteZwei);
  EXPECT_NEAR(etiketten(vorschau().pages()[1])[0]->points[0].y.mm(), 15, 0.01);  // the top slot
}

INSTANTIATE_TEST_SUITE_P(Regal, Hoehen,
                         ::testing::Values(Hoehenfall{"40", 2, 1}, Hoehenfall{"50", 2, 2},
                                           Hoehenfall{"267", 7, 1}, Hoehenfall{"300", 7, 1},
                                           Hoehenfall{"0", 0, 0}, Hoehenfall{"x", 0, 0}),
                         [](const auto& info) {
                           return std::string("H_") + (info.param.h[0] == 'x' ? "x" : info.param.h);
                         });

TEST_F(RegalTest, UnknownArticleGetsNoBarCodeAndTheNextOneItsOwn) {
  draw(queued({QStringLiteral("100001"), QStringLiteral("999999"), QStringLiteral("100002")}));
  const Page& seite = vorschau().pages()[0];
  EXPECT_EQ(opsOf<PictureOp>(etikett(seite, 0)).size(), 1u);
  EXPECT_TRUE(opsOf<PictureOp>(etikett(seite, 1)).empty());
  const auto dritter = opsOf<PictureOp>(etikett(seite, 2));
  ASSERT_EQ(dritter.size(), 1u);

  const QString ean = eanFromServer(QStringLiteral("100002"));
  ASSERT_EQ(ean.size(), 13);
  kesto::activex::Barcode erwartet;
  erwartet.setText(ean);
  erwartet.RenderSize(136, 32);  // the 34 x 8 mm box at 4 pixels per mm
  EXPECT_EQ(dritter[0]->image, erwartet.Picture());
  EXPECT_EQ(Serverarbeitstiefe(), 0);
  EXPECT_TRUE(newBoxTexts().empty());
}

TEST_F(RegalTest, AFailureAfterTheBarCodeEndsTheRunAndTheDocument) {
  Schriftdefinitionen().setzen(26, 4, QStringLiteral("x"));  // the date line's spacing
  const Regalschilddaten d = queued(2);
  EXPECT_THROW(draw(d), RuntimeError);
  EXPECT_FALSE(vorschau().documentOpen());
  EXPECT_EQ(etiketten(vorschau().pages()[0]).size(), 1u);  // the second label is never begun
  EXPECT_EQ(Serverarbeitstiefe(), 0);
}

// The chosen headline gives every label its slot, whatever headline each entry holds.
TEST_F(RegalTest, HeadlineStyleFollowsTheOptionForEveryLabel) {
  const auto groesse = [](int slot) { return *Schriftdefinitionen().schrift(slot).groesse; };
  Schriftdefinitionen().setzen(14, 1, QStringLiteral("31"));  // told apart from "Aktion"'s slot 6
  ASSERT_NE(groesse(14), groesse(6));
  struct Fall {
    Ueberschrift art;
    int slot;
  };
  for (const Fall f : {Fall{Ueberschrift::Rest, 14}, Fall{Ueberschrift::Aktion, 6},
                       Fall{Ueberschrift::Bestellung, 63}, Fall{Ueberschrift::Werbung, 18}}) {
    SCOPED_TRACE(f.slot);
    Regalschilddaten d = queued(2);
    d.ueberschriftart = f.art;
    draw(d);
    const Page& seite = vorschau().pages()[0];
    for (int n = 0; n < 2; ++n) {
      const auto zeichen = opsOf<kesto::activex::TextOp>(etikett(seite, n));
      ASSERT_FALSE(zeichen.empty()) << n;
      EXPECT_EQ(zeichen.front()->style.font.name, "Kipp");
      EXPECT_DOUBLE_EQ(zeichen.front()->style.font.size, groesse(f.slot)) << n;
    }
  }
}

// A label is set in the font table its record carries, not in the one the program loaded.
TEST_F(RegalTest, LabelsTakeTheFontTableOfTheirRecord) {
  Schrifttabelle eigene = Schriftdefinitionen();
  eigene.setzen(26, 1, QStringLiteral("17"));  // the article number and the date
  ASSERT_NE(*Schriftdefinitionen().schrift(26).groesse, 17);
  Regalschilddaten d = queued(1);
  d.umfeld.schrifttabelle = std::make_shared<const Schrifttabelle>(eigene);
  draw(d);
  const kesto::activex::TextBoxOp* datum = kesto::test::textBoxStarting(vorschau().pages()[0].ops, "Datum: ");
  ASSERT_NE(datum, nullptr);
  EXPECT_DOUBLE_EQ(datum->style.font.size, 17);
}

// The old style prints the second currency only while "ZweiPreise" is ticked; the stored
// euro price gives the schilling price through the factor.
TEST_F(RegalTest, SecondCurrencyFollowsTheTwoPricesBox) {
  Regalschilddaten d = queued(2);
  d.umfeld.neuerStil = false;
  const double faktor = zahlAusText(d.umfeld.waehrungen.Faktor).value();
  const std::string schilling = PreisFormatieren(rundenGerade(12.5 * faktor, 2)).toStdString();
  for (const bool zwei : {false, true}) {
    SCOPED_TRACE(zwei);
    d.umfeld.waehrungen.zweiPreise = zwei;
    draw(d);
    int gefunden = 0;
    for (const TextBoxOp* t : opsOf<TextBoxOp>(etikett(vorschau().pages()[0], 1)))
      if (t->text.find(schilling.substr(0, 3)) != std::string::npos) ++gefunden;
    EXPECT_EQ(gefunden > 0, zwei) << schilling;
    if (const QByteArray datei = qgetenv("REGAL_ALT_PNG"); zwei && !datei.isEmpty())
      kesto::activex::renderPageImage(vorschau().pages()[0], 100).save(QString::fromLocal8Bit(datei));
  }
}

// A page of labels as a person sees it: ink in every label, the mark green, nothing
// outside the strips. REGAL_PNG names a file to keep the picture in.
TEST_F(RegalTest, RenderedPageShowsFiveLabels) {
  draw(queued(5));
  const QImage bild = kesto::activex::renderPageImage(vorschau().pages()[0], 100);
  if (const QByteArray datei = qgetenv("REGAL_PNG"); !datei.isEmpty())
    bild.save(QString::fromLocal8Bit(datei));
  const auto px = [&](double x, double y) {
    return bild.pixelColor(int(x / 25.4 * 100), int(y / 25.4 * 100));
  };
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(px(33, 28 + 50 * n), QColor(0, 255, 0));      // inside the text mark, left of the headline
    EXPECT_EQ(px(30, 58 + 50 * n), QColor(255, 255, 255));  // the white field under the mark
  }
  EXPECT_EQ(px(100, 280), QColor(255, 255, 255));  // below the fifth label
}

}  // namespace
}  // namespace vovida::test
