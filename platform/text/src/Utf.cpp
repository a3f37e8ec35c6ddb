/*
 * Reads and writes UTF-8 and UTF-16. decodeUtf8 is the single UTF-8 reader: it reports the code
 * point, the bytes used and validity, so utf8ToUtf16 and isValidUtf8 apply the same rules.
 * Encoding goes through writeUtf8 and appendUtf16. The length, offset, prefix and completion
 * helpers look only at lead, continuation and surrogate units and return views or offsets into
 * their input without copying.
 */
#include "text/CodePage.h"

namespace kesto::text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Example U+1F600: minus 0x10000 gives 0xF600; 0xF600 >> 10 = 0x3D gives 0xD83D, and 0xF600 &
// 0x3FF = 0x200 gives 0xDE00.
void appendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

// Writes one character's bytes at `at` and returns the position after them.
char* writeUtf8(char* at, char32_t cp) {
  // The caller provides room for up to four bytes. Example U+20AC: E2, then 0x80 | 0x02 = 82, then
  // 0x80 | 0x2C = AC.
  if (cp < 0x80) {
    *at++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *at++ = static_cast<char>(0xC0 | (cp >> 6));
    *at++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *at++ = static_cast<char>(0xE0 | (cp >> 12));
    *at++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *at++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *at++ = static_cast<char>(0xF0 | (cp >> 18));
    *at++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *at++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *at++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return at;
}

}  // namespace

Utf8Char decodeUtf8(std::string_view text, std::size_t pos) {
  const std::size_t start = pos;
  // pos moves past the lead at once, so any failure below counts the lead as used.
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return {lead, 1, true};
  // Reads pos when called, so the length reported is the bytes used up to the failure: "\xE2x"
  // gives 1, "\xE2\x82" at the end gives 2.
  const auto bad = [&] { return Utf8Char{kReplacement, pos - start, false}; };

  int length = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    // A continuation byte or a byte of 0xF8 or above cannot start a character.
    return bad();
  }
  for (int i = 1; i < length; ++i) {
    if (pos >= text.size() || !isUtf8Continuation(static_cast<unsigned char>(text[pos]))) return bad();
    cp = (cp << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
  }
  // min catches overlong forms: "\xC0\x80" builds 0, below 0x80. "\xED\xA0\x80" builds 0xD800, a
  // surrogate.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return bad();
  return {cp, pos - start, true};
}

void appendUtf8(std::string& out, char32_t codePoint) {
  char bytes[4];
  // Appends the range from bytes up to the end writeUtf8 returns.
  out.append(bytes, writeUtf8(bytes, codePoint));
}

std::size_t utf8Length(std::string_view utf8) {
  std::size_t n = 0;
  // A byte such as 0xFF counts as a character; a stray continuation byte does not.
  for (char c : utf8) n += !isUtf8Continuation(static_cast<unsigned char>(c));
  return n;
}

std::size_t utf8Offset(std::string_view utf8, std::size_t n) {
  std::size_t i = 0;
  // Each step takes one byte and then its continuations. For "Größe" and n = 3, G, r and the two
  // bytes of ö give 4.
  for (std::size_t k = 0; k < n && i < utf8.size(); ++k) {
    ++i;
    while (i < utf8.size() && isUtf8Continuation(static_cast<unsigned char>(utf8[i]))) ++i;
  }
  return i;
}

std::size_t utf16CharUnits(std::u16string_view text, std::size_t pos) {
  // pos must be inside text; a high surrogate at the end counts as 1 unit.
  return isHighSurrogate(text[pos]) && pos + 1 < text.size() && isLowSurrogate(text[pos + 1]) ? 2 : 1;
}

std::u16string utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Utf8Char c = decodeUtf8(utf8, pos);
    // An invalid sequence still has a length of at least 1, so the loop always moves on.
    appendUtf16(out, c.codePoint);
    pos += c.length;
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
  // Written in place (every bulk text value of the servers passes here): a unit gives at most
  // three bytes, a surrogate pair four for its two.
  std::string out(text.size() * 3, '\0');
  char* at = out.data();
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp < 0x80) {
      *at++ = static_cast<char>(cp);
      continue;
    }
    if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      // 0xD83D, 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i])) {
      cp = kReplacement;
    }
    at = writeUtf8(at, cp);
  }
  // Cuts the string back to the bytes actually written.
  out.resize(static_cast<std::size_t>(at - out.data()));
  return out;
}

std::string_view utf8Prefix(std::string_view utf8, std::size_t maxBytes) {
  if (utf8.size() <= maxBytes) return utf8;
  std::size_t n = maxBytes;
  while (n > 0 && isUtf8Continuation(static_cast<unsigned char>(utf8[n]))) --n;
  return utf8.substr(0, n);
}

std::u16string_view utf16Prefix(std::u16string_view text, std::size_t maxUnits) {
  if (text.size() <= maxUnits) return text;
  std::size_t n = maxUnits;
  // A high surrogate as the last kept unit loses its low half, so it goes as well.
  if (n > 0 && isHighSurrogate(text[n - 1])) --n;
  return text.substr(0, n);
}

std::string_view completeUtf8(std::string_view utf8) {
  // Back to the start of the last character; drop it when its bytes are not all here.
  std::size_t start = utf8.size();
  // Looks back over at most four continuation bytes at the end.
  while (start > 0 && utf8.size() - start < 4 &&
         isUtf8Continuation(static_cast<unsigned char>(utf8[start - 1])))
    --start;
  // Only continuation bytes were seen, so nothing is waited on.
  if (start == 0) return utf8;
  const auto lead = static_cast<unsigned char>(utf8[start - 1]);
  const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  // "a\xE2\x82": the lead E2 needs 3 bytes but only 2 are there, so "a" is returned.
  return utf8.size() - (start - 1) < need ? utf8.substr(0, start - 1) : utf8;
}

std::u16string_view completeUtf16(std::u16string_view text) {
  // A low surrogate at the end is kept; only a high one can still be waiting for its partner.
  return !text.empty() && isHighSurrogate(text.back()) ? text.substr(0, text.size() - 1) : text;
}

bool isValidUtf16(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A valid pair is skipped as one character; any other surrogate is alone.
    if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1]))
      ++i;
    else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i]))
      return false;
  }
  return true;
}

bool isValidUtf8(std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    const Utf8Char c = decodeUtf8(bytes, pos);
    // Stops at the first invalid sequence.
    if (!c.valid) return false;
    pos += c.length;
  }
  return true;
}

}  // namespace kesto::text
