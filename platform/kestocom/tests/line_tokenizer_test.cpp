#include "LineTokenizer.h"

#include <gtest/gtest.h>

namespace kesto::kestocom {
namespace {

using Tokens = std::vector<std::pair<std::uint16_t, std::uint32_t>>;

Tokens tokensOf(std::u16string_view line) {
  LineArena memory;
  TokenizedLine out;
  tokenizeLine(line, false, out, memory);
  Tokens tokens;
  for (const auto& t : out.tokens) tokens.emplace_back(t.kind, t.begin);
  return tokens;
}

struct KindCase {
  std::u16string line;
  std::vector<std::uint16_t> kinds;
};

// Blanks are classed by the line grammar: line start 22, argument blank 3, command gap 5.
TEST(LineTokenizer, ClassifiesBlanksByTheLineGrammar) {
  const KindCase cases[] = {
      {u" S X=1 W X", {22, 8, 3, 8, 29, 9, 5, 8, 3, 8, 2}},
      {u" I  S Y=1", {22, 8, 5, 8, 3, 8, 29, 9, 2}},
      {u" Q ;c", {22, 8, 3, 23, 1, 2}},
      {u" . . S", {22, 10, 22, 10, 22, 8, 2}},
      {u"LBL(a, b) Q", {8, 14, 8, 21, 3, 8, 20, 22, 8, 2}},
      {u" W \"a b\"\"\"", {22, 8, 3, 13, 1, 13, 13, 13, 2}},
      {u" S x=1 /* c", {22, 8, 3, 8, 29, 9, 5, 25, 24, 1, 2}},
  };
  for (const auto& c : cases) {
    LineArena memory;
    TokenizedLine out;
    tokenizeLine(c.line, false, out, memory);
    std::vector<std::uint16_t> kinds;
    for (const auto& t : out.tokens) kinds.push_back(t.kind);
    EXPECT_EQ(kinds, c.kinds) << std::string(c.line.begin(), c.line.end());
  }
}

TEST(LineTokenizer, CarriedBlockCommentIsColouredAndSkipped) {
  LineArena memory;
  TokenizedLine out;
  tokenizeLine(u" b */ S", true, out, memory);
  EXPECT_TRUE(out.beganInComment);
  EXPECT_FALSE(out.endsInComment);
  EXPECT_EQ(out.words[0], attributeWord(7));
  EXPECT_EQ(out.tokens.front().begin, 5u);
}

// Runs, single characters and characters past ASCII, each token at its first character.
TEST(LineTokenizer, GivesEachTokenItsBegin) {
  const Tokens expected = {{22, 0}, {8, 1}, {3, 2},  {8, 3},  {9, 5}, {29, 7},
                           {1, 8},  {1, 9}, {5, 10}, {8, 11}, {2, 12}};
  EXPECT_EQ(tokensOf(u" S Ab12=\u00e9\u00e9\tq"), expected);
}

// Runs, strings and comments of every length up to well past a line of 128 characters are
// taken whole, wherever they begin and end; letters beyond ASCII are tokens by themselves.
TEST(LineTokenizer, TakesRunsOfEveryLengthWhole) {
  struct Piece {
    std::u16string text;
    std::uint16_t kind;
  };
  for (std::size_t length = 1; length <= 140; ++length) {
    const std::u16string name(length, u'n'), digits(length, u'7'), gap(length, u' ');
    const Piece pieces[] = {
        {u" ", 22},     {u"S", 8},      {u" ", 3},   {name, 8},       {u"=", 29},  {digits, 9}, {u" ", 5},
        {u"W", 8},      {u" ", 3},      {u"\"", 13}, {gap + u"x", 1}, {u"\"", 13}, {u"_", 28},  {u"Gr", 8},
        {u"\u00fc", 1}, {u"\u00df", 1}, {u"e", 8},   {u"/", 25},      {u"*", 24},  {gap, 1},    {u"*", 24},
        {u"/", 25},     {u"+", 19},     {name, 8},   {u"\t", 5},      {u";", 23},  {u" c ", 1},
    };
    std::u16string line;
    Tokens expected;
    for (const Piece& piece : pieces) {
      expected.emplace_back(piece.kind, static_cast<std::uint32_t>(line.size()));
      line += piece.text;
    }
    expected.emplace_back(2, static_cast<std::uint32_t>(line.size()));
    EXPECT_EQ(tokensOf(line), expected) << length;
  }
  // Lines shorter than 8, 16 or 17 characters, as well.
  for (std::uint32_t length = 1; length <= 24; ++length) {
    const std::u16string line = u" " + std::u16string(length, u'n') + u"=" + std::u16string(length, u'7');
    const Tokens expected = {{22, 0}, {8, 1}, {29, 1 + length}, {9, 2 + length}, {2, 2 + 2 * length}};
    EXPECT_EQ(tokensOf(line), expected) << length;
  }
}

// The rest of a line is taken from wherever it is asked, a token beginning there.
TEST(LineTokenizer, RetokenizesTheRestFromAnyCharacter) {
  LineArena memory;
  TokenizedLine out;
  tokenizeLine(u" W abc,1", false, out, memory);
  retokenizeArgumentRest(u" W abc,1", 5, out, memory);
  Tokens tokens;
  for (const auto& t : out.tokens) tokens.emplace_back(t.kind, t.begin);
  const Tokens expected = {{22, 0}, {8, 1}, {3, 2}, {8, 3}, {8, 5}, {21, 6}, {9, 7}, {2, 8}};
  EXPECT_EQ(tokens, expected);
}

// A line retokenized again and again keeps to the room it took the first time.
TEST(LineTokenizer, RetokenizesInTheRoomItTookOnce) {
  const std::u16string line = u" W abc,1 S x=\"a b\"";
  LineArena memory;
  TokenizedLine out;
  tokenizeLine(line, false, out, memory);
  retokenizeEmbedded(line, 3, out, memory);
  const char* const next = memory.take<char>(1);
  memory.giveBack(next);
  for (std::uint32_t from = 0; from <= line.size(); ++from) {
    retokenizeEmbedded(line, from, out, memory);
    retokenizeArgumentRest(line, from, out, memory);
    ASSERT_EQ(out.tokens.back().kind, kEndOfLine);
    ASSERT_EQ(out.tokens.back().begin, line.size());
  }
  EXPECT_EQ(memory.take<char>(1), next);
}

// A tab's word differs from every other character's, wherever the tab stands.
TEST(LineTokenizer, GivesEveryTabItsOwnWord) {
  for (std::size_t length = 1; length < 20; ++length)
    for (std::size_t tab = 0; tab < length; ++tab) {
      std::u16string line(length, u'x');
      line[tab] = u'\t';
      LineArena memory;
      TokenizedLine out;
      tokenizeLine(line, false, out, memory);
      ASSERT_EQ(out.words.size(), length);
      for (std::size_t i = 0; i < length; ++i)
        EXPECT_EQ(out.words[i], attributeWord(i == tab ? 2 : 1)) << length << " " << tab << " " << i;
    }
}

}  // namespace
}  // namespace kesto::kestocom
