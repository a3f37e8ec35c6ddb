// The server list value: the element layout that the object library, the ODBC driver and the
// server write and read. A list is a run of elements with no count and no terminator:
//
//   short form   [n + 2][type][n data bytes]           n = 0 .. 253
//   long form    [0][u16 LE n + 1][type][n data bytes]  n = 254 .. 65534
//   undefined    [1]
//
// Every reader steps by the same rule (first byte, or the u16 after a zero plus 3) and finds
// the type byte just before the data. The ODBC link adds element types of its own
// (odbclink/Protocol.h); the layout is the same for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kesto::listvalue {

enum ElementType : std::uint8_t {
  Text8 = 1,               // 8-bit text, or raw bytes (nested lists, identifiers)
  Text16 = 2,              // UTF-16LE text
  NonNegativeInteger = 4,  // little-endian, high zero bytes dropped; no bytes = 0
  NegativeInteger = 5,     // low bytes of the two's complement, high FF bytes dropped; none = -1
  NonNegativeDecimal = 6,  // signed exponent byte, then a mantissa as NonNegativeInteger
  NegativeDecimal = 7,     // signed exponent byte, then a mantissa as NegativeInteger
};

inline constexpr std::uint8_t kUndefinedByte = 0x01;
inline constexpr std::size_t kMaxShortData = 253;      // longest data of the short form
inline constexpr std::size_t kMaxElementData = 65534;  // longest data an element can carry
inline constexpr std::size_t kMaxElementSize = kMaxElementData + 4;

inline constexpr bool isTextType(std::uint8_t t) { return t == Text8 || t == Text16; }
inline constexpr bool isIntegerType(std::uint8_t t) {
  return t == NonNegativeInteger || t == NegativeInteger;
}
inline constexpr bool isDecimalType(std::uint8_t t) {
  return t == NonNegativeDecimal || t == NegativeDecimal;
}
inline constexpr bool isNumberType(std::uint8_t t) { return isIntegerType(t) || isDecimalType(t); }

// One element as it lies in the bytes; data and raw point into them.
struct Element {
  bool undefined = false;
  std::uint8_t type = 0;  // 0 for the undefined element
  bool longForm = false;
  std::string_view data;  // data bytes (empty for the undefined element)
  std::string_view raw;   // the whole element

  bool isText() const { return !undefined && isTextType(type); }
  bool isNumber() const { return !undefined && isNumberType(type); }
};

// Why an element cannot be read.
enum class Malformed {
  None,
  Empty,          // no bytes left
  LongHeaderCut,  // a zero byte with fewer than 3 bytes after it
  NoTypeByte,     // long form whose u16 is 0
  PastEnd,        // the element runs past the end of the bytes
};
const char* describe(Malformed why);

// The element at the start of `bytes`. A long form needs its whole 4-byte header: 00 00 00
// is no element of size 3 but malformed, as is any element that runs past the end.
struct Peeked {
  std::optional<Element> element;
  Malformed why = Malformed::None;
};
Peeked peek(std::string_view bytes);
inline std::optional<Element> peekElement(std::string_view bytes) { return peek(bytes).element; }
// Size of the element at the start of `bytes`, or nullopt when it is malformed.
std::optional<std::size_t> elementSize(std::string_view bytes);

// Bytes of an element header for n data bytes (2 or 4, the type byte included).
inline constexpr std::size_t headerSize(std::size_t n) { return n <= kMaxShortData ? 2 : 4; }
// Writes the header of an element of n <= kMaxElementData data bytes (short form up to
// 253) into dst, which has room for headerSize(n) bytes; returns that size.
std::size_t writeHeader(std::uint8_t* dst, std::size_t n, std::uint8_t type);

// Fewest little-endian bytes of v into out: none for 0; for v < 0 as many as the one's
// complement needs, at least one (so -1 is FF and -256 is 00). Returns the count.
std::size_t integerBytes(std::int64_t v, std::uint8_t (&out)[8]);
inline std::uint8_t integerType(std::int64_t v) { return v < 0 ? NegativeInteger : NonNegativeInteger; }
// Data of a decimal element: the exponent byte, then the mantissa as integerBytes writes it.
std::size_t decimalBytes(std::int64_t mantissa, std::int8_t exponent, std::uint8_t (&out)[9]);
inline std::uint8_t decimalType(std::int64_t mantissa) {
  return mantissa < 0 ? NegativeDecimal : NonNegativeDecimal;
}

}  // namespace kesto::listvalue
