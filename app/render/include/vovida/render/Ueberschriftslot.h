// The standard headlines the sign editors offer and the font slot each sets. The font table
// keeps four slots in a row for every headline: A4 poster, A3 poster, tile sign, shelf label.
#pragma once

#include <array>
#include <cstdint>

namespace vovida {

enum class Ueberschrift : std::uint8_t { Preise, Bestellung, Aktion, Rest, Werbung };

// Where a sign's headline slot lies in the row of its headline.
enum class Ueberschriftformat : std::uint8_t {
  PlakatA4 = 0,
  PlakatA3 = 1,
  Fliesenschild = 2,
  Regaletikett = 3
};

constexpr std::int16_t UeberschriftSlot(Ueberschrift art, Ueberschriftformat format) {
  constexpr std::array<std::int16_t, 5> kErsterSlot{7, 60, 3, 11, 15};  // in the order of Ueberschrift
  return static_cast<std::int16_t>(kErsterSlot[static_cast<std::size_t>(art)] + static_cast<int>(format));
}

}  // namespace vovida
