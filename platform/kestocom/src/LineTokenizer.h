// Splits one line into raw tokens and classifies its blanks by the line grammar: the
// blank run after the label (and in the dot prefix) is a line-start separator, a single
// blank between a command word and its argument is white space, and blanks between
// commands (or after an argumentless command) are a command separator.
#pragma once

#include "LineArena.h"

#include <kestocom/ComponentInterfaces.h>
#include <kestocom/TokenKinds.h>

#include <cstdint>
#include <span>
#include <string_view>

namespace kesto::kestocom {

using RawToken = ScannerToken;

constexpr std::uint16_t kLanguageSelf = 1;
constexpr std::uint16_t attributeWord(std::uint16_t attribute, std::uint16_t language = kLanguageSelf) {
  return static_cast<std::uint16_t>((language << 10) | attribute);
}

// A line's tokens and words lie side by side in the scanner's line memory.
struct TokenizedLine {
  std::span<RawToken> tokens;      // always ends with one end-of-line token
  std::span<std::uint16_t> words;  // attribute word per character
  std::size_t tokenRoom = 0;       // tokens the memory under `tokens` holds
  bool beganInComment = false;     // a block comment from an earlier line runs into it
  bool endsInComment = false;      // a block comment is still open at its end
};

// Tokenizes `text` into `memory`; `inComment` says whether a block comment is open at its start.
void tokenizeLine(std::u16string_view text, bool inComment, TokenizedLine& out, LineArena& memory);

// Replaces the line's tokens from `from` (a character offset) to the end of the line.
// Embedded text: blanks are white space, no comments, quotes are single tokens.
void retokenizeEmbedded(std::u16string_view text, std::uint32_t from, TokenizedLine& line, LineArena& memory);
// The rest of a command's argument and the commands after it, by the line grammar.
void retokenizeArgumentRest(std::u16string_view text, std::uint32_t from, TokenizedLine& line,
                            LineArena& memory);

}  // namespace kesto::kestocom
