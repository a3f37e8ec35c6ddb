/*
 * Converts between UTF-16 code units and the little-endian byte form that text takes in list
 * elements. The writers append two bytes per unit, low byte first, either from char16_t units or
 * from 8-bit bytes each taken as a unit of its own value. The readers turn bytes back into units,
 * cap them at a limit, and take a trailing odd byte as the OddByte option says. The
 * value-returning forms wrap the appending and reading forms into a fresh string.
 */
#include "listvalue/Text.h"

#include "listvalue/Numbers.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace kesto::listvalue {

namespace {

// One unit per char: a char16_t, or a byte taken as its own code.
template <typename Units>
void appendUnits(std::string& out, Units units) {
  const std::size_t at = out.size();
  out.resize(at + units.size() * 2);
  char* p = out.data() + at;
  for (const auto c : units) {
    // Going through the unsigned type keeps a char byte such as 0xC4 from sign-extending to
    // 0xFFC4, so it is written as C4 00.
    const auto unit = static_cast<std::uint16_t>(static_cast<std::make_unsigned_t<decltype(c)>>(c));
    *p++ = static_cast<char>(unit & 0xFF);
    *p++ = static_cast<char>(unit >> 8);
  }
}

}  // namespace

void appendUtf16le(std::string& out, std::u16string_view units) { appendUnits(out, units); }

void appendLatin1AsUtf16le(std::string& out, std::string_view bytes) { appendUnits(out, bytes); }

std::string utf16leBytes(std::u16string_view units) {
  std::string out;
  appendUtf16le(out, units);
  return out;
}

void readUtf16le(std::string_view data, OddByte odd, std::u16string& out, std::size_t limit) {
  const bool oddLength = data.size() % 2 != 0;
  if (oddLength && odd == OddByte::Refuse) throw FormatError("UTF-16 element with an odd byte count");
  const std::size_t whole = data.size() / 2;
  // Drop needs no case of its own, because whole already leaves the odd byte out. With LowByte,
  // the 3 bytes C4 00 DF give min(1 + 1, limit) = 2 units, and the second is built from DF and a
  // zero high byte by byte() below.
  const std::size_t units = std::min(whole + (oddLength && odd == OddByte::LowByte ? 1 : 0), limit);
  // Resizing instead of rebuilding keeps the caller's storage when it is large enough.
  out.resize(units);
  const auto byte = [&](std::size_t i) -> char16_t {
    return i < data.size() ? static_cast<std::uint8_t>(data[i]) : 0;
  };
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Whole units are the host's own: copied at once (bulk text values pass here).
    i = std::min(units, whole);
    if (i) std::memcpy(out.data(), data.data(), i * 2);
  }
  for (; i < units; ++i) out[i] = static_cast<char16_t>(byte(2 * i) | (byte(2 * i + 1) << 8));
}

std::u16string utf16leUnits(std::string_view data, OddByte odd, std::size_t limit) {
  std::u16string out;
  readUtf16le(data, odd, out, limit);
  return out;
}

}  // namespace kesto::listvalue
