// Cells as the driver's converters read them, and parameter elements as SQLite values.
#include "Values.h"

#include "Replies.h"

#include <listvalue/Text.h>
#include <odbclink/Protocol.h>
#include <text/CodePage.h>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

namespace kesto::server::odbc {
namespace {

using model::Value;

std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s.push_back(static_cast<char>(b));
  return s;
}

std::string encode(const Value& v, TypeInfo type, bool unicode = true) {
  listvalue::ListWriter out(1 << 20);
  const LongValueSink sink = [](const Cell&, int) { return std::string("S7"); };
  writeCell(out, cellOf(v), type, Encoding{unicode}, sink);
  return out.take();
}

TEST(Values, CellsTakeTheFormOfTheirColumnType) {
  const TypeInfo integer{sqltype::Integer, 10, 0}, money{sqltype::Numeric, 10, 2},
      dbl{sqltype::Double, 15, 0}, text{sqltype::VarChar, 40, 0}, date{sqltype::Date, 10, 0},
      bin{sqltype::VarBinary, 16, 0}, longText{sqltype::LongVarChar, 2147483647, 0};
  const struct {
    Value value;
    TypeInfo type;
    std::string expected;
  } cases[] = {
      {Value::null(), integer, bytes({0x02, 0x01})},
      {Value::integer(-1), integer, bytes({0x03, 0x05, 0xFF})},
      {Value::real(42.0), integer, bytes({0x03, 0x04, 0x2A})},
      {Value::real(-0.01), money, bytes({0x04, 0x07, 0xFE, 0xFF})},
      {Value::integer(3), money, bytes({0x03, 0x04, 0x03})},
      // SQLite enforces no scale: a value is given with every place it has, never rounded.
      {Value::real(1.2345), money, bytes({0x05, 0x06, 0xFC, 0x39, 0x30})},
      {Value::real(1.005), money, bytes({0x05, 0x06, 0xFD, 0xED, 0x03})},
      {Value::integer(INT64_MAX), money, bytes({0x0A, 0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
      {Value::real(1e10), dbl, bytes({0x04, 0x06, 0x0A, 0x01})},
      {Value::real(1e-300), dbl, listvalue::encodeText8("1e-300")},
      {Value::text("12x"), integer, listvalue::encodeText16(u"12x")},
      {Value::text(""), text, bytes({0x03, 0x01, 0x00})},
      {Value::text("2024-03-15"), date, listvalue::encodeText8("2024-03-15")},
      // The empty binary value is an empty UTF-16 element: one NUL byte is the byte 00.
      {Value::blob(""), bin, bytes({0x02, 0x02})},
      {Value::blob(std::string(1, '\0')), bin, bytes({0x03, 0x01, 0x00})},
      {Value::null(), longText, bytes({0x02, 0x01})},
  };
  for (const auto& c : cases)
    EXPECT_EQ(encode(c.value, c.type), c.expected) << c.value.toText() << " " << c.type.sqlType;
  EXPECT_EQ(encode(Value::text("Straße €„–"), text, false), listvalue::encodeText8("Stra\xDF"
                                                                                   "e \x80\x84\x96"))
      << "Windows-1252";
  // What Windows-1252 lacks is refused, never a '?'.
  try {
    encode(Value::text("Łódź"), text, false);
    ADD_FAILURE() << "Łódź went as 8-bit text";
  } catch (const RequestError& e) {
    EXPECT_EQ(e.code, kCharacterValue);
  }
  // The message quotes the start of the text, cut between characters.
  try {
    ansiFromUtf8("a" + std::string(30, 'x') + "ŁŁŁŁŁŁŁŁŁŁ");
    ADD_FAILURE() << "Ł went as 8-bit text";
  } catch (const RequestError& e) {
    EXPECT_TRUE(text::isValidUtf8(e.what())) << e.what();
    EXPECT_NE(std::string(e.what()).find("ŁŁŁŁ\""), std::string::npos) << e.what();
  }
  EXPECT_EQ(ansiFromUtf8("€„“”‚‘’–—…‰•™ŠšŽžŒœŸƒˆ˜†‡‹›"),
            "\x80\x84\x93\x94\x82\x91\x92\x96\x97\x85\x89\x95\x99\x8A\x9A\x8E\x9E\x8C\x9C\x9F\x83\x88\x98\x86"
            "\x87\x8B\x9B");
  EXPECT_EQ(utf8FromAnsi("\x80\xE4"), "€ä");
}

// A date or timestamp parameter in the form of the date column it fills or is compared with,
// whichever SQL type the client bound it as; a time of day a DATE column would lose is refused.
TEST(Values, DatesTakeTheFormOfTheirColumn) {
  const TypeInfo date{sqltype::Date, 10, 0}, time{sqltype::Time, 8, 0}, timestamp{sqltype::Timestamp, 29, 9},
      text{sqltype::VarChar, 20, 0};
  const struct {
    const char* value;
    TypeInfo column;
    bool compared;
    const char* stored;  // nullptr: refused
  } cases[] = {
      {"2024-02-29", timestamp, false, "2024-02-29 00:00:00"},
      {"2024-02-29", timestamp, true, "2024-02-29 00:00:00"},
      {"2024-02-29 13:45:00", timestamp, false, "2024-02-29 13:45:00"},
      {"2024-02-29 00:00:00", date, false, "2024-02-29"},
      {"2024-02-29 00:00:00.000", date, true, "2024-02-29"},
      {"2024-02-29 13:45:00", date, false, nullptr},
      {"2024-02-29 00:00:00.5", date, false, nullptr},
      {"2024-02-29 13:45:00", date, true, "2024-02-29 13:45:00"},
      {"2024-02-29", date, false, "2024-02-29"},
      // Only the forms the driver writes: other text is the client's own.
      {"2024-02-29T13:45:00", date, false, "2024-02-29T13:45:00"},
      {"29.02.2024", timestamp, false, "29.02.2024"},
      {"2024-02-29 13:45:01", time, false, "13:45:01"},
      {"2024-02-29 13:45:01.000", time, true, "13:45:01"},
      {"2024-02-29 13:45:01.5", time, false, nullptr},
      {"2024-02-29 13:45:01.5", time, true, "2024-02-29 13:45:01.5"},
      {"13:45:01", time, false, "13:45:01"},
      {"2024-02-29 13:45:00", text, false, "2024-02-29 13:45:00"},
      {"2024-02-29", text, false, "2024-02-29"},
  };
  for (const auto& c : cases) {
    Value v = Value::text(c.value);
    try {
      fitDateTime(v, c.column, c.compared, "Parameter 1 (column d)");
      EXPECT_EQ(v, Value::text(c.stored ? c.stored : "(refused)")) << c.value;
    } catch (const RequestError& e) {
      EXPECT_EQ(c.stored, nullptr) << c.value << ": " << e.what();
      EXPECT_EQ(e.code, 22008);
      EXPECT_NE(std::string(e.what()).find("Parameter 1 (column d): the value '"), std::string::npos)
          << e.what();
    }
  }
  // A time for a TIMESTAMP column is on the current date, as ODBC has it.
  Value at = Value::text("13:45:01");
  fitDateTime(at, timestamp, false, "Parameter 1");
  ASSERT_EQ(at.bytes().size(), 19u) << at.bytes();
  EXPECT_EQ(at.bytes().substr(10), " 13:45:01");
  Value number = Value::integer(20240229);
  fitDateTime(number, date, false, "Parameter 1");
  EXPECT_EQ(number, Value::integer(20240229));
}

// A double travels as the decimal with the fewest digits that reads back as the same double:
// prices of two places, eighths, decimals typed with up to 17 digits, and any bit pattern.
TEST(Values, DoublesTravelAsTheirShortestDecimal) {
  std::mt19937_64 random(20240315);
  std::vector<double> doubles = {0.0,
                                 -0.0,
                                 1.0,
                                 1000.0,
                                 0.1,
                                 0.3,
                                 1.0 / 3,
                                 2.5e-8,
                                 123456789012345.0,
                                 1234567890123456.0,
                                 9007199254740993.0,
                                 1e22,
                                 1e-22,
                                 5e-324};
  for (int i = 0; i < 20000; ++i) {
    const auto n = static_cast<std::int64_t>(random() % 2000000000) - 1000000000;
    doubles.push_back(static_cast<double>(n) / 8.0);
    doubles.push_back(static_cast<double>(n) / 100.0);
    const std::string typed = std::to_string(n) + "e" + std::to_string(static_cast<int>(random() % 40) - 25);
    doubles.push_back(std::strtod(typed.c_str(), nullptr));
    double bits = 0;
    const std::uint64_t pattern = random();
    std::memcpy(&bits, &pattern, sizeof bits);
    if (std::isfinite(bits)) doubles.push_back(bits);
  }
  for (const double v : doubles) {
    const std::string element = encode(Value::real(v), TypeInfo{sqltype::Double, 15, 0});
    listvalue::ListReader reader(element);
    const auto parts = listvalue::decimalParts(reader.next());
    // Beyond the element's exponent range the double goes as text.
    if (!parts) continue;
    EXPECT_EQ(listvalue::nearestDouble(parts->mantissa, parts->exponent), v) << v;
    char shortest[64];
    const auto r = std::to_chars(shortest, shortest + sizeof shortest, v, std::chars_format::scientific);
    const std::string_view digits(shortest, static_cast<std::size_t>(r.ptr - shortest));
    const auto significant =
        std::count_if(digits.begin(), digits.begin() + static_cast<std::ptrdiff_t>(digits.find('e')),
                      [](char c) { return c >= '0' && c <= '9'; });
    const std::string mantissa = std::to_string(parts->mantissa < 0 ? -parts->mantissa : parts->mantissa);
    EXPECT_EQ(static_cast<std::ptrdiff_t>(mantissa.size()), v == 0 ? 1 : significant) << v;
    EXPECT_TRUE(parts->mantissa == 0 || parts->mantissa % 10 != 0) << v;
  }
}

TEST(Values, ValuesTooLongForAnElementGoByReference) {
  // 32,767 characters fit one UTF-16 element; one more goes by reference, read like a long value.
  listvalue::ListWriter out(1 << 20);
  writeCell(out, cellOf(Value::text(std::string(32767, 'x'))), {sqltype::VarChar, 255, 0}, Encoding{true},
            [](const Cell&, int) { return std::string("S7"); });
  EXPECT_EQ(out.size(), 4u + 65534u);
  EXPECT_EQ(out.bytes()[3], 0x02) << "inline UTF-16";
  for (const Value& v : {Value::text(std::string(32768, 'x')), Value::blob(std::string(70000, 'b'))})
    EXPECT_EQ(encode(v, {v.kind() == Value::Kind::Blob ? sqltype::VarBinary : sqltype::VarChar, 255, 0}),
              bytes({0x04, kesto::odbc::protocol::kLongValueElement, 'S', '7'}));
}

// A long column's value that fits one element goes in the row, as its stream gives it whole;
// a longer one by reference.
TEST(Values, LongValuesThatFitOneElementGoInTheRow) {
  const TypeInfo longText{sqltype::LongVarChar, 2147483647, 0},
      longBytes{sqltype::LongVarBinary, 2147483647, 0};
  const auto inlined = [](std::string_view data) {
    listvalue::ListWriter out(1 << 20);
    out.element(kesto::odbc::protocol::kInlineLongElement, std::string(data));
    return out.take();
  };
  const std::string reference = listvalue::encodeText8("S7");  // a Windows-1252 client's
  const struct {
    Value value;
    TypeInfo type;
    std::string expected;
  } cases[] = {
      {Value::text("Größe"), longText, inlined(listvalue::utf16leBytes(u"Größe"))},
      {Value::text("東京"), longText, inlined(listvalue::utf16leBytes(u"東京"))},
      {Value::text(""), longText, inlined("")},
      {Value::text(std::string(32767, 'x')), longText,
       inlined(listvalue::utf16leBytes(std::u16string(32767, u'x')))},
      {Value::text(std::string(32768, 'x')), longText, reference},
      {Value::blob(std::string("\x00\xFF", 2)), longBytes, inlined(std::string("\x00\xFF", 2))},
      {Value::blob(std::string(65534, 'b')), longBytes, inlined(std::string(65534, 'b'))},
      {Value::blob(std::string(65535, 'b')), longBytes, reference},
  };
  for (const auto& c : cases)
    EXPECT_EQ(encode(c.value, c.type, false), c.expected) << c.value.toText().substr(0, 10);
}

TEST(Values, ParameterElementsBecomeSqliteValues) {
  auto decode = [](const std::string& element, int sqlType) {
    listvalue::ListReader r(element);
    return parameterValue(r.next(), sqlType);
  };
  EXPECT_EQ(decode(bytes({0x01}), sqltype::Integer), Value::null()) << "absent";
  EXPECT_EQ(decode(bytes({0x02, 0x01}), sqltype::VarChar), Value::null());
  EXPECT_EQ(decode(bytes({0x03, 0x01, 0x00}), sqltype::VarChar), Value::text(""));
  // For binary parameters one NUL byte is the byte 00; the empty value is an empty UTF-16 element.
  EXPECT_EQ(decode(bytes({0x03, 0x01, 0x00}), sqltype::VarBinary), Value::blob(std::string(1, '\0')));
  EXPECT_EQ(decode(bytes({0x02, 0x02}), sqltype::VarBinary), Value::blob(""));
  EXPECT_EQ(decode(bytes({0x02, 0x02}), sqltype::VarChar), Value::blob(""));
  // Decimals read as their decimal text: 33 x 10^-1 is the double nearest 3.3.
  EXPECT_EQ(decode(bytes({0x04, 0x06, 0xFF, 0x21}), sqltype::Double), Value::real(3.3));
  EXPECT_EQ(decode(listvalue::encodeText8("Gr\xFC\xDF"
                                          "e"),
                   sqltype::VarChar),
            Value::text("Grüße"));
  EXPECT_EQ(decode(listvalue::encodeText8(std::string("\x00\xFF", 2)), sqltype::VarBinary),
            Value::blob(std::string("\x00\xFF", 2)));
  // A bytes element is bytes whatever the parameter is compared with.
  for (int sqlType : {sqltype::VarChar, sqltype::Integer, sqltype::VarBinary})
    EXPECT_EQ(decode(bytes({0x05, 0x03, 0x00, 0xFF, 0xC3}), sqlType),
              Value::blob(std::string("\x00\xFF\xC3", 3)));
  EXPECT_EQ(decode(listvalue::encodeInteger(-129), sqltype::Integer), Value::integer(-129));
  // A double no decimal element holds comes as its eight bytes.
  for (double v : {1e300, -5e-324, 1.7976931348623157e308}) {
    std::string data(sizeof v, '\0');
    std::memcpy(data.data(), &v, sizeof v);
    listvalue::ListWriter w;
    w.element(8, data);
    EXPECT_EQ(decode(w.bytes(), sqltype::VarChar), Value::real(v)) << v;
  }
  EXPECT_EQ(decode(bytes({0x05, 0x06, 0xFE, 0xE2, 0x04}), sqltype::Numeric), Value::real(12.5));
  EXPECT_THROW(decode(bytes({0x03, 0x09, 0x00}), sqltype::Integer), listvalue::FormatError);
}

}  // namespace
}  // namespace kesto::server::odbc
