/*
 * Tests the text drawing helpers against the recording preview, using font slot 5 as set up by
 * TextTest. SchriftTextDrucken draws one text box from a slot, Hoechstbreite tells whether a text
 * exceeds a width, TextGemessenDrucken draws a text character by character with shadow, contour,
 * spacing and centring and returns its measure, and TextGemessenMessen returns that measure
 * without drawing. Positions are checked in millimetres against the slot's margin correction 1,5
 * and top correction 2, and widths against textSize, which measures as the control does.
 */
#include "PreviewFixture.h"

#include <vovida/text/RuntimeError.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/render/TextaufDruckformular.h>

#include <stdexcept>

using namespace vovida;
using kesto::activex::BrushStyle;
using kesto::activex::mm;
using kesto::activex::PenStyle;
using kesto::activex::TextBoxOp;
using kesto::activex::TextOp;
using kesto::activex::units;

namespace {

// Millimetre positions derived only by addition must match to this tolerance; sums of measured
// widths are checked to 1e-3.
constexpr double kGenau = 1e-6;  // mm

}  // namespace

class TextTest : public PreviewTest {
 protected:
  // kind, size, colour, contour, spacing, margin, top, shadow/pen, hor/brush, ver
  void SetUp() override {
    PreviewTest::SetUp();
    // Slot 5: size 12, text colour 255, no contour, spacing 0, margin 1,5 mm, top 2 mm, 16711935
    // in field 7 and zero in fields 8 and 9.
    setSlot(5, {"E", "12", "255", "False", "0", "1,5", "2", "16711935", "0", "0"});
  }
};

TEST_F(TextTest, SchriftTextDruckenMeasuresABoxLeftAtZero) {
  // Width and height 0 make the box take the measured extent of the text.
  SchriftTextDrucken(QStringLiteral("Agfa 12"), mm(10), mm(20), mm(0), mm(0),
                     Schriftdefinitionen().schrift(5), QStringLiteral("Arial"), vp);
  const auto boxen = opsOf<TextBoxOp>();
  ASSERT_EQ(boxen.size(), 1u);
  const TextSize m = textSize(QStringLiteral("Agfa 12"), 12);
  EXPECT_NEAR(boxen[0].box.width.mm(), m.width, kGenau);
  EXPECT_NEAR(boxen[0].box.height.mm(), m.height, kGenau);
  // Left and top are the given 10 and 20 mm plus the margin 1,5 and top 2 corrections.
  EXPECT_NEAR(boxen[0].box.left.mm(), 11.5, kGenau);
  EXPECT_NEAR(boxen[0].box.top.mm(), 22, kGenau);
  EXPECT_EQ(boxen[0].style.font.size, 12);
  EXPECT_EQ(boxen[0].style.colour, 255u);
  // Without a style argument the box is aligned 11, and it has no frame because field 3 is False.
  EXPECT_EQ(boxen[0].style.align, 11);
  EXPECT_FALSE(boxen[0].frame);

  // A non-zero width and height are used as they are given.
  SchriftTextDrucken(QStringLiteral("x"), mm(10), mm(20), mm(30), mm(8), Schriftdefinitionen().schrift(5),
                     QStringLiteral("Arial"), vp);
  EXPECT_NEAR(opsOf<TextBoxOp>()[1].box.width.mm(), 30, kGenau);
  EXPECT_NEAR(opsOf<TextBoxOp>()[1].box.height.mm(), 8, kGenau);
}

TEST_F(TextTest, SchriftTextDruckenWritesBackTheStylesItUsed) {
  const struct {
    const char *stift, *pinsel;  // fields 7 and 8
    TextboxStil gegeben, soll;
  } faelle[] = {
      {"16711935", "16711935", {7, 0, 0, 0}, {7, 1, 1, 5}},
      {"16711935", "16711935", {11, 3, 0, 2}, {11, 3, 1, 5}},
      {"255", "65280", {11, 3, 0, 2}, {11, 3, 0, 2}},
      {"255", "16711935", {11, 0, 4, 0}, {11, 1, 1, 5}},
  };
  // With kKeineFarbe in field 8, the style written back gets 1, 1 and 5 in its last three members
  // where given values were 0 (a given 3 in the second stays); with colours in both fields it
  // comes back unchanged. The alignment is always kept.
  for (const auto& f : faelle) {
    Schriftdefinitionen().setzen(5, 7, QString::fromUtf8(f.stift));
    Schriftdefinitionen().setzen(5, 8, QString::fromUtf8(f.pinsel));
    TextboxStil stil = f.gegeben;
    // A new document for each case, so the first box on the last page is this case's box.
    vp.StartDoc();
    SchriftTextDrucken(QStringLiteral("Box"), mm(0), mm(0), mm(20), mm(5), Schriftdefinitionen().schrift(5),
                       QStringLiteral("Arial"), vp, stil);
    EXPECT_EQ(stil.ausrichtung, f.soll.ausrichtung);
    EXPECT_EQ(stil.stiftbreite, f.soll.stiftbreite);
    EXPECT_EQ(stil.pinselstil, f.soll.pinselstil) << f.stift << " " << f.pinsel;
    EXPECT_EQ(stil.stiftstil, f.soll.stiftstil) << f.stift << " " << f.pinsel;
    const TextBoxOp box = opsOf<TextBoxOp>().at(0);
    // The drawn box uses the style that was written back.
    EXPECT_EQ(box.pen.style, static_cast<PenStyle>(f.soll.stiftstil));
    EXPECT_EQ(box.brush.style, static_cast<BrushStyle>(f.soll.pinselstil));
    EXPECT_EQ(box.pen.width, units(f.soll.stiftbreite));
  }
  // Setting the contour field to True turns the box frame on.
  Schriftdefinitionen().setzen(5, 3, QStringLiteral("True"));
  SchriftTextDrucken(QStringLiteral("Box"), mm(0), mm(0), mm(20), mm(5), Schriftdefinitionen().schrift(5),
                     QStringLiteral("Arial"), vp);
  EXPECT_TRUE(opsOf<TextBoxOp>().back().frame);
}

// A text exactly as wide as the limit still fits; the slot's font is set for the measure.
TEST_F(TextTest, HoechstbreiteIsZeroWhileTheTextFitsElseTheLimit) {
  vp.setFontName("Arial");
  vp.setFontSize(12);
  const Length breite = vp.TextWidth("Agfa 12");
  ASSERT_GT(breite, Length());
  // The control is set to 30 so that a measure in its own size would differ from one in the slot's
  // 12.
  vp.setFontSize(30);
  const struct {
    Length hoechstens, soll;
  } faelle[] = {{breite + mm(1), Length()}, {breite, Length()}, {breite - mm(1), breite - mm(1)}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.hoechstens.mm());
    EXPECT_EQ(Hoechstbreite(QStringLiteral("Agfa 12"), Schriftdefinitionen().schrift(5),
                            QStringLiteral("Arial"), vp, f.hoechstens),
              f.soll);
    // The control is left at the slot's size 12, not set back to 30.
    EXPECT_EQ(vp.FontSize(), 12);
  }
}

TEST_F(TextTest, TextGemessenDruckenPrintsTheShadowPassFirst) {
  // Shadow colour 0, shadow offsets 1 mm across and 0,5 mm down.
  Schriftdefinitionen().setzen(5, 7, QStringLiteral("0"));
  Schriftdefinitionen().setzen(5, 8, QStringLiteral("1"));
  Schriftdefinitionen().setzen(5, 9, QStringLiteral("0,5"));
  const TextGemessenMass mass =
      TextGemessenDrucken(QStringLiteral("AW"), Schriftdefinitionen().schrift(5), QStringLiteral("Arial"), vp,
                          mm(10), mm(20), std::nullopt);
  const auto texte = opsOf<TextOp>();
  // Two characters, each drawn once as shadow and once as text.
  ASSERT_EQ(texte.size(), 4u);
  const TextSize a = textSize(QStringLiteral("A"), 12), w = textSize(QStringLiteral("W"), 12);
  // Shadow: moved by (field 8, field 9), in the shadow colour.
  EXPECT_EQ(texte[0].text, "A");
  // 10 mm plus margin 1,5 plus shadow offset 1.
  EXPECT_NEAR(texte[0].at.x.mm(), 10 + 1.5 + 1, kGenau);
  // 20 mm plus top 2 plus shadow offset 0,5.
  EXPECT_NEAR(texte[0].at.y.mm(), 22 + 0.5, kGenau);
  EXPECT_EQ(texte[0].style.colour, 0u);
  // The second shadow character starts one A width after the first, at 12,5 mm.
  EXPECT_NEAR(texte[1].at.x.mm(), 12.5 + a.width, 1e-3);
  // Text in place, in the text colour.
  EXPECT_NEAR(texte[2].at.x.mm(), 11.5, kGenau);
  EXPECT_NEAR(texte[2].at.y.mm(), 22, kGenau);
  EXPECT_EQ(texte[2].style.colour, 255u);
  // Characters are drawn aligned 9, unlike the box's 11.
  EXPECT_EQ(texte[2].style.align, 9);
  // The sum counts both passes, hence twice the widths of A and W.
  EXPECT_NEAR(mass.breitenSumme.mm(), 2 * (a.width + w.width), 1e-3);
  EXPECT_NEAR(mass.hoehe.mm(), w.height, kGenau);
  // With no width given, the slot's size is used unchanged.
  EXPECT_EQ(mass.groesse, 12);
}

TEST_F(TextTest, TextGemessenDruckenSpacesOnlyBetweenCharactersAndCentres) {
  // Spacing 2 mm between characters.
  Schriftdefinitionen().setzen(5, 4, QStringLiteral("2"));
  TextGemessenDrucken(QStringLiteral("AB"), Schriftdefinitionen().schrift(5), QStringLiteral("Arial"), vp,
                      mm(10), mm(20), std::nullopt);
  TextGemessenDrucken(QStringLiteral("A"), Schriftdefinitionen().schrift(5), QStringLiteral("Arial"), vp,
                      mm(10), mm(40), mm(50.0));
  const auto texte = opsOf<TextOp>();
  ASSERT_EQ(texte.size(), 3u);
  const TextSize a = textSize(QStringLiteral("A"), 12);
  EXPECT_NEAR(texte[0].at.x.mm(), 11.5, kGenau);
  // The second character is one A width plus the 2 mm spacing further on.
  EXPECT_NEAR(texte[1].at.x.mm(), 11.5 + a.width + 2, 1e-3);
  // One character: the spacing never moves it; centred in 50 mm.
  EXPECT_NEAR(texte[2].at.x.mm(), 10 + (50 - a.width) / 2 + 1.5, 1e-3);

  // A new document, so the first text op is this call's first character.
  vp.StartDoc();
  TextGemessenDrucken(QStringLiteral("AB"), Schriftdefinitionen().schrift(5), QStringLiteral("Arial"), vp,
                      mm(10), mm(20), mm(50.0));
  const TextSize ab = textSize(QStringLiteral("AB"), 12);
  // AB has one gap, so the centred run is its width plus 2 mm: left = 10 + (50 - width - 2) / 2 +
  // 1,5.
  EXPECT_NEAR(opsOf<TextOp>()[0].at.x.mm(), 10 + (50 - ab.width - 2) / 2 + 1.5, 1e-3);
}

TEST_F(TextTest, TextGemessenDruckenSetsAHeadlineWiderThanItsBandSmaller) {
  // Size 60 and no margin correction, so the first character starts at the band's 10 mm.
  Schriftdefinitionen().setzen(5, 1, QStringLiteral("60"));
  Schriftdefinitionen().setzen(5, 5, QStringLiteral("0"));
  const TextGemessenMass mass =
      TextGemessenDrucken(QStringLiteral("FÜR SEHENSWERTE PREISE. AKTION"), Schriftdefinitionen().schrift(5),
                          QStringLiteral("Arial"), vp, mm(10), mm(20), mm(100.0));
  const auto texte = opsOf<TextOp>();
  ASSERT_FALSE(texte.empty());
  // A text this long does not fit 100 mm at 60, so it is drawn smaller, and groesse reports the
  // size used.
  EXPECT_LT(texte[0].style.font.size, 60);
  EXPECT_EQ(texte[0].style.font.size, mass.groesse);
  EXPECT_GE(texte[0].at.x.mm(), 10);
  EXPECT_LE(mass.breitenSumme.mm(), 100);
  // The last character's right edge stays within 10 + 100 mm.
  EXPECT_LE(texte.back().at.x.mm() +
                textSize(QString::fromStdString(texte.back().text), texte.back().style.font.size).width,
            110 + 1e-3);
}

TEST_F(TextTest, TextGemessenDruckenPrintsTheContourAndLeavesTheControlAsItWas) {
  Schriftdefinitionen().setzen(5, 3, QStringLiteral("True"));
  Schriftdefinitionen().setzen(5, 1, QStringLiteral("25"));
  vp.setFontName("Courier");
  vp.setFontSize(8);
  vp.setTextColor(65280);
  vp.setTextAlign(6);
  vp.setCurrentX(mm(3));
  vp.setCurrentY(mm(4));
  TextGemessenDrucken(QStringLiteral("Hi"), Schriftdefinitionen().schrift(5), QStringLiteral("Arial"), vp,
                      mm(10), mm(20), std::nullopt);
  const auto texte = opsOf<TextOp>();
  ASSERT_EQ(texte.size(), 4u);                  // contour and letter, twice
  // For 25, 25 / 10 = 2,5 rounds to 2, giving 27.
  EXPECT_EQ(texte[0].style.font.size, 25 + 2);  // size + size / 10, halves to even
  // The contour pass uses 16711935, not the text colour 255.
  EXPECT_EQ(texte[0].style.colour, 16711935u);
  // The contour character sits 20 page units left of and 25 above the letter's place at 11,5 and
  // 22 mm.
  EXPECT_NEAR(texte[0].at.x.units(), mm(11.5).units() - 20, 1e-6);
  EXPECT_NEAR(texte[0].at.y.units(), mm(22).units() - 25, 1e-6);
  EXPECT_EQ(texte[1].style.font.size, 25);
  // Every property set before the call, the current position included, comes back as it was.
  EXPECT_EQ(vp.FontName(), "Courier");
  EXPECT_EQ(vp.FontSize(), 8);
  EXPECT_EQ(vp.TextColor(), 65280u);
  EXPECT_EQ(vp.TextAlign(), 6);
  EXPECT_EQ(vp.CurrentX(), mm(3));
  EXPECT_EQ(vp.CurrentY(), mm(4));
}

TEST_F(TextTest, TextGemessenMessenDrawsNothingAndMeasuresAsTheDrawingDoes) {
  Schriftdefinitionen().setzen(5, 3, QStringLiteral("True"));  // a contour, too, stays off the page
  Schriftdefinitionen().setzen(5, 7, QStringLiteral("0"));     // a shadow pass counts twice
  vp.setFontSize(8);
  const TextGemessenMass gemessen = TextGemessenMessen(QStringLiteral("AW"), Schriftdefinitionen().schrift(5),
                                                       QStringLiteral("Arial"), vp, mm(5.0));
  // Measuring records no op and leaves the control's size at 8.
  EXPECT_EQ(opCount(), 0u);
  EXPECT_EQ(vp.FontSize(), 8);
  const TextGemessenMass gedruckt =
      TextGemessenDrucken(QStringLiteral("AW"), Schriftdefinitionen().schrift(5), QStringLiteral("Arial"), vp,
                          mm(0), mm(0), mm(5.0));
  EXPECT_GT(opCount(), 0u);
  EXPECT_EQ(gemessen.groesse, gedruckt.groesse);
  EXPECT_LT(gemessen.groesse, 12);  // set smaller to fit 5 mm
  EXPECT_EQ(gemessen.hoehe, gedruckt.hoehe);
  EXPECT_EQ(gemessen.breitenSumme, gedruckt.breitenSumme);
  // The measured sum matches the widths of A and W at the reduced size, counted for both passes.
  EXPECT_NEAR(gemessen.breitenSumme.mm(),
              2 * (textSize(QStringLiteral("A"), gemessen.groesse).width +
                   textSize(QStringLiteral("W"), gemessen.groesse).width),
              1e-3);
}

TEST_F(TextTest, TextGemessenDruckenWithEmptyTextDrawsAndMeasuresNothing) {
  const TextGemessenMass mass = TextGemessenDrucken(QString(), Schriftdefinitionen().schrift(5),
                                                    QStringLiteral("Arial"), vp, mm(10), mm(20), mm(40.0));
  // An empty text records no op and gives zero width and height.
  EXPECT_EQ(opCount(), 0u);
  EXPECT_EQ(mass.breitenSumme, Length());
  EXPECT_EQ(mass.hoehe, Length());
}

TEST_F(TextTest, FieldsThatDoNotConvertReachTheCaller) {
  // Slots 0 and 73 fail with out_of_range before anything is drawn.
  EXPECT_THROW(SchriftTextDrucken(QStringLiteral("x"), mm(0), mm(0), mm(0), mm(0),
                                  Schriftdefinitionen().schrift(0), QStringLiteral("Arial"), vp),
               std::out_of_range);
  EXPECT_THROW(SchriftTextDrucken(QStringLiteral("x"), mm(0), mm(0), mm(0), mm(0),
                                  Schriftdefinitionen().schrift(73), QStringLiteral("Arial"), vp),
               std::out_of_range);
  // A top correction that is no number reaches the caller as RuntimeError when drawing.
  Schriftdefinitionen().setzen(5, 6, QStringLiteral("zwei"));
  EXPECT_THROW(SchriftTextDrucken(QStringLiteral("x"), mm(0), mm(0), mm(0), mm(0),
                                  Schriftdefinitionen().schrift(5), QStringLiteral("Arial"), vp),
               RuntimeError);
  Schriftdefinitionen().setzen(5, 6, QStringLiteral("2"));
  // A contour text that is neither boolean fails the same way in TextGemessenDrucken.
  Schriftdefinitionen().setzen(5, 3, QStringLiteral("vielleicht"));
  EXPECT_THROW(TextGemessenDrucken(QStringLiteral("x"), Schriftdefinitionen().schrift(5),
                                   QStringLiteral("Arial"), vp, mm(0), mm(0), std::nullopt),
               RuntimeError);
  // Sizes of three digits are fine; the 16-bit range is not.
  Schriftdefinitionen().setzen(5, 3, QStringLiteral("False"));
  Schriftdefinitionen().setzen(5, 1, QStringLiteral("300"));
  EXPECT_NO_THROW(TextGemessenDrucken(QStringLiteral("x"), Schriftdefinitionen().schrift(5),
                                      QStringLiteral("Arial"), vp, mm(0), mm(0), std::nullopt));
  // 40000 is above 32767, the largest signed 16-bit value, so the size conversion fails.
  Schriftdefinitionen().setzen(5, 1, QStringLiteral("40000"));
  EXPECT_THROW(TextGemessenDrucken(QStringLiteral("x"), Schriftdefinitionen().schrift(5),
                                   QStringLiteral("Arial"), vp, mm(0), mm(0), std::nullopt),
               RuntimeError);
}
