// 8-bit code pages of the ported programs and UTF conversions.
//
// The tables are our own and fixed, so results never depend on the machine's locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kesto::text {

enum class CodePage {
  Ansi,  // Windows-1252
  Oem,   // code page 850
};

// The character a byte stands for. Every byte maps to one character in both tables.
char16_t toWideChar(unsigned char byte, CodePage cp = CodePage::Ansi);

// The byte for a character, or false when the code page has none.
bool toNarrowChar(char16_t ch, CodePage cp, unsigned char& byte);

std::u16string toWide(std::string_view bytes, CodePage cp = CodePage::Ansi);

// Characters the code page lacks become '?'; *usedDefault tells whether that happened.
std::string toNarrow(std::u16string_view text, CodePage cp = CodePage::Ansi, bool* usedDefault = nullptr);
// The same with another replacement character.
std::string toNarrow(std::u16string_view text, CodePage cp, char defaultChar, bool* usedDefault);

// One character read from UTF-8: its code point and how many bytes it took. An invalid
// sequence (see utf8ToUtf16) gives U+FFFD, valid false, and its longest valid-looking start
// (at least one byte).
struct Utf8Char {
  char32_t codePoint;
  std::size_t length;
  bool valid;
};
// Reads the character starting at utf8[pos]; pos < utf8.size().
Utf8Char decodeUtf8(std::string_view utf8, std::size_t pos);

// Appends the UTF-8 bytes of a code point (up to U+10FFFF).
void appendUtf8(std::string& out, char32_t codePoint);

inline bool isUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
inline bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The characters of UTF-8 text counted by their lead bytes, as SQL counts them: every byte
// that is not a continuation byte starts one.
std::size_t utf8Length(std::string_view utf8);
// The byte offset of character `n` counted so (the size when the text has fewer).
std::size_t utf8Offset(std::string_view utf8, std::size_t n);

// The UTF-16 units of the character at text[pos]: 2 for a surrogate pair, else 1.
std::size_t utf16CharUnits(std::u16string_view text, std::size_t pos);

// Invalid sequences (bad lead or continuation bytes, overlong forms, surrogates,
// code points above U+10FFFF, truncated ends) become U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);

// Lone surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

bool isValidUtf8(std::string_view bytes);

// False when a surrogate stands alone (such text has no UTF-8 form).
bool isValidUtf16(std::u16string_view text);

// The longest start of `utf8` of at most `maxBytes` bytes that ends between characters.
std::string_view utf8Prefix(std::string_view utf8, std::size_t maxBytes);
// The same in UTF-16 units: never between the two halves of a surrogate pair.
std::u16string_view utf16Prefix(std::u16string_view text, std::size_t maxUnits);

// `utf8` without a last character whose bytes are not all there, as when a text arrives in
// pieces cut anywhere.
std::string_view completeUtf8(std::string_view utf8);
// The same in UTF-16: without a high surrogate at the end.
std::u16string_view completeUtf16(std::u16string_view text);

}  // namespace kesto::text
