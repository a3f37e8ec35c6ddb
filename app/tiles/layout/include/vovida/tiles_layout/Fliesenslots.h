// The font slots of a tile sign: each text's slot is the sign's first slot plus its offset,
// so that the large and the small sign share one table of offsets.
#pragma once

#include <cstdint>

namespace vovida {

inline constexpr std::int16_t kFliesenErsterSlot = 36;  // the large sign; the small one begins 12 later

inline constexpr int kVersatzAlias = 0;             // the article's alias below the band
inline constexpr int kVersatzMarke = 1;             // the labels of the main rows
inline constexpr int kVersatzWert = 2;              // the values of the main rows
inline constexpr int kVersatzEinheit = 3;           // unit, shelf line and packaging figures
inline constexpr int kVersatzPreis = 4;             // the main price
inline constexpr int kVersatzTabellenkopf = 6;      // the sub-article table's headings
inline constexpr int kVersatzUnterzusatz = 7;       // a row's line text, unit and currency mark
inline constexpr int kVersatzUnterbezeichnung = 8;  // a row's description, number and content
inline constexpr int kVersatzUnterpreis = 9;        // a row's price
inline constexpr int kVersatzErklaerung = 10;       // the packaging explanation and a row's note
inline constexpr int kVersatzKlein = 11;            // the creator and a row's figures beside the sign

}  // namespace vovida
