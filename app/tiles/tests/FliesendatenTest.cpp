/*
 * Tests the shared tile data record that fliesendaten() returns. They cover how its sub-article
 * table is laid out as one column-major block, how indexes out of range throw, how the current row
 * falls back to 1, and what clearing and setting the type leave behind. Every test resets the
 * record before and after it runs.
 */
#include <vovida/tiles_layout/Fliesendaten.h>
#include <vovida/tiles/Fliesenspeicher.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace vovida::test {
namespace {

class FliesendatenTest : public ::testing::Test {
 protected:
  // The record is shared by all code, so a reset on both sides keeps one test's values out of the
  // next.
  void SetUp() override { fliesendatenZuruecksetzen(); }
  void TearDown() override { fliesendatenZuruecksetzen(); }
};

TEST_F(FliesendatenTest, TableIsOneColumnMajorBlock) {
  Fliesendaten& d = fliesendaten();
  d.unter(3, 2) = QStringLiteral("Dekor");
  d.unter(11, 16) = QStringLiteral("1");
  // Row 3, column 2 lands at (3-1)+11*(2-1) = 13, because each column holds 11 rows.
  EXPECT_EQ(d.unterBlock()[(3 - 1) + 11 * (2 - 1)], QStringLiteral("Dekor"));
  // Row 11, column 16 lands at 10+11*15 = 175, the last of the 176 cells.
  EXPECT_EQ(d.unterBlock()[175], QStringLiteral("1"));
}

TEST_F(FliesendatenTest, IndexesOutsideTheRecordsThrow) {
  Fliesendaten& d = fliesendaten();
  EXPECT_THROW(d.haupt(0), std::out_of_range);
  EXPECT_THROW(d.haupt(19), std::out_of_range);
  EXPECT_THROW(d.unter(12, 1), std::out_of_range);
  EXPECT_THROW(d.unter(1, 17), std::out_of_range);
}

TEST_F(FliesendatenTest, CurrentRowOutsideOneToElevenIsOne) {
  for (const int zeile : {0, 12, -3}) {
    // The raw field takes any value, but aktuelleZeile() returns 1 for anything outside 1 to 11.
    fliesendaten().AktuelleZeile = zeile;
    EXPECT_EQ(fliesendaten().aktuelleZeile(), 1);
  }
  fliesendaten().AktuelleZeile = 11;
  EXPECT_EQ(fliesendaten().aktuelleZeile(), 11);
}

TEST_F(FliesendatenTest, ClearAllLeavesSalePriceZeroAndTypeSetsStockFlag) {
  Fliesendaten& d = fliesendaten();
  d.haupt(1) = QStringLiteral("Alias");
  d.unter(2, 1) = QStringLiteral("200017");
  d.unter(2, 16) = QStringLiteral("0");
  d.allesLeeren();
  EXPECT_EQ(d.haupt(1), QString());
  // After clearing, main field 11 and each row's column 6 hold "0" rather than staying empty.
  EXPECT_EQ(d.haupt(11), QStringLiteral("0"));
  EXPECT_TRUE(d.zeileLeer(2));
  EXPECT_EQ(d.unter(2, 6), QStringLiteral("0"));
  EXPECT_EQ(d.unter(2, 16), QStringLiteral("0"));
  EXPECT_TRUE(d.Lagerschild);
  // Only the order type clears Lagerschild, and setting the labelling type sets it again.
  d.typSetzen(kBestellung);
  EXPECT_FALSE(d.Lagerschild);
  EXPECT_TRUE(d.istBestellung());
  d.typSetzen(kBeschriftung);
  EXPECT_TRUE(d.Lagerschild);
}

}  // namespace
}  // namespace vovida::test
