/*
 * Tests the font layer that VSPrinter measures text with. Requested names map to installed
 * families with matching metrics, and fonts are built with a pixel size in page units. Text is
 * split into lines and measured by its widest line and its line count.
 */
#include <QtTestApplication.h>

#include "activex/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

using namespace kesto::activex;

class Fonts : public ::testing::Test {
 protected:
  void SetUp() override { kesto::testing::ensureQtTestApplication(); }
};

// Lookup ignores case, and unknown and empty names fall back to DejaVu Sans. A name that already
// is an installed family resolves to that family's own spelling.
TEST_F(Fonts, ServerNamesResolveToMetricCompatibleFamilies) {
  struct Case {
    const char* requested;
    const char* family;
  };
  for (const Case c :
       {Case{"Arial", "Liberation Sans"}, Case{"ARIAL", "Liberation Sans"},
        Case{"Helvetica", "Liberation Sans"}, Case{"Times New Roman", "Liberation Serif"},
        Case{"Courier", "Liberation Mono"}, Case{"Kipp", "Nimbus Sans Narrow"},
        Case{"Unbekannt", "DejaVu Sans"}, Case{"", "DejaVu Sans"}, Case{"dejavu serif", "DejaVu Serif"}})
    EXPECT_EQ(resolveFontFamily(c.requested), c.family) << c.requested;
}

// QFontInfo reports the family Qt actually matched, which must equal the resolved name.
TEST_F(Fonts, TheResolvedFamilyIsTheOneDrawn) {
  // fontconfig must not swap the family behind our back.
  for (const char* name : {"Arial", "Times New Roman", "Courier", "Kipp"}) {
    const QFont font = makeFont({name, 12, false});
    // A family installed by more than one foundry is reported as "Family [foundry]".
    const std::string drawn = QFontInfo(font).family().section(QStringLiteral(" ["), 0, 0).toStdString();
    EXPECT_EQ(drawn, resolveFontFamily(name)) << name;
  }
}

// One point is 25.4/72 mm, which at 57 units per mm is about 20.11 units, so 10 pt gives 201 px. A
// size too small to round to a pixel still gets 1. Kipp is drawn bold even when bold is not
// requested.
TEST_F(Fonts, SizeIsInPageUnits) {
  EXPECT_EQ(makeFont({"Arial", 10, false}).pixelSize(), 201);
  EXPECT_EQ(makeFont({"Arial", 0.01, false}).pixelSize(), 1);
  EXPECT_TRUE(makeFont({"Arial", 10, true}).bold());
  EXPECT_FALSE(makeFont({"Arial", 10, false}).bold());
  EXPECT_TRUE(makeFont({"Kipp", 10, false}).bold());
}

// CR LF, LF and CR each end a line. Empty text is one empty line, and a text ending in a break has
// an empty last line.
TEST_F(Fonts, SplitLinesAtCrLfAndCrLf) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(splitLines(""), Lines{""});
  EXPECT_EQ(splitLines("a"), Lines{"a"});
  EXPECT_EQ(splitLines("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(splitLines("a\n\nb\n"), (Lines{"a", "", "b", ""}));
}

// Width is the advance of the widest line, and height is the single-line height times the line
// count.
TEST_F(Fonts, MeasureTakesTheLongestLineAndCountsLines) {
  const FontSpec arial{"Arial", 20, false};
  const auto one = measureText(arial, "Preis");
  const auto two = measureText(arial, "Preis\r\nPreis 12,50");
  EXPECT_GT(one.width.units(), 0);
  EXPECT_DOUBLE_EQ(two.width.units(), textAdvance(arial, "Preis 12,50").units());
  EXPECT_NEAR(two.height.units(), 2 * one.height.units(), 1e-9);
  // 20 pt Liberation Sans: a line is about 23 pt high.
  EXPECT_NEAR(one.height.points(), 23, 1.5);
}

// Advance grows in proportion to size, within 1 %, and bold text is wider.
TEST_F(Fonts, WidthGrowsWithSizeAndBold) {
  const double w10 = textAdvance({"Arial", 10, false}, "Sonderangebot").units();
  const double w20 = textAdvance({"Arial", 20, false}, "Sonderangebot").units();
  EXPECT_NEAR(w20 / w10, 2.0, 0.02);
  EXPECT_GT(textAdvance({"Arial", 10, true}, "Sonderangebot").units(), w10);
}
