#include <vovida/render/LesbareFarbe.h>

#include <gtest/gtest.h>

using vovida::LesbareFarbe;

TEST(LesbareFarbe, TextGivesWayToWhiteOrBlackOnlyWhereItWouldNotStandOut) {
  const struct {
    kesto::activex::Colour text, grund, erwartet;
  } faelle[] = {
      {0xFF0000, 0xFF0000, 0xFFFFFF},  // blue on the blue oval
      {0xFF0000, 0xFFFFFF, 0xFF0000},  // blue on white stays
      {0x00FFFF, 0xFFFFFF, 0x000000},  // yellow on white
      {0x000000, 0x00FF00, 0x000000},  // black on green stays
      {0x00FF00, 0x00FF00, 0x000000},  // green on green
      {0xFFFFFF, 0x0000FF, 0xFFFFFF},  // white on red stays
  };
  for (const auto& f : faelle)
    EXPECT_EQ(LesbareFarbe(f.text, f.grund), f.erwartet) << std::hex << f.text << " " << f.grund;
}
