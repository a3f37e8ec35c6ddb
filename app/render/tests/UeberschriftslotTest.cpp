// The one rule for the standard headlines' font slots: the slots the poster, tile-sign and
// shelf-label layouts have always used.
#include <vovida/render/Ueberschriftslot.h>

#include <gtest/gtest.h>

namespace vovida {
namespace {

TEST(Ueberschriftslot, EachHeadlineHasItsRowOfFourSlots) {
  struct Fall {
    Ueberschrift art;
    std::int16_t plakatA4, plakatA3, fliesenschild, regaletikett;
  };
  const Fall faelle[] = {
      {Ueberschrift::Preise, 7, 8, 9, 10},     {Ueberschrift::Bestellung, 60, 61, 62, 63},
      {Ueberschrift::Aktion, 3, 4, 5, 6},      {Ueberschrift::Rest, 11, 12, 13, 14},
      {Ueberschrift::Werbung, 15, 16, 17, 18},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(static_cast<int>(f.art));
    EXPECT_EQ(UeberschriftSlot(f.art, Ueberschriftformat::PlakatA4), f.plakatA4);
    EXPECT_EQ(UeberschriftSlot(f.art, Ueberschriftformat::PlakatA3), f.plakatA3);
    EXPECT_EQ(UeberschriftSlot(f.art, Ueberschriftformat::Fliesenschild), f.fliesenschild);
    EXPECT_EQ(UeberschriftSlot(f.art, Ueberschriftformat::Regaletikett), f.regaletikett);
  }
}

}  // namespace
}  // namespace vovida
