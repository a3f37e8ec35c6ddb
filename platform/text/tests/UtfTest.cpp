/*
 * Tests the UTF helpers of CodePage.h. Each case table pairs an input with its expected result,
 * and tests with a validity column run isValidUtf8 over the same bytes. The cases cover valid
 * forms, each kind of invalid sequence, prefixes that must end between characters, and text cut
 * off mid-character.
 */
#include <gtest/gtest.h>

#include "text/CodePage.h"

using kesto::text::completeUtf16;
using kesto::text::completeUtf8;
using kesto::text::isValidUtf16;
using kesto::text::isValidUtf8;
using kesto::text::utf16Prefix;
using kesto::text::utf16ToUtf8;
using kesto::text::utf8Prefix;
using kesto::text::utf8ToUtf16;

TEST(Utf8ToUtf16, DecodesValidAndReplacesInvalidSequences) {
  struct Case {
    std::string in;
    std::u16string out;
    bool valid;
  };
  const Case cases[] = {
      {"Preis 9,99 \xE2\x82\xAC", u"Preis 9,99 €", true},
      {"\xF0\x9F\x98\x80", u"\U0001F600", true},
      {"\xEF\xBF\xBD", u"\uFFFD", true},
      {"a\x80"
       "b",
       u"a\uFFFDb", false},                    // stray continuation byte
      {"\xC3", u"\uFFFD", false},              // truncated at the end
      {"\xC3(", u"\uFFFD(", false},            // continuation missing
      {"\xC0\x80", u"\uFFFD", false},          // overlong NUL
      {"\xED\xA0\x80", u"\uFFFD", false},      // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD", false},  // above U+10FFFF
      {"\xFF", u"\uFFFD", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8ToUtf16(c.in), c.out) << c.in;
    EXPECT_EQ(isValidUtf8(c.in), c.valid) << c.in;
  }
}

TEST(Utf16ToUtf8, EncodesPairsAndReplacesLoneSurrogates) {
  EXPECT_EQ(utf16ToUtf8(u"Größe €"),
            "Gr\xC3\xB6\xC3\x9F"
            "e \xE2\x82\xAC");
  EXPECT_EQ(utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  // A high surrogate followed by 'x' and a low one alone: each becomes its own EF BF BD.
  const std::u16string lone{char16_t(0xD800), u'x', char16_t(0xDC00)};
  EXPECT_EQ(utf16ToUtf8(lone), "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

TEST(Utf8Prefix, EndsBetweenCharacters) {
  const struct {
    const char* text;
    std::size_t maxBytes;
    const char* expected;
  } cases[] = {
      {"abc", 5, "abc"}, {"abc", 2, "ab"},        {"aä", 2, "a"}, {"aä", 3, "aä"}, {"€x", 2, ""},
      {"a€", 3, "a"},    {"a\U0001F600", 4, "a"}, {"", 0, ""},    {"ä", 0, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(utf8Prefix(c.text, c.maxBytes), c.expected) << c.text << " " << c.maxBytes;
}

TEST(Utf16Prefix, NeverEndsBetweenTheHalvesOfAPair) {
  const std::u16string smiley = u"a\U0001F600b";  // a, high, low, b
  EXPECT_EQ(utf16Prefix(smiley, 9), smiley);
  EXPECT_EQ(utf16Prefix(smiley, 1), u"a");
  EXPECT_EQ(utf16Prefix(smiley, 2), u"a");
  // Three units end after the low half, so the pair stays whole.
  EXPECT_EQ(utf16Prefix(smiley, 3), u"a\U0001F600");
  EXPECT_EQ(utf16Prefix(smiley, 0), u"");
  // The only unit allowed is a high surrogate, which is dropped.
  EXPECT_EQ(utf16Prefix(u"\U0001F600", 1), u"");
}

TEST(CompleteText, DropsALastCharacterCutShort) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"a\xC3", "a"},              // ä without its second byte
      {"a\xC3\xA4", "a\xC3\xA4"},  // ä whole
      {"a\xE2\x82", "a"},          // € cut after two of three bytes
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},
      {"a\xF0\x9F\x98", "a"},  // four-byte character cut after three
      {"a\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80"},
      {"a\x80\x80", "a\x80\x80"},  // stray continuation bytes are not waited on
  };
  for (const auto& c : cases) EXPECT_EQ(completeUtf8(c.text), c.expected) << c.text;

  EXPECT_EQ(completeUtf16(u""), u"");
  EXPECT_EQ(completeUtf16(u"ab"), u"ab");
  const std::u16string high{u'a', char16_t(0xD83D)};
  EXPECT_EQ(completeUtf16(high), u"a");
  EXPECT_EQ(completeUtf16(u"a\U0001F600"), u"a\U0001F600");
}

TEST(IsValidUtf16, RefusesLoneSurrogates) {
  EXPECT_TRUE(isValidUtf16(u"Größe \U0001F600"));
  EXPECT_TRUE(isValidUtf16(u""));
  EXPECT_FALSE(isValidUtf16(std::u16string{u'a', char16_t(0xD83D)}));
  EXPECT_FALSE(isValidUtf16(std::u16string{char16_t(0xDE00), u'a'}));
  // Both halves are present but not next to each other, so each is alone.
  EXPECT_FALSE(isValidUtf16(std::u16string{char16_t(0xD83D), u'a', char16_t(0xDE00)}));
}

TEST(DecodeUtf8, GivesEachCharacterAndTheBytesItTook) {
  using kesto::text::decodeUtf8;
  const struct {
    std::string text;
    char32_t codePoint;
    std::size_t length;
    bool valid;
  } cases[] = {
      {"a", U'a', 1, true},
      {"ü!", U'ü', 2, true},
      {"€", U'€', 3, true},
      {"\U0001F600", 0x1F600, 4, true},
      {"\xEF\xBF\xBD", 0xFFFD, 3, true},
      {"\xC0\x80", 0xFFFD, 2, false},      // overlong
      {"\xE2\x82", 0xFFFD, 2, false},      // cut short
      {"\xE2x", 0xFFFD, 1, false},         // no continuation
      {"\xFF", 0xFFFD, 1, false},          // no lead byte
      {"\xED\xA0\x80", 0xFFFD, 3, false},  // surrogate
  };
  for (const auto& c : cases) {
    const auto got = decodeUtf8(c.text, 0);
    EXPECT_EQ(got.codePoint, c.codePoint) << c.text;
    EXPECT_EQ(got.length, c.length) << c.text;
    EXPECT_EQ(got.valid, c.valid) << c.text;
  }
  std::string out;
  // One character of each encoded length, 1 to 4 bytes.
  for (char32_t cp : {U'a', U'ß', U'€', char32_t{0x1F600}}) kesto::text::appendUtf8(out, cp);
  EXPECT_EQ(out, "aß€\U0001F600");
}

TEST(Utf8Length, CountsLeadBytesAsSqlDoes) {
  using kesto::text::utf8Length;
  using kesto::text::utf8Offset;
  EXPECT_EQ(utf8Length("Größe"), 5u);
  EXPECT_EQ(utf8Length(""), 0u);
  // 0xFF is not a continuation byte, so it starts a character of its own.
  EXPECT_EQ(utf8Length("a\xFF"), 2u);  // a bad byte counts as one
  EXPECT_EQ(utf8Offset("Größe", 3), 4u);
  // Asking past the end gives the byte size.
  EXPECT_EQ(utf8Offset("Größe", 9), std::string("Größe").size());
  // n = 0 stays at offset 0 even on leading continuation bytes.
  EXPECT_EQ(utf8Offset("\xBF\xBFx", 0), 0u);
}
