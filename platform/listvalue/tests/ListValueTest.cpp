// One table of byte forms for every writer and reader of the list value: the object
// library, the ODBC driver and the server all link this codec, so a wrong form here is a
// wrong form everywhere.
#include "listvalue/ListValue.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace kesto::listvalue;

namespace {

// Renders bytes as uppercase hex pairs separated by spaces, the form in which the expected
// encodings in the tables are written.
std::string hex(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string bytes(std::initializer_list<int> list) {
  std::string out;
  for (int b : list) out.push_back(static_cast<char>(b));
  return out;
}

std::string withData(std::string header, std::size_t n, char fill) { return header + std::string(n, fill); }

// Reads exactly one element and flags any bytes left after it, so each case also checks that the
// first byte's length covers the whole input.
Element only(const std::string& encoded) {
  ListReader r(encoded);
  Element e = r.next();
  EXPECT_TRUE(r.atEnd()) << hex(encoded);
  return e;
}

}  // namespace

TEST(ListValue, IntegersUseTheFewestBytes) {
  const struct {
    std::int64_t value;
    const char* encoded;
  } cases[] = {
      {0, "02 04"},
      {-1, "03 05 FF"},
      {255, "03 04 FF"},
      {256, "04 04 00 01"},
      {-256, "03 05 00"},
      {-257, "04 05 FF FE"},
      {128, "03 04 80"},
      {-129, "03 05 7F"},
      {0x7FFFFFFF, "06 04 FF FF FF 7F"},
      {65536, "05 04 00 00 01"},
      {0x01000000, "06 04 00 00 00 01"},
      {-2147483648LL, "06 05 00 00 00 80"},
      {std::int64_t{1} << 40, "08 04 00 00 00 00 00 01"},
      {-(std::int64_t{1} << 40), "07 05 00 00 00 00 00"},
      {std::numeric_limits<std::int64_t>::max(), "0A 04 FF FF FF FF FF FF FF 7F"},
      {std::numeric_limits<std::int64_t>::min(), "0A 05 00 00 00 00 00 00 00 80"},
  };
  // The first byte counts the whole element, header included. Type 4 carries the value's bytes
  // little-endian, and type 5 carries a negative value whose missing high bytes are FF. For 256
  // the bytes are 00 01, so the length is 4: 04 04 00 01. For -257, 0x…FEFF, they are FF FE.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string encoded = encodeInteger(c.value);
    EXPECT_EQ(hex(encoded), c.encoded);
    for (WideNumbers rule : {WideNumbers::Refused, WideNumbers::ReadAsNoData})
      EXPECT_EQ(integerValue(only(encoded), rule), c.value);
  }
}

// A short-form length byte reaches at most 255, which is 253 data bytes plus the two header bytes.
// 254 data bytes need the long form: a zero byte, a u16 of the data size plus one (0x00FF), then
// the type, four header bytes in all.
TEST(ListValue, ShortAndLongFormMeetBetween253And254DataBytes) {
  const std::string short253 = encodeText8(std::string(253, 'x'));
  EXPECT_EQ(hex(short253.substr(0, 2)), "FF 01");
  EXPECT_EQ(short253.size(), 255u);
  const std::string long254 = encodeText8(std::string(254, 'y'));
  EXPECT_EQ(hex(long254.substr(0, 4)), "00 FF 00 01");
  EXPECT_EQ(long254.size(), 258u);
  EXPECT_EQ(hex(encodeText8("")), "02 01");
  EXPECT_EQ(hex(encodeText16(u"Ä1")), "06 02 C4 00 31 00");

  const Element s = only(short253);
  EXPECT_FALSE(s.longForm);
  EXPECT_EQ(s.data, std::string(253, 'x'));
  const Element l = only(long254);
  EXPECT_TRUE(l.longForm);
  EXPECT_EQ(l.type, Text8);
  EXPECT_EQ(l.data, std::string(254, 'y'));
  EXPECT_EQ(l.raw.size(), 258u);

  std::uint8_t h[4];
  EXPECT_EQ(writeHeader(h, 300, Text8), 4u);
  EXPECT_EQ(hex({reinterpret_cast<char*>(h), 4}), "00 2D 01 01");
  EXPECT_EQ(writeHeader(h, 253, Text16), 2u);
  EXPECT_EQ(hex({reinterpret_cast<char*>(h), 2}), "FF 02");
  // The long form's u16 tops out at 0xFFFF, so kMaxElementData is 65534 data bytes.
  EXPECT_EQ(writeHeader(h, kMaxElementData, Text16), 4u);
  EXPECT_EQ(hex({reinterpret_cast<char*>(h), 4}), "00 FF FF 02");
}

TEST(ListValue, ReadsEveryFormInARun) {
  // Undefined is the single byte 01, while 02 05 and 02 04 are integers with no data bytes.
  std::string list = bytes({0x01, 0x02, 0x05, 0x02, 0x04, 0x00, 0x2D, 0x01, 0x01});
  list += std::string(300, 'z');  // long form of 300 data bytes: the u16 plus 3
  list += bytes({0x06, 0x04, 0xFF, 0xFF, 0xFF, 0xFF});
  ListReader r(list);
  const Element undefined = r.next();
  EXPECT_TRUE(undefined.undefined);
  EXPECT_EQ(undefined.type, 0);
  EXPECT_EQ(undefined.raw.size(), 1u);
  EXPECT_EQ(integerValue(r.next()), -1);  // no bytes of type 5
  EXPECT_EQ(integerValue(r.next()), 0);   // no bytes of type 4
  const Element text = r.next();
  EXPECT_EQ(text.data.size(), 300u);
  EXPECT_EQ(text.raw.size(), 304u);
  // Type 4 reads its four FF bytes without a sign, so the value is 2^32 - 1 and not -1.
  EXPECT_EQ(integerValue(r.next()), 4294967295);
  EXPECT_FALSE(r.tryNext());
  EXPECT_EQ(countElements(list), 5u);
}

// A long header needs four bytes, so three or two bytes are cut. A u16 of 0 leaves no type byte. A
// u16 of 16 needs 19 bytes where only 5 are given.
TEST(ListValue, MalformedElementsAreRefusedWithTheirReason) {
  const struct {
    std::string bytes;
    Malformed why;
  } cases[] = {
      {"", Malformed::Empty},
      {bytes({0x05, 0x01, 'a', 'b'}), Malformed::PastEnd},
      {bytes({0x00, 0x00, 0x00}), Malformed::LongHeaderCut},  // no 3-byte long form
      {bytes({0x00, 0x05}), Malformed::LongHeaderCut},
      {bytes({0x00, 0x00, 0x00, 0x01}), Malformed::NoTypeByte},
      {bytes({0x00, 0x10, 0x00, 0x01, 'a'}), Malformed::PastEnd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(hex(c.bytes));
    const Peeked p = peek(c.bytes);
    EXPECT_FALSE(p.element);
    EXPECT_EQ(p.why, c.why);
    EXPECT_FALSE(elementSize(c.bytes));
    if (!c.bytes.empty()) {
      EXPECT_THROW(countElements(c.bytes), FormatError);
    }
  }
  EXPECT_THROW(countElements(bytes({0x02, 0x01, 0x04})), FormatError);  // second one cut
  // Type 2 is UTF-16 text, and one data byte is half a unit, which utf16Value refuses.
  EXPECT_THROW(utf16Value(only(bytes({0x03, 0x02, 'a'}))), FormatError);
  // Readers that take whole units leave an odd last byte out, and stop at their limit.
  EXPECT_EQ(utf16Units(bytes({0xC4, 0x00, 0xDF})), u"Ä");
  EXPECT_EQ(utf16Units(bytes({0xAC, 0x20, 0x13, 0x20}), 1), u"€");
}

TEST(ListValue, UnknownTypesFrameButAreNoTextOrNumber) {
  for (int type : {0, 3, 8, 9, 255}) {
    SCOPED_TRACE(type);
    // Each case is a three-byte element with one data byte, so it frames cleanly whatever its
    // type.
    const Element e = only(bytes({0x03, type, 0x41}));
    EXPECT_EQ(e.type, type);
    EXPECT_FALSE(e.isText());
    EXPECT_FALSE(e.isNumber());
    EXPECT_FALSE(integerValue(e));
    EXPECT_FALSE(numberValue(e));
  }
}

// The one rule in which the two kinds of reader differ: numbers beyond 64 bits.
TEST(ListValue, WideNumbersByRule) {
  const struct {
    const char* name;
    std::string bytes;
    std::optional<std::int64_t> refused;  // object protocol
    std::optional<std::int64_t> driver;   // ODBC driver; nullopt = throws
  } cases[] = {
      {"8 bytes of type 4 with the top bit", bytes({0x0A, 0x04, 0, 0, 0, 0, 0, 0, 0, 0x80}), std::nullopt,
       std::numeric_limits<std::int64_t>::min()},
      {"8 bytes of type 5 without it", withData(bytes({0x0A, 0x05}), 8, 0), std::nullopt, 0},
      {"9 bytes", withData(bytes({0x0B, 0x04}), 9, 1), std::nullopt, std::nullopt},
      {"127 bytes", withData(bytes({0x81, 0x05}), 127, 1), std::nullopt, std::nullopt},
      {"128 bytes: no data", withData(bytes({0x82, 0x05}), 128, 1), std::nullopt, -1},
      {"long form: no data", withData(bytes({0x00, 0x02, 0x00, 0x04}), 1, 7), 7, 0},
  };
  // Under ReadAsNoData, data of 128 bytes or more, or data in the long form, reads as if there
  // were none: type 4 gives 0 and type 5 gives -1, while 9 to 127 bytes throw. Refused gives
  // nothing for 8 data bytes whose top bit disagrees with the type's sign, or for anything wider.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Element e = only(c.bytes);
    EXPECT_EQ(integerValue(e, WideNumbers::Refused), c.refused);
    if (c.driver)
      EXPECT_EQ(integerValue(e, WideNumbers::ReadAsNoData), c.driver);
    else
      EXPECT_THROW(integerValue(e, WideNumbers::ReadAsNoData), FormatError);
  }
}

TEST(ListValue, Decimals) {
  const struct {
    std::string bytes;
    std::optional<double> refused;
    std::optional<double> driver;
  } cases[] = {
      {bytes({0x04, 0x06, 0xFE, 0x0F}), 0.15, 0.15},
      {bytes({0x04, 0x07, 0xFF, 0xF1}), -1.5, -1.5},
      {bytes({0x05, 0x06, 0xFE, 0x7B, 0x00}), 1.23, 1.23},
      {bytes({0x05, 0x06, 0x02, 0x7B, 0x00}), 12300.0, 12300.0},
      {bytes({0x04, 0x06, 0xFF, 0x21}), 3.3, 3.3},  // 33 x 10^-1, not 33 x 0.1
      {bytes({0x03, 0x06, 0x00}), 0.0, 0.0},        // no mantissa bytes
      {bytes({0x03, 0x07, 0x02}), -100.0, -100.0},  // no mantissa bytes: -1
      {bytes({0x04, 0x06, 0x80, 0x01}), 1e-128, 1e-128},
      {bytes({0x04, 0x06, 0x7F, 0x01}), 1e127, 1e127},
      {bytes({0x02, 0x06}), std::nullopt, 0.0},  // no exponent byte
      {bytes({0x02, 0x07}), std::nullopt, -1.0},
      {withData(bytes({0x0B, 0x07, 0x00}), 8, 0), std::nullopt, 0.0},  // sign disagrees
  };
  // Type 6 is a positive decimal and type 7 a negative one. The first data byte is a signed power
  // of ten and the rest is the mantissa, read as for integers. So 04 07 FF F1 is exponent -1 with
  // mantissa F1 extended by FF, that is -15, giving -1.5.
  for (const auto& c : cases) {
    SCOPED_TRACE(hex(c.bytes));
    const Element e = only(c.bytes);
    EXPECT_EQ(numberValue(e, WideNumbers::Refused), c.refused);
    EXPECT_EQ(numberValue(e, WideNumbers::ReadAsNoData), c.driver);
  }
  // A mantissa of nine bytes does not fit 64 bits: Refused gives no parts and ReadAsNoData throws.
  const Element nineByteMantissa = only(withData(bytes({0x0C, 0x06, 0x00}), 9, 1));
  EXPECT_FALSE(decimalParts(nineByteMantissa, WideNumbers::Refused));
  EXPECT_THROW(decimalParts(nineByteMantissa, WideNumbers::ReadAsNoData), FormatError);
  EXPECT_EQ(powerOfTen(0), 1.0);
  EXPECT_EQ(powerOfTen(127), 1e127);
  EXPECT_EQ(powerOfTen(-1), 0.1);
  EXPECT_EQ(powerOfTen(-128), 1e-128);
  EXPECT_EQ(powerOfTen(22), 1e22);
}

// The object library's decimal reading, against the nearest double the others take.
TEST(ListValue, TableProductAndNearestDouble) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  const struct {
    std::int64_t mantissa;
    std::int8_t exponent;
    std::optional<double> table;
    double nearest;
  } cases[] = {
      {15, -2, 15 * 1e-2, 0.15},
      {-15, 0, -15.0, -15.0},
      {1, -128, 1e-128, 1e-128},
      {kMin, 0, 922337203685477581.0 * -10.0, -9223372036854775808.0},
      {kMin, -2, 922337203685477581.0 * -0.1, -92233720368547758.08},
      {kMin, 127, std::nullopt, -9223372036854775808e127},
      {1, 127, 1e127, 1e127},
      {33, -1, 33 * 0.1, 3.3},  // the table rounds twice
  };
  // The expected table values are written as the products the table method yields, such as 33 ×
  // 0.1, while nearest is the double closest to mantissa × 10^exponent.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mantissa) + "e" + std::to_string(c.exponent));
    EXPECT_EQ(tableProduct(c.mantissa, c.exponent), c.table);
    EXPECT_EQ(nearestDouble(c.mantissa, c.exponent), c.nearest);
  }
}

TEST(ListValue, WriterIsBoundedAndWritesNothingThatDoesNotFit) {
  // A capacity of 10 is filled exactly by an 8-byte text and its 2-byte header. The 1-byte
  // undefined then no longer fits, and the list is left as it was.
  ListWriter w(10);
  w.text8("12345678");
  EXPECT_THROW(w.undefined(), CapacityError);
  EXPECT_EQ(w.size(), 10u);

  ListWriter big(200000);
  // An element too long for the long form is refused before any byte is written.
  EXPECT_THROW(big.text8(std::string(kMaxElementData + 1, 'a')), CapacityError);
  EXPECT_EQ(big.size(), 0u);
  big.text8(std::string(kMaxElementData, 'a'));
  EXPECT_EQ(big.size(), kMaxElementSize);

  ListWriter nested(100);
  // encoded takes bytes that are already framed and checks them; 05 01 a claims five bytes where
  // only three are given.
  EXPECT_THROW(nested.encoded(bytes({5, 1, 'a'})), FormatError);
  nested.encoded(bytes({0x01, 0x03, 0x01, 'a'}));
  nested.undefined();
  nested.decimal(15, -2);
  nested.decimal(-15, 0);
  nested.decimal(0, 0);
  nested.decimal(-25, 2);
  nested.latin1AsText16("\xC4");
  // Per element: 01 03 01 61 from encoded (an undefined and the text a), then 01, then 0.15 as 04
  // 06 FE 0F, -15 as 04 07 00 F1, zero with no mantissa bytes as 03 06 00, -25e2 as 04 07 02 E7,
  // and the Latin-1 Ä as one UTF-16 unit, 04 02 C4 00.
  EXPECT_EQ(hex(nested.bytes()), "01 03 01 61 01 04 06 FE 0F 04 07 00 F1 03 06 00 04 07 02 E7 04 02 C4 00");
}
