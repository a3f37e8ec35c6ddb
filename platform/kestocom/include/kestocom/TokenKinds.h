// The kinds of the raw tokens the scanner object reports, one a token of a line; kinds of
// single characters are those of the character.
#pragma once

#include <cstdint>

namespace kesto::kestocom {

enum RawKind : std::uint16_t {
  kOther = 1,  // anything not listed: characters beyond ASCII, control characters
  kEndOfLine = 2,
  kBlank = 3,
  kCommandGap = 5,
  kName = 8,  // a run of letters
  kDigits = 9,
  kDot = 10,
  kCaret = 11,
  kAt = 12,
  kString = 13,  // a quote, which opens or closes a string
  kLParen = 14,
  kDollar = 15,
  kPercent = 16,
  kApostrophe = 17,
  kMinus = 18,
  kPlus = 19,
  kRParen = 20,
  kComma = 21,
  kLineStart = 22,
  kSemicolon = 23,
  kStar = 24,
  kSlash = 25,
  kHash = 26,
  kBackslash = 27,
  kUnderscore = 28,
  kEquals = 29,
  kLess = 30,
  kGreater = 31,
  kLBracket = 32,
  kRBracket = 33,
  kAmpersand = 34,
  kBang = 35,
  kQuestion = 36,
  kColon = 37,
  kBar = 38,
  kLBrace = 39,
  kRBrace = 40,
  kTilde = 42,
};

}  // namespace kesto::kestocom
