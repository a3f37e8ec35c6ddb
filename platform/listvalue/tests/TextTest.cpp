// Text in list elements: the one UTF-16LE writer and reader and the empty text's mark, at the
// edges where the object library, the ODBC driver and the server each rely on their option.
#include "listvalue/ListValue.h"

#include <GermanText.h>
#include <rapidcheck.h>
#include <text/CodePage.h>

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace kesto::listvalue;

namespace {

// Runs at static initialisation, before any property runs, so every run draws the same cases. The
// final 0 passed to setenv lets an RC_PARAMS already in the environment win.
[[maybe_unused]] const bool kFixedRun = [] {
  ::setenv("RC_PARAMS", "seed=5210 max_success=100", 0);
  return true;
}();

std::string raw(std::initializer_list<int> list) {
  std::string out;
  for (int b : list) out.push_back(static_cast<char>(b));
  return out;
}

// What each option reads from the bytes; nullopt where it refuses them.
struct Reading {
  std::optional<std::u16string> refuse, drop, lowByte;
};

// Turns the FormatError of a refusing reader into nullopt, so that its result can sit beside the
// other readings.
std::optional<std::u16string> readAs(std::string_view data, OddByte odd) {
  try {
    return utf16leUnits(data, odd);
  } catch (const FormatError&) {
    return std::nullopt;
  }
}

}  // namespace

TEST(ListText, Utf16leAtItsEdges) {
  const struct {
    const char* what;
    std::u16string units;
    std::string bytes;
  } cases[] = {
      {"empty", u"", ""},
      {"embedded NUL", std::u16string(u"a\0b", 3), raw({0x61, 0, 0, 0, 0x62, 0})},
      {"German", u"äöüß€„“–",
       raw({0xE4, 0, 0xF6, 0, 0xFC, 0, 0xDF, 0, 0xAC, 0x20, 0x1E, 0x20, 0x1C, 0x20, 0x13, 0x20})},
      {"surrogate pair", u"𝄞", raw({0x34, 0xD8, 0x1E, 0xDD})},
      {"unpaired high surrogate", std::u16string(1, char16_t{0xD834}), raw({0x34, 0xD8})},
      {"unpaired low surrogate then A", std::u16string{char16_t{0xDD1E}, u'A'}, raw({0x1E, 0xDD, 0x41, 0})},
  };
  // Every case has an even byte count, so the three options must agree. Surrogates, paired or not,
  // pass through unit for unit without any check.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(utf16leBytes(c.units), c.bytes);
    for (OddByte odd : {OddByte::Refuse, OddByte::Drop, OddByte::LowByte})
      EXPECT_EQ(utf16leUnits(c.bytes, odd), c.units);
    ListWriter w;
    w.text16(c.units);
    // Skips the two-byte short header; each case is short enough to use the short form.
    EXPECT_EQ(w.bytes().substr(2), c.bytes);
    EXPECT_EQ(utf16Value(ListReader(w.bytes()).next()), c.units);
  }
}

TEST(ListText, AnOddLastByteAsEachReaderTakesIt) {
  const struct {
    const char* what;
    std::string bytes;
    Reading expected;
  } cases[] = {
      // The server refuses; the driver drops the byte; the object library keeps it as a unit.
      {"one byte", raw({0x41}), {std::nullopt, u"", u"A"}},
      {"Ä and a lone DF", raw({0xC4, 0x00, 0xDF}), {std::nullopt, u"Ä", u"Äß"}},
      {"euro and a lone 20", raw({0xAC, 0x20, 0x20}), {std::nullopt, u"€", u"€ "}},
  };
  // With the 3 bytes C4 00 DF, Drop keeps the one whole unit, Ä. LowByte adds DF with a zero high
  // byte, which is U+00DF, ß.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(readAs(c.bytes, OddByte::Refuse), c.expected.refuse);
    EXPECT_EQ(readAs(c.bytes, OddByte::Drop), c.expected.drop);
    EXPECT_EQ(readAs(c.bytes, OddByte::LowByte), c.expected.lowByte);
  }
  // utf16Units leaves the odd byte out, as Drop does.
  EXPECT_EQ(utf16Units(raw({0xC4, 0x00, 0xDF})), u"Ä");
  EXPECT_THROW(utf16Value(ListReader(raw({0x03, 0x02, 0x41})).next()), FormatError);
}

TEST(ListText, ReadersStopAtTheirLimitAndKeepTheTextsStorage) {
  const std::string data = raw({0xE4, 0, 0xF6, 0, 0xFC});
  // Five bytes hold two whole units and an odd byte. A limit below that stops early, and a limit
  // of 9 simply yields all three LowByte units.
  EXPECT_EQ(utf16leUnits(data, OddByte::Drop, 1), u"ä");
  EXPECT_EQ(utf16leUnits(data, OddByte::LowByte, 2), u"äö");
  EXPECT_EQ(utf16leUnits(data, OddByte::LowByte, 9), u"äöü");

  // readUtf16le resizes the string it is given, so the 64-unit buffer is kept while its size drops
  // to three.
  std::u16string reused(64, u'x');
  const char16_t* storage = reused.data();
  readUtf16le(data, OddByte::LowByte, reused);
  EXPECT_EQ(reused, u"äöü");
  EXPECT_EQ(reused.data(), storage);
}

TEST(ListText, TheEmptyTextIsOneNulByteWhereNothingIsNull) {
  // nulForEmpty turns only the empty text into one NUL byte, and a text that is already one NUL
  // byte stays as it is, so on the wire both become 03 01 00.
  EXPECT_EQ(nulForEmpty(""), std::string_view("\0", 1));
  EXPECT_EQ(nulForEmpty("Maß"), "Maß");
  EXPECT_EQ(nulForEmpty(std::string_view("\0", 1)), std::string_view("\0", 1));
  EXPECT_EQ(encodeText8(nulForEmpty("")), raw({0x03, 0x01, 0x00}));

  const struct {
    const char* what;
    std::string element;
    bool mark;
  } cases[] = {
      {"one NUL byte", raw({0x03, 0x01, 0x00}), true},
      {"one NUL byte, long form", raw({0x00, 0x02, 0x00, 0x01, 0x00}), true},
      {"zero-length 8-bit: NULL", raw({0x02, 0x01}), false},
      {"zero-length UTF-16: empty binary", raw({0x02, 0x02}), false},
      {"two NUL bytes", raw({0x04, 0x01, 0x00, 0x00}), false},
      {"NUL then A", raw({0x04, 0x01, 0x00, 0x41}), false},
      {"one NUL byte of type 3", raw({0x03, 0x03, 0x00}), false},
      {"undefined", raw({0x01}), false},
  };
  // Only a type 1 element holding exactly one NUL byte is the mark, in either the short or the
  // long form. A zero-length type 1 element is a NULL, not an empty text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(isEmptyTextMark(ListReader(c.element).next()), c.mark);
  }
}

// Words of the German word list by index (cheap to draw), some with the marks a sign's
// text carries: „…“, "–", "€".
rc::Gen<std::string> germanLine() {
  // rc::gen::inRange excludes its upper bound, so a line has 0 to 11 words, each drawn index is
  // valid, and three of eight draws add a mark.
  return rc::gen::exec([] {
    const std::vector<std::string>& words = kesto::test::germanWords();
    std::string line;
    for (int n = *rc::gen::inRange(0, 12); n > 0; --n) {
      std::string word = words[*rc::gen::inRange<std::size_t>(0, words.size())];
      switch (*rc::gen::inRange(0, 8)) {
        case 0:
          word = "„" + word + "“";
          break;
        case 1:
          word = "– " + word;
          break;
        case 2:
          word += " 12,50 €";
          break;
        default:
          break;
      }
      line += line.empty() ? word : " " + word;
    }
    return line;
  });
}

// German texts travel as UTF-16LE and come back unit for unit under every option; with a
// stray last byte each option does what its reader relies on.
RC_GTEST_PROP(ListText, GermanTextsRoundTrip, ()) {
  // The round trip through encodeText16 and back via UTF-8 checks the element path; the bare bytes
  // then go through each option.
  const std::string utf8 = *germanLine();
  const std::u16string units = kesto::text::utf8ToUtf16(utf8);
  const std::string data = utf16leBytes(units);
  RC_ASSERT(data.size() == units.size() * 2);
  RC_ASSERT(kesto::text::utf16ToUtf8(utf16Value(ListReader(encodeText16(units)).next())) == utf8);
  for (OddByte odd : {OddByte::Refuse, OddByte::Drop, OddByte::LowByte})
    RC_ASSERT(utf16leUnits(data, odd) == units);

  // With 0xDF as a stray last byte, Refuse refuses, Drop gives the text back, and LowByte appends
  // U+00DF, ß.
  const std::string stray = data + "\xDF";
  RC_ASSERT(!readAs(stray, OddByte::Refuse));
  RC_ASSERT(utf16leUnits(stray, OddByte::Drop) == units);
  RC_ASSERT(utf16leUnits(stray, OddByte::LowByte) == units + u"ß");
}
