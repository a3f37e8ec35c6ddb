/*
 * Tests the drawing helpers against the recording preview, where page units are millimetres times
 * 57. Seitenpunkte converts millimetre points to page units, and PolygonZeichnen, RahmenZeichnen
 * and EckeZeichnen draw rectangles, open corner marks and quarter arcs. RasterZeichnen draws a
 * grid, DruckerSchriftSetzen sets the control's text, pen and brush properties with defaults,
 * Winkel converts between angle units, and PreisRahmenZeichnen draws a framed price label sized
 * from slot 1.
 */
#include "PreviewFixture.h"

#include <vovida/text/RuntimeError.h>
#include <vovida/render/Schriftdefinitionen.h>
#include <vovida/render/Zeichnen.h>

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

using namespace vovida;
using kesto::activex::ArcOp;
using kesto::activex::BrushStyle;
using kesto::activex::LineOp;
using kesto::activex::mm;
using kesto::activex::PenStyle;
using kesto::activex::Point;
using kesto::activex::PolygonOp;
using kesto::activex::TextBoxOp;
using kesto::activex::units;

namespace {

Point P(double xMm, double yMm) { return {mm(xMm), mm(yMm)}; }

// Points converted from millimetres are compared in page units to this tolerance.
constexpr double kGenau = 1e-6;  // page units

// Compares both coordinates of a point and names the case on failure.
void erwartePunkt(Point ist, Point soll, const char* was) {
  EXPECT_NEAR(ist.x.units(), soll.x.units(), kGenau) << was;
  EXPECT_NEAR(ist.y.units(), soll.y.units(), kGenau) << was;
}

}  // namespace

using ZeichnenTest = PreviewTest;

TEST_F(ZeichnenTest, PolygonZeichnenSendsFiveClosedPointsWithPenAndBrush) {
  // Page units to 15 significant digits (0.3 mm x 57 is 17.099999999999998), -0 as 0.
  const std::vector<Point> punkte = Seitenpunkte({P(10, 20), P(10.5, -0.0), P(0.3, 0.1)});
  ASSERT_EQ(punkte.size(), 3u);
  EXPECT_EQ(punkte[0], (Point{units(570), units(1140)}));
  EXPECT_EQ(punkte[1], (Point{units(598.5), units(0)}));
  // The -0 mm input comes out as +0, not merely equal to 0.
  EXPECT_FALSE(std::signbit(punkte[1].y.units()));
  EXPECT_EQ(punkte[2], (Point{units(17.1), units(5.7)}));

  // Colour 255, style 2 and width 3 for the pen, colour 65280 and style 0 for the brush, recorded
  // as Dot and Solid below.
  PolygonZeichnen(mm(10), mm(20), mm(30), mm(5), vp, 255, 2, 3, 65280, 0);
  // Default arguments give pen colour 0 and width 1, brush 16777215 with no fill.
  PolygonZeichnen(mm(10), mm(20), mm(0), mm(5), vp);  // degenerate, still five points
  const auto polygone = opsOf<PolygonOp>();
  ASSERT_EQ(polygone.size(), 2u);
  // The rectangle at 10, 20 mm, 30 wide and 5 high, closed by repeating its first point.
  const std::vector<Point> soll{P(10, 20), P(40, 20), P(40, 25), P(10, 25), P(10, 20)};
  EXPECT_EQ(polygone[0].points, soll);
  EXPECT_EQ(polygone[0].pen.colour, 255u);
  EXPECT_EQ(polygone[0].pen.style, PenStyle::Dot);
  EXPECT_EQ(polygone[0].pen.width, units(3));
  EXPECT_EQ(polygone[0].brush.colour, 65280u);
  EXPECT_EQ(polygone[0].brush.style, BrushStyle::Solid);

  EXPECT_EQ(polygone[1].points.size(), 5u);
  // Zero width puts the second point on the first, yet all five points are sent.
  EXPECT_EQ(polygone[1].points[1], P(10, 20));
  EXPECT_EQ(polygone[1].pen.colour, 0u);
  EXPECT_EQ(polygone[1].pen.width, units(1));
  EXPECT_EQ(polygone[1].brush.colour, 16777215u);
  EXPECT_EQ(polygone[1].brush.style, BrushStyle::None);
}

TEST_F(ZeichnenTest, RahmenZeichnenLeavesTheCornerOpenByTheGap) {
  const struct {
    Ecke ecke;
    const char* code;
    double abstand;
    Point h1, h2, v1, v2;
  } faelle[] = {
      {Ecke::LinksOben, "LO", 2, P(98, 100), P(93, 100), P(100, 98), P(100, 93)},
      {Ecke::RechtsOben, "RO", 2, P(102, 100), P(107, 100), P(100, 98), P(100, 93)},
      {Ecke::LinksUnten, "LU", 2, P(98, 100), P(93, 100), P(100, 102), P(100, 107)},
      {Ecke::RechtsUnten, "RU", 2, P(102, 100), P(107, 100), P(100, 102), P(100, 107)},
      {Ecke::RechtsUnten, "RU", 0, P(100, 100), P(105, 100), P(100, 100), P(100, 105)},
  };
  // Length 5 and gap 2: for LO the horizontal stroke runs from 100 - 2 to 100 - 2 - 5 and the
  // vertical one likewise in y; R turns x to the other side and U turns y, and with gap 0 the
  // strokes start at the corner.
  for (const auto& f : faelle) {
    vp.StartDoc();
    RahmenZeichnen(mm(100), mm(100), mm(5), mm(f.abstand), f.ecke, vp);
    const auto linien = opsOf<LineOp>();
    ASSERT_EQ(linien.size(), 2u) << f.code;
    erwartePunkt(linien[0].from, f.h1, f.code);
    erwartePunkt(linien[0].to, f.h2, f.code);
    erwartePunkt(linien[1].from, f.v1, f.code);
    erwartePunkt(linien[1].to, f.v2, f.code);
    // Without pen arguments the strokes are dotted.
    EXPECT_EQ(linien[0].pen.style, PenStyle::Dot) << f.code;
  }
}

TEST_F(ZeichnenTest, RahmenZeichnenSetsThePenAndLeavesTheBrush) {
  vp.setBrushColor(123);
  vp.setBrushStyle(0);
  RahmenZeichnen(mm(100), mm(100), mm(5), mm(2), Ecke::RechtsUnten, vp, 255, 1, 4);
  // Two lines are drawn, and the pen colour 255, style 1 and width 4 units stay on the control.
  EXPECT_EQ(opCount(), 2u);
  EXPECT_EQ(vp.PenColor(), 255u);
  EXPECT_EQ(vp.PenStyle(), 1);
  EXPECT_EQ(vp.PenWidth(), units(4));
  // The brush is left as it was.
  EXPECT_EQ(vp.BrushColor(), 123u);
  EXPECT_EQ(vp.BrushStyle(), 0);
}

TEST_F(ZeichnenTest, EckeZeichnenPullsTheCentreInAndSweepsAQuarter) {
  const double pi = std::numbers::pi;
  const struct {
    Ecke ecke;
    const char* code;
    Winkel winkel;
    Point mitte;
    double anfang;
  } faelle[] = {
      {Ecke::LinksOben, "LO", grad(0), P(52, 52), pi / 2},
      {Ecke::RechtsOben, "RO", grad(0), P(48, 52), 0},
      {Ecke::LinksUnten, "LU", grad(0), P(52, 48), pi},
      {Ecke::RechtsUnten, "RU", grad(0), P(48, 48), 3 * pi / 2},
      // Turned by 90 degrees: the offset (-2, -2) becomes (-2, +2).
      {Ecke::RechtsUnten, "RU", grad(90), P(48, 52), 3 * pi / 2 + pi / 2},
  };
  for (const auto& f : faelle) {
    vp.StartDoc();
    // Radius 4 mm; each centre lies 2 mm from the corner towards the inside.
    EckeZeichnen(mm(50), mm(50), f.winkel, mm(4), f.ecke, vp, 2, units(7), 255, 0);
    const auto boegen = opsOf<ArcOp>();
    ASSERT_EQ(boegen.size(), 1u) << f.code;
    erwartePunkt(boegen[0].centre, f.mitte, f.code);
    // The radius is recorded in page units, 4 mm x 57.
    EXPECT_NEAR(boegen[0].radius.units(), 4 * 57, kGenau);
    EXPECT_NEAR(boegen[0].start, f.anfang, 1e-9) << f.code;
    EXPECT_NEAR(boegen[0].sweep, pi / 2, 1e-9) << f.code;  // "RU" ends at 0, not 360
    EXPECT_EQ(boegen[0].pen.colour, 255u);
    EXPECT_EQ(boegen[0].pen.width, units(7));
  }
  // After the arcs the control's brush is colour 1 and style 1.
  EXPECT_EQ(vp.BrushColor(), 1u);
  EXPECT_EQ(vp.BrushStyle(), 1);
}

TEST_F(ZeichnenTest, RasterZeichnenDrawsTheGridOnlyWhenSwitchedOn) {
  vp.setPenColor(42);
  // Switch 0 draws nothing and leaves the pen as set.
  RasterZeichnen(mm(210), mm(297), vp, mm(10), 0);
  EXPECT_EQ(opCount(), 0u);
  EXPECT_EQ(vp.PenColor(), 42u);

  RasterZeichnen(mm(210), mm(297), vp, mm(10), 1);
  const auto linien = opsOf<LineOp>();
  // Step 10 on 210 x 297: horizontal lines at y = 10 to 290 (29), then vertical ones at x = 10 to
  // 210 (21).
  ASSERT_EQ(linien.size(), 29u + 21u);
  EXPECT_EQ(linien[0].from, P(0, 10));
  EXPECT_EQ(linien[0].to, P(210, 10));
  EXPECT_EQ(linien[28].from, P(0, 290));
  EXPECT_EQ(linien[29].from, P(10, 0));
  EXPECT_EQ(linien[29].to, P(10, 297));
  EXPECT_EQ(linien.back().from, P(210, 0));
  // Grid lines use pen colour 0x8000000F and width 0.
  EXPECT_EQ(linien[0].pen.colour, 0x8000000Fu);
  EXPECT_EQ(linien[0].pen.width, units(0));
}

TEST_F(ZeichnenTest, RasterZeichnenCoversWideGridsAndEndsQuietly) {
  const struct {
    std::int16_t breite, hoehe, schritt;
    std::size_t linien;
  } faelle[] = {
      {600, 10, 10, 1 + 60},  // beyond 574 mm the whole grid is still drawn
      {20, 20, 0, 0},         // a step that never advances draws nothing
      {20, 20, -5, 0},
      {25, 9, 10, 2},
  };
  for (const auto& f : faelle) {
    vp.StartDoc();
    RasterZeichnen(mm(f.breite), mm(f.hoehe), vp, mm(f.schritt), 1);
    EXPECT_EQ(opCount(), f.linien) << f.breite << "x" << f.hoehe << "/" << f.schritt;
  }
  vp.EndDoc();
  EXPECT_NO_THROW(RasterZeichnen(mm(210), mm(297), vp, mm(10), 1));  // the control refuses: no message
}

// The properties are set to other values first, so each default can be seen to take effect.
TEST_F(ZeichnenTest, DruckerSchriftSetzenSetsEveryPropertyWithDefaults) {
  vp.setPenStyle(0);
  vp.setBrushColor(0);
  vp.setBrushStyle(0);
  vp.setTextAlign(11);
  vp.setTextAngle(80);
  vp.setFontBold(true);
  DruckerSchriftSetzen(vp, 12, QStringLiteral("Kipp"));
  EXPECT_EQ(vp.FontSize(), 12);
  EXPECT_EQ(vp.FontName(), "Kipp");
  EXPECT_FALSE(vp.FontBold());
  EXPECT_EQ(vp.TextColor(), 0u);
  // Defaults: not bold, text colour 0, alignment 6, angle 0, pen 0 with style 5 and width 0, brush
  // 16777215 with style 1.
  EXPECT_EQ(vp.TextAlign(), 6);
  EXPECT_EQ(vp.TextAngle(), 0);
  EXPECT_EQ(vp.PenColor(), 0u);
  EXPECT_EQ(vp.PenStyle(), 5);
  EXPECT_EQ(vp.PenWidth(), units(0));
  EXPECT_EQ(vp.BrushColor(), 16777215u);
  EXPECT_EQ(vp.BrushStyle(), 1);

  // Named options override the defaults; the angle reaches the control in tenths, here -150.
  DruckerSchriftSetzen(
      vp, 10.5, QStringLiteral("Arial"),
      {.fett = true, .textfarbe = 255, .ausrichtung = 7, .winkel = Winkel::ausZehnteln(-150)});
  EXPECT_EQ(vp.FontSize(), 10.5);
  EXPECT_TRUE(vp.FontBold());
  EXPECT_EQ(vp.TextAngle(), -150);
}

// Each unit converts as the layouts always converted it, so that pages stay as they were.
TEST(Winkel, ConvertsBetweenDegreesRadiansAndTenths) {
  const struct {
    Winkel winkel;
    double grad, bogen;
    std::int16_t zehntel;
  } faelle[] = {
      {grad(8), 8, 8 * kPi / 180, 80},
      {grad(-8), -8, -8 * kPi / 180, -80},
      {Winkel::ausZehnteln(900), 90, 90 * kPi / 180, 900},
      {Winkel::ausZehnteln(-150), -15, -15 * kPi / 180, -150},
      {grad(0.25), 0.25, 0.25 * kPi / 180, 2},  // tenths round halves to even
      {Winkel(), 0, 0, 0},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(f.winkel.grad(), f.grad);
    EXPECT_EQ(f.winkel.bogen(), f.bogen) << f.grad;
    EXPECT_EQ(f.winkel.zehntel(), f.zehntel) << f.grad;
  }
  // 3276,7 degrees is 32767 tenths, the largest signed 16-bit value; 3276,8 would be 32768 and
  // throws.
  EXPECT_EQ(grad(3276.7).zehntel(), 32767);
  EXPECT_THROW(grad(3276.8).zehntel(), RuntimeError);
}

namespace {

// A 40 x 20 mm frame of measure r, split at 10 mm, its label in slot 1's size.
PreisRahmen rahmen(double r) {
  // The last member is slot 1's size field, so each test sets slot 1 before calling rahmen.
  return {P(10, 10),
          P(10, 20),
          P(50, 10),
          P(10, 30),
          P(50, 30),
          Winkel(),
          mm(r),
          mm(30),
          QStringLiteral("Arial"),
          Schriftdefinitionen().schrift(1).groesse};
}

}  // namespace

// The frame takes its font size from the font table's text, a decimal comma included; a
// size that is no number there is the conversion error.
TEST_F(ZeichnenTest, PreisRahmenZeichnenTakesTheTablesFontSize) {
  setSlot(1, {"E", "10,5"});
  PreisRahmenZeichnen(rahmen(2), vp);
  // 10,5 with a decimal comma reaches the control as 10.5.
  EXPECT_EQ(vp.FontSize(), 10.5);
  setSlot(1, {"E", "zwölf"});
  EXPECT_THROW(PreisRahmenZeichnen(rahmen(2), vp), RuntimeError);
}

TEST_F(ZeichnenTest, PreisRahmenZeichnenFramesTheLabelOutsideItsCorners) {
  setSlot(1, {"E", "12"});
  const double r = 2;
  PreisRahmenZeichnen(rahmen(r), vp);

  const auto boegen = opsOf<ArcOp>();
  // Eight arcs: the four outer ones first, then four inner ones.
  ASSERT_EQ(boegen.size(), 8u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(boegen[i].pen.colour, 255u) << i;
    EXPECT_NEAR(boegen[i].radius.mm(), 2 * r, 1e-9) << i;
    // Outer arcs have radius 2r and pen width r / 2 mm in page units.
    EXPECT_EQ(boegen[i].pen.width, units(r / 2 * 57)) << i;
  }
  const Colour innen[] = {65280, 65280, 255, 255};
  // The two upper inner arcs are drawn in 65280, the two lower ones in 255.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(boegen[4 + i].pen.colour, innen[i]) << i;
  // The outer top-left arc sits at the corner moved out by r / 1.5, pulled in by 2r / 1.3.
  erwartePunkt(boegen[0].centre, P(10 - r / 1.5 + 2 * r / 1.3, 10 - r / 1.5 + 2 * r / 1.3), "LO aussen");

  const auto linien = opsOf<LineOp>();
  // Six inner lines, the sides split at y = 20 into upper 65280 and lower 255 parts, then four
  // outer lines.
  ASSERT_EQ(linien.size(), 10u);
  const struct {
    Point von, bis;
    Colour farbe;
  } soll[] = {
      {P(10 + r, 10 - r / 4), P(50 - r, 10 - r / 4), 65280},  // inner top
      {P(10 - r / 4, 10 + r), P(10 - r / 4, 20), 65280},      // inner left, above the split
      {P(50 + r / 4, 10 + r), P(50 + r / 4, 20), 65280},
      {P(10 - r / 4, 30 - r), P(10 - r / 4, 20), 255},  // inner left, below it
      {P(50 + r / 4, 20), P(50 + r / 4, 30 - r), 255},
      {P(10 + r, 30 + r / 4), P(50 - r, 30 + r / 4), 255},  // inner bottom
      {P(10 + r, 10 - r), P(50 - r, 10 - r), 255},          // outer lines, r outside
      {P(10 - r, 10 + r), P(10 - r, 30 - r), 255},
      {P(50 + r, 10 + r), P(50 + r, 30 - r), 255},
      {P(10 + r, 30 + r), P(50 - r, 30 + r), 255},
  };
  for (std::size_t i = 0; i < linien.size(); ++i) {
    erwartePunkt(linien[i].from, soll[i].von, "von");
    erwartePunkt(linien[i].to, soll[i].bis, "bis");
    EXPECT_EQ(linien[i].pen.colour, soll[i].farbe) << i;
  }

  // The label lands on the control drawn on: a green band with no text, so that nothing
  // reaches the file that the paper does not show.
  const auto label = opsOf<TextBoxOp>();
  ASSERT_EQ(label.size(), 1u);
  EXPECT_EQ(label[0].text, "");
  EXPECT_TRUE(label[0].frame);
  // With r = 2 the label starts at 8,95 mm across and 19,5 mm down, 31,9 mm wide and 0,5 mm high.
  erwartePunkt({label[0].box.left, label[0].box.top}, P(10 - 0.525 * r, 20 - r / 4), "label");
  EXPECT_NEAR(label[0].box.width.mm(), 30 + 0.95 * r, 1e-9);
  EXPECT_NEAR(label[0].box.height.mm(), r / 4, 1e-9);
  EXPECT_EQ(label[0].brush.colour, 65280u);
  EXPECT_EQ(label[0].brush.style, BrushStyle::Solid);
  // The label uses slot 1's size 12.
  EXPECT_EQ(label[0].style.font.size, 12);
  // The pen is left at colour 0 afterwards.
  EXPECT_EQ(vp.PenColor(), 0u);
}
