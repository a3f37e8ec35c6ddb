// Text in list elements: UTF-16LE code units (type 2) and the empty 8-bit text. The object
// library, the ODBC driver and the server read and write text through these alone.
#pragma once

#include "listvalue/Format.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kesto::listvalue {

// UTF-16LE: each code unit as its low byte, then its high byte. Units go as they are:
// surrogate pairs, unpaired surrogates and NUL alike.
void appendUtf16le(std::string& out, std::u16string_view units);
std::string utf16leBytes(std::u16string_view units);
// Bytes that are ISO-8859-1 (or ASCII) text, as UTF-16LE: each byte one unit.
void appendLatin1AsUtf16le(std::string& out, std::string_view bytes);

// What a reader makes of an odd last byte of UTF-16LE data.
enum class OddByte {
  // FormatError: the server takes a client's text of an odd byte count as malformed.
  Refuse,
  // No unit: the ODBC driver reads text so, and the object library where it narrows text.
  Drop,
  // A last unit of that byte with a zero high byte: what a BSTR of an odd byte length holds
  // (the object library's readers).
  LowByte,
};

// UTF-16LE data as code units, at most `limit` of them, into `out` (its storage kept, so a
// reused text takes no allocation).
void readUtf16le(std::string_view data, OddByte odd, std::u16string& out,
                 std::size_t limit = std::u16string::npos);
std::u16string utf16leUnits(std::string_view data, OddByte odd, std::size_t limit = std::u16string::npos);

// The driver's reading: an odd last byte is no unit.
inline std::u16string utf16Units(std::string_view data, std::size_t limit = std::u16string::npos) {
  return utf16leUnits(data, OddByte::Drop, limit);
}
// Type 2 data as UTF-16 code units; throws FormatError on an odd byte count.
inline std::u16string utf16Value(const Element& e) { return utf16leUnits(e.data, OddByte::Refuse); }

// Where a zero-length 8-bit element means NULL (ODBC values, the object protocol's query
// rows), the empty text travels as one NUL byte.
inline constexpr std::string_view kEmptyTextMark{"\0", 1};
// 8-bit text data as it travels there: the empty text as the mark, any other as it is.
constexpr std::string_view nulForEmpty(std::string_view bytes) {
  return bytes.empty() ? kEmptyTextMark : bytes;
}
// Whether an element of this type and data is the empty text's mark (8-bit, one NUL byte,
// in either form).
constexpr bool isEmptyTextMark(std::uint8_t type, std::string_view data) {
  return type == Text8 && data == kEmptyTextMark;
}
constexpr bool isEmptyTextMark(const Element& e) { return !e.undefined && isEmptyTextMark(e.type, e.data); }

}  // namespace kesto::listvalue
