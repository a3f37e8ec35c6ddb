/*
 * Checks the length, colour and paper helpers: conversions between page units, millimetres and
 * points, arithmetic that keeps lengths typed, box edges, colour values with red in the low byte
 * plus a system-colour range, and paper codes that map to sizes or throw.
 */
#include "activex/Colour.h"
#include "activex/Length.h"
#include "activex/Page.h"
#include "activex/PreviewError.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace kesto::activex;

TEST(Length, MillimetresArePageUnitsTimes57) {
  // One millimetre is 57 units, so A4's 210 by 297 mm is 11970 by 16929 units.
  EXPECT_DOUBLE_EQ(mm(10).units(), 570);
  EXPECT_DOUBLE_EQ(units(1140).mm(), 20);
  EXPECT_DOUBLE_EQ(mm(210).units(), 11970);
  EXPECT_DOUBLE_EQ(mm(297).units(), 16929);
}

TEST(Length, PointsAreAn72thOfAnInch) {
  // A point is 25.4/72 mm, so 57 × 25.4 / 72 ≈ 20.108 units.
  EXPECT_NEAR(points(1).units(), 20.108, 0.001);
  EXPECT_DOUBLE_EQ(points(72).mm(), 25.4);
  EXPECT_DOUBLE_EQ(units(570).points(), 570 / (57 * 25.4 / 72));
}

TEST(Length, ArithmeticStaysInOneUnit) {
  // mm(1) is 57 units, and adding 3 units gives 60.
  EXPECT_DOUBLE_EQ((mm(1) + units(3)).units(), 60);
  EXPECT_DOUBLE_EQ((mm(4) * 0.5).mm(), 2);
  EXPECT_DOUBLE_EQ(mm(30) / mm(10), 3);
  // mm(1) is 57 units, one below 58.
  EXPECT_LT(mm(1), units(58));
  // A bare number is no length.
  static_assert(!std::is_convertible_v<double, Length>);
  static_assert(!std::is_convertible_v<Length, double>);
}

TEST(Length, ABoxEndsWhereItsExtentReaches) {
  constexpr Box b{mm(20), mm(15), mm(85), mm(120)};
  static_assert(b.right() == mm(105) && b.bottom() == mm(135));
  // With zero width and height, a box ends where it starts, even at a negative left.
  constexpr Box leer{mm(-3), mm(4), Length(), Length()};
  static_assert(leer.right() == leer.left && leer.bottom() == leer.top);
}

TEST(Colour, RedIsInTheLowByte) {
  EXPECT_EQ(resolveColour(255), (Rgb{255, 0, 0}));
  EXPECT_EQ(resolveColour(65280), (Rgb{0, 255, 0}));
  EXPECT_EQ(resolveColour(0xFF0000), (Rgb{0, 0, 255}));
  EXPECT_EQ(resolveColour(16711935), (Rgb{255, 0, 255}));  // plain magenta here
}

TEST(Colour, SystemColoursComeFromAFixedTable) {
  // Values with the top bit set select from the table by a small index; an index missing from the
  // table, or other high bits set, give black.
  EXPECT_EQ(resolveColour(0x8000000F), (Rgb{240, 240, 240}));
  EXPECT_EQ(resolveColour(0x80000016), (Rgb{227, 227, 227}));
  EXPECT_EQ(resolveColour(0x800000FF), (Rgb{0, 0, 0}));  // unknown index
  EXPECT_EQ(resolveColour(0x8001000F), (Rgb{0, 0, 0}));  // not a system index
}

TEST(Paper, KnownCodes) {
  struct Case {
    int code;
    double w, h;
  };
  for (const Case c : {Case{9, 210, 297}, Case{8, 297, 420}, Case{11, 148, 210}}) {
    const auto d = paperDimensions(c.code);
    EXPECT_EQ(d.widthMm, c.w) << c.code;
    EXPECT_EQ(d.heightMm, c.h) << c.code;
  }
  // A code with no known size throws rather than yielding some size.
  for (int bad : {0, 1, 7, 10, -9}) EXPECT_THROW(paperDimensions(bad), PreviewError) << bad;
}
