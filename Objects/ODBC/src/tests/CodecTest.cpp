// Framing and value codec: golden bytes of the request writer, the parameter encoder and the
// reply decoders.
#include "CodecHelpers.h"
#include "ParameterEncoder.h"
#include "ReplyReader.h"
#include "RequestWriter.h"
#include "ValueConverter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kesto::odbc {
namespace {

using namespace codec;

// The writer is begun with sequence 7, statement 0 and the code "DC" and given no body, so all it
// sends is the header; the transport only records the span it is handed.
TEST(Framing, RequestWithoutBodyIsTheHeaderAlone) {
  struct NullTransport : Transport {
    Bytes sent;
    int connect(Timeout) override { return 0; }
    void close() override {}
    int receive(Bytes&, std::size_t, Timeout) override { return 0; }
    // Only the last span handed to send is kept, so the check below sees the single call the
    // writer makes.
    int send(std::span<const std::uint8_t> b, Timeout, std::span<const std::uint8_t>) override {
      sent.assign(b.begin(), b.end());
      return 0;
    }
    bool deliversWholeMessages() const override { return false; }
  } t;
  RequestWriter w;
  w.begin(7, "DC", 0);
  ASSERT_EQ(w.send(t, Timeout::none()), 0);
  // Same layout that reply() builds: body length 0, sequence 7 and statement 0 as little-endian
  // 32-bit words, then the two code characters D and C in the two code bytes.
  EXPECT_EQ(t.sent, (Bytes{0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0x44, 0x43}));
}

// Scripted replies, each a whole message (header + body).
struct ScriptedTransport : Transport {
  std::vector<Bytes> replies;
  // whole picks the mode: true hands one full message per receive call, false serves exactly the
  // requested byte count from pending.
  bool whole = false;
  Bytes pending;
  int connect(Timeout) override { return 0; }
  void close() override {}
  // In whole mode the buffer becomes the next reply whatever size is asked. In stream mode the
  // header read and the body read of one reply come from the same pending bytes, and pending is
  // refilled only once it has been used up.
  int receive(Bytes& buffer, std::size_t size, Timeout) override {
    if (whole) {
      buffer = replies.front();
      replies.erase(replies.begin());
      return 0;
    }
    if (pending.empty() && !replies.empty()) {
      pending = replies.front();
      replies.erase(replies.begin());
    }
    // Fewer bytes left than asked returns the nonzero 10054 and consumes nothing, so a reader that
    // tries to read past what a reply holds gets an error rather than bytes of the next reply.
    if (pending.size() < size) return 10054;
    buffer.assign(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(size));
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(size));
    return 0;
  }
  int send(std::span<const std::uint8_t>, Timeout, std::span<const std::uint8_t>) override { return 0; }
  bool deliversWholeMessages() const override { return whole; }
};

// Builds a whole message: length, sequence and statement as little-endian 32-bit words, a 16-bit
// code, then the body. announced replaces only the length field, so a header can claim more than
// the body holds; the default ~0u means the real size.
Bytes reply(std::uint32_t seq, std::uint32_t stmt, std::uint16_t code, Bytes body,
            std::uint32_t announced = ~0u) {
  const std::uint32_t len = announced == ~0u ? static_cast<std::uint32_t>(body.size()) : announced;
  Bytes m;
  for (std::uint32_t v : {len, seq, stmt})
    for (int i = 0; i < 4; ++i) m.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  m.push_back(static_cast<std::uint8_t>(code));
  m.push_back(static_cast<std::uint8_t>(code >> 8));
  m.insert(m.end(), body.begin(), body.end());
  return m;
}

// Both delivery modes must give the same results. Each call expects sequence 3 and statement 1,
// and every refused reply is still consumed, so the four replies are checked strictly in order.
TEST(Framing, ReceiveChecksStatementAndSequence) {
  for (bool whole : {false, true}) {
    ScriptedTransport t;
    t.whole = whole;
    // The last reply announces 300 x 1024 x 1024 = 314572800 body bytes but carries none. In
    // stream mode a body read would get 10054, so the result 413 shows the size is checked before
    // any body is read.
    t.replies = {reply(3, 1, 100, {}), reply(2, 1, 0, {}), reply(3, 2, 0, {}),
                 reply(3, 1, 0, {}, 300u * 1024 * 1024)};
    ReplyReader r;
    // A nonzero code with an empty body is returned as the result, and the reader then stands on
    // no element.
    EXPECT_EQ(r.receive(t, 3, Timeout::none(), 1), 100) << "end of data, empty body";
    EXPECT_FALSE(r.atElement());
    EXPECT_EQ(r.receive(t, 3, Timeout::none(), 1), 452) << "sequence one less";
    EXPECT_EQ(r.receive(t, 3, Timeout::none(), 1), 452) << "other statement";
    EXPECT_EQ(r.receive(t, 3, Timeout::none(), 1), 413) << "announced body beyond the limit";
  }
}

// Batches of rows differ by a few bytes: each is read into the memory of the one before.
TEST(Framing, ALongerReplyReadsIntoTheMemoryOfTheOneBefore) {
  ScriptedTransport t;
  const Bytes first(100000, 0x01), second(100100, 0x01), third(90000, 0x01);
  t.replies = {reply(1, 1, 0, first), reply(2, 1, 0, second), reply(3, 1, 0, third)};
  ReplyReader r;
  ASSERT_EQ(r.receive(t, 1, Timeout::none(), 1), 0);
  // The address of the first body; any new allocation for a later reply makes the pointer
  // comparison below fail.
  const std::uint8_t* memory = r.body().data();
  for (const std::uint32_t sequence : {2u, 3u}) {
    ASSERT_EQ(r.receive(t, sequence, Timeout::none(), 1), 0);
    EXPECT_EQ(r.body().size(), sequence == 2 ? second.size() : third.size());
    EXPECT_EQ(r.body().data(), memory) << "new memory for reply " << sequence;
  }
}

struct IntegerCase {
  std::int32_t value;
  Bytes bytes;
};

// Integers are written in as few little-endian bytes as they need, with the size byte counting the
// two header bytes. 0 has no payload. 255 needs one byte and 256 needs two, 00 01. Negatives use
// type 05 with leading FF bytes dropped: -129 is FF7F and becomes 7F, and -256 is FF00 and becomes
// 00.
TEST(ParameterEncoder, IntegersTakeTheFewestBytes) {
  const IntegerCase cases[] = {
      {0, {0x02, 0x04}},        {255, {0x03, 0x04, 0xFF}},  {256, {0x04, 0x04, 0x00, 0x01}},
      {-1, {0x03, 0x05, 0xFF}}, {-129, {0x03, 0x05, 0x7F}}, {-256, {0x03, 0x05, 0x00}}};
  for (const auto& c : cases) {
    RequestWriter w = fresh();
    // The third field is the column size, as the cut test below shows; 0 means no maximum. The
    // last argument of writeParameterValue is the byte length or indicator.
    ValueBinding b{SQL_C_LONG, SQL_INTEGER, 0, 0};
    ASSERT_EQ(writeParameterValue(w, &c.value, b, 4), 0);
    EXPECT_EQ(bodyOf(w), c.bytes) << c.value;
  }
  RequestWriter w = fresh();
  // 2^31 from an unsigned C type keeps type 04 with four bytes 00 00 00 80, so it is not read as
  // INT32_MIN.
  const SQLUINTEGER big = 2147483648u;
  ASSERT_EQ(writeParameterValue(w, &big, {SQL_C_ULONG, SQL_INTEGER, 0, 0}, 4), 0);
  EXPECT_EQ(bodyOf(w), (Bytes{0x06, 0x04, 0x00, 0x00, 0x00, 0x80}));
}

// writeInteger64 uses the same shortest form. -(2^40) is FFFFFF0000000000, which leaves five zero
// bytes under type 05. INT64_MIN keeps all eight bytes because its top byte is 80, not FF.
TEST(RequestWriter, NumberLiteralsAsIntegersAndDecimals) {
  const struct {
    bool decimal;
    std::int64_t mantissa;
    std::int8_t exponent;
    Bytes bytes;
  } cases[] = {
      {false, 0, 0, {0x02, 0x04}},
      {false, std::int64_t{1} << 40, 0, {0x08, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}},
      {false, -(std::int64_t{1} << 40), 0, {0x07, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {false, INT64_MIN, 0, {0x0A, 0x05, 0, 0, 0, 0, 0, 0, 0, 0x80}},
      {true, 5, -1, {0x04, 0x06, 0xFF, 0x05}},
      {true, -25, 2, {0x04, 0x07, 0x02, 0xE7}},
      {true, 0, 0, {0x03, 0x06, 0x00}},
  };
  // A decimal is written as type 06 (positive) or 07 (negative), then a signed exponent byte, then
  // the mantissa in the shortest form. 5e-1 gives FF 05. -25e2 gives 02 E7, where E7 is the low
  // byte of -25. Zero gives the exponent byte alone.
  for (const auto& c : cases) {
    RequestWriter w = fresh();
    if (c.decimal)
      w.writeDecimal(c.mantissa, c.exponent);
    else
      w.writeInteger64(c.mantissa);
    EXPECT_EQ(bodyOf(w), c.bytes) << c.mantissa << "e" << int(c.exponent);
  }
}

TEST(ParameterEncoder, NullEmptyAndLongStrings) {
  RequestWriter w = fresh();
  // An SQL_NULL_DATA indicator writes the null element 02 01 and ignores the buffer contents "x".
  ASSERT_EQ(writeParameterValue(w, "x", {SQL_C_CHAR, SQL_VARCHAR, 10, 0}, SQL_NULL_DATA), 0);
  EXPECT_EQ(bodyOf(w), (Bytes{0x02, 0x01}));

  for (bool unicode : {false, true}) {
    RequestWriter e = fresh();
    e.unicode = unicode;
    // An empty SQL_NTS string gives a three-byte element in both narrow and unicode writers.
    ASSERT_EQ(writeParameterValue(e, "", {SQL_C_CHAR, SQL_VARCHAR, 10, 0}, SQL_NTS), 0);
    EXPECT_EQ(bodyOf(e), (Bytes{0x03, 0x01, 0x00}));
  }
  // The empty binary value is an empty UTF-16 element: 03 01 00 is the byte 00.
  for (SQLSMALLINT sqlType : {SQL_BINARY, SQL_VARBINARY, SQL_LONGVARBINARY}) {
    RequestWriter b = fresh();
    ASSERT_EQ(writeParameterValue(b, "", {SQL_C_BINARY, sqlType, 10, 0}, 0), 0);
    EXPECT_EQ(bodyOf(b), (Bytes{0x02, 0x02})) << sqlType;
  }
  // Bytes travel as bytes: an 8-bit text element would be read as text.
  const std::uint8_t raw[] = {0x00, 0xFF, 0x80};
  // The third field 0 leaves the length unbounded, so all three bytes are written, including 00
  // and FF.
  for (SQLSMALLINT sqlType : {SQL_BINARY, SQL_VARBINARY, SQL_LONGVARBINARY}) {
    RequestWriter b = fresh();
    ASSERT_EQ(writeParameterValue(b, raw, {SQL_C_BINARY, sqlType, 0, 0}, 3), 0);
    EXPECT_EQ(bodyOf(b), (Bytes{0x05, 0x03, 0x00, 0xFF, 0x80})) << sqlType;
  }
  // At 300 characters the size no longer fits the one-byte size field. The first four bytes are
  // the long header, so the body is those four bytes plus the 300 characters, 304 in all.
  const std::string long300(300, 'a');
  RequestWriter l = fresh();
  ASSERT_EQ(writeParameterValue(l, long300.data(), {SQL_C_CHAR, SQL_VARCHAR, 0, 0}, 300), 0);
  const Bytes body = bodyOf(l);
  EXPECT_EQ(Bytes(body.begin(), body.begin() + 4), (Bytes{0x00, 0x2D, 0x01, 0x01}));
  EXPECT_EQ(body.size(), 304u);
}

// pyodbc sends Decimal as SQL_NUMERIC_STRUCT: a 128-bit value and the struct's own scale.
TEST(ParameterEncoder, NumericStructsAsDecimalTexts) {
  const struct {
    unsigned __int128 value;
    SQLSCHAR scale;
    SQLCHAR sign;
    const char* text;
  } cases[] = {
      {15, 1, 1, "1.5"},
      {12125, 3, 0, "-12.125"},
      {0, 3, 1, "0.000"},
      {5, 3, 1, "0.005"},
      {7, -2, 1, "700"},
      {42, 0, 1, "42"},
      {static_cast<unsigned __int128>(1) << 100, 0, 1, "1267650600228229401496703205376"},
  };
  for (const auto& c : cases) {
    SQL_NUMERIC_STRUCT n{};
    n.precision = 38;
    n.scale = c.scale;
    n.sign = c.sign;
    // Byte i of val takes bits 8i to 8i+7 of the 128-bit value, which is how SQL_NUMERIC_STRUCT
    // stores its magnitude.
    for (int i = 0; i < SQL_MAX_NUMERIC_LEN; ++i) n.val[i] = static_cast<SQLCHAR>(c.value >> (8 * i));
    EXPECT_EQ(numericStructText(n), c.text);
  }
  // As a parameter it is the number the text gives.
  SQL_NUMERIC_STRUCT n{};
  n.scale = 1;
  n.sign = 1;
  n.val[0] = 15;
  RequestWriter w = fresh();
  RequestWriter t = fresh();
  ASSERT_EQ(writeParameterValue(w, &n, {SQL_C_NUMERIC, SQL_NUMERIC, 10, 0}, 0), 0);
  ASSERT_EQ(writeParameterValue(t, "1.5", {SQL_C_CHAR, SQL_NUMERIC, 10, 0}, SQL_NTS), 0);
  EXPECT_EQ(bodyOf(w), bodyOf(t));
}

// UTF-16 values, their units at any address, travel as the connection's text.
TEST(ParameterEncoder, WideValuesAsText) {
  // The leading spare byte puts the UTF-16 units at an odd address. The encoder must still give
  // the same body as writeWide on the aligned literal, in both narrow and unicode writers.
  const char16_t text[] = u"Säge";
  unsigned char packed[1 + sizeof text];
  std::memcpy(packed + 1, text, sizeof text);  // odd address, as in rows packed by pyodbc
  for (bool unicode : {false, true}) {
    RequestWriter w = fresh();
    RequestWriter a = fresh();
    w.unicode = a.unicode = unicode;
    ASSERT_EQ(writeParameterValue(w, packed + 1, {SQL_C_WCHAR, SQL_VARCHAR, 0, 0}, SQL_NTS), 0);
    ASSERT_EQ(writeWide(a, u"Säge"), 0);
    EXPECT_EQ(bodyOf(w), bodyOf(a)) << unicode;
  }
  RequestWriter cut = fresh();
  // 8 bytes are four UTF-16 units, two more than the column size of 2, so the value is cut and the
  // result is 1004.
  EXPECT_EQ(writeParameterValue(cut, text, {SQL_C_WCHAR, SQL_VARCHAR, 2, 0}, 8), 1004);
}

TEST(ParameterEncoder, CharacterValuesAreCutToTheColumnSize) {
  // A cut value is still written, as its first three characters, and the call returns 1004.
  RequestWriter w = fresh();
  EXPECT_EQ(writeParameterValue(w, "abcdef", {SQL_C_CHAR, SQL_VARCHAR, 3, 0}, SQL_NTS), 1004);
  EXPECT_EQ(bodyOf(w), (Bytes{0x05, 0x01, 'a', 'b', 'c'}));
  // A column size of 0 means no maximum, never an empty value.
  RequestWriter z = fresh();
  EXPECT_EQ(writeParameterValue(z, "abc", {SQL_C_CHAR, SQL_VARCHAR, 0, 0}, SQL_NTS), 0);
  EXPECT_EQ(bodyOf(z), (Bytes{0x05, 0x01, 'a', 'b', 'c'}));
}

struct TextCase {
  const char* text;
  int sqlType;
  int result;
  Bytes bytes;
};

// Builds a short-form 8-bit text element whose size byte is the text length plus the two header
// bytes, so it fits only texts of up to 253 bytes.
Bytes textElement(std::string_view s) {
  Bytes b(s.size() + 2);
  b[0] = static_cast<std::uint8_t>(s.size() + 2);
  b[1] = 1;
  std::copy(s.begin(), s.end(), b.begin() + 2);
  return b;
}

// Numbers travel as numbers (integer or mantissa x 10^exponent), so that the server compares,
// sums and stores them as numbers; a text no number element holds travels as text.
TEST(ParameterEncoder, NumericAndDateTexts) {
  // " +007.500 " loses its blanks, its plus sign and its trailing zeros: the decimal is 75 x
  // 10^-1, with 0x4B being 75, while an INTEGER column gets 7. "-0.0" becomes integer 0 with no
  // sign. A text beyond BIGINT's range travels as text, and INT64_MAX still fits eight bytes.
  const TextCase cases[] = {
      {" +007.500 ", SQL_DECIMAL, 0, {0x04, 0x06, 0xFF, 0x4B}},
      {" +007.500 ", SQL_INTEGER, 0, {0x03, 0x04, 0x07}},
      {"-0.0", SQL_DECIMAL, 0, {0x02, 0x04}},
      {"-12345678901234567890.5",
       SQL_NUMERIC,
       0,
       {0x0A, 0x07, 0x03, 0x79, 0xB4, 0x94, 0xA2, 0xAB, 0x23, 0xD4}},
      {"-12345678901234567890", SQL_BIGINT, 0, textElement("-12345678901234567890")},
      {"9223372036854775807", SQL_BIGINT, 0, {0x0A, 0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"1e10", SQL_INTEGER, 22003, {}},
      {"1e-1", SQL_BIT, 0, {0x02, 0x04}},
      {"1e3", SQL_INTEGER, 0, {0x04, 0x04, 0xE8, 0x03}},
      {"12x", SQL_DECIMAL, 0, textElement("12x")},
      {"x12", SQL_DECIMAL, 22005, {}},
      {"0aFF", SQL_BINARY, 0, {0x04, 0x03, 0x0A, 0xFF}},
      {"0aF", SQL_BINARY, 22005, {}},
      {"0aZZ", SQL_BINARY, 22005, {}},
      {"{d '2003-12-31'}", SQL_DATE, 0, textElement("2003-12-31")},
      // A DATE column refuses a time of day (22008) rather than dropping it; one compared
      // with it compares it whole.
      {"2003-12-31 10:00:00", SQL_DATE, 0, textElement("2003-12-31 10:00:00")},
      {"2003-12-31 00:00:00.000", SQL_DATE, 0, textElement("2003-12-31")},
      {"2003-02-29", SQL_DATE, 22008, {}},
      {"10:11:12", SQL_TIME, 0, textElement("10:11:12")},
      {"2003-12-31 10:11:12.5", SQL_TIMESTAMP, 0, textElement("2003-12-31 10:11:12.5")},
      {"2003-12-31 10:11:12.123456789", SQL_TIMESTAMP, 0, textElement("2003-12-31 10:11:12.123456789")},
      {"24:00:00", SQL_TIME, 22008, {}},
  };
  for (const auto& c : cases) {
    RequestWriter w = fresh();
    ValueBinding b{SQL_C_CHAR, static_cast<SQLSMALLINT>(c.sqlType), 0, 0};
    EXPECT_EQ(writeParameterValue(w, c.text, b, SQL_NTS), c.result) << c.text;
    // A failed conversion writes nothing; a result of 0 or 1004 leaves the expected element.
    EXPECT_EQ(bodyOf(w), c.result == 0 || c.result == 1004 ? c.bytes : Bytes{}) << c.text;
  }
}

// 1.5 is 15 x 10^-1 for DECIMAL and 1 for INTEGER. -0.25 is -25 x 10^-2, with exponent FE. 1e20 is
// 1 x 10^20, with exponent 14 being 20. 0.001 is 1 x 10^-3.
TEST(ParameterEncoder, NumbersFromDoubles) {
  const struct {
    double value;
    int sqlType;
    Bytes bytes;
  } cases[] = {{1.5, SQL_DECIMAL, {0x04, 0x06, 0xFF, 0x0F}},
               {1.5, SQL_INTEGER, {0x03, 0x04, 0x01}},
               {-0.25, SQL_DOUBLE, {0x04, 0x07, 0xFE, 0xE7}},
               {1e20, SQL_DOUBLE, {0x04, 0x06, 0x14, 0x01}},
               {0.001, SQL_DOUBLE, {0x04, 0x06, 0xFD, 0x01}}};
  for (const auto& c : cases) {
    RequestWriter w = fresh();
    ASSERT_EQ(writeParameterValue(w, &c.value, {SQL_C_DOUBLE, static_cast<SQLSMALLINT>(c.sqlType), 0, 0}, 8),
              0);
    EXPECT_EQ(bodyOf(w), c.bytes) << c.value;
  }
  // Every digit that reads back the same double; beyond a decimal's exponent, the double itself.
  RequestWriter full = fresh();
  // 0.1 + 0.2 is 0.30000000000000004, whose 17 digits are written as the mantissa
  // 30000000000000004 with exponent EF, which is -17.
  const double sum = 0.1 + 0.2;
  ASSERT_EQ(writeParameterValue(full, &sum, {SQL_C_DOUBLE, SQL_DOUBLE, 0, 0}, 8), 0);
  EXPECT_EQ(bodyOf(full), (Bytes{0x0A, 0x06, 0xEF, 0x04, 0x00, 0x43, 0x4F, 0xD7, 0x94, 0x6A}));
  // So does a whole number for a floating type, which an integer element would make an integer.
  for (double extreme : {1e300, -5e-324, 0.0, -2.0}) {
    RequestWriter x = fresh();
    ASSERT_EQ(writeParameterValue(x, &extreme, {SQL_C_DOUBLE, SQL_DOUBLE, 0, 0}, 8), 0);
    Bytes expected{0x0A, 0x08};
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&extreme);
    expected.insert(expected.end(), raw, raw + 8);
    EXPECT_EQ(bodyOf(x), expected) << extreme;
  }
  // A float is written with the shortest digits that read back as the same float, giving 1 x 10^-1
  // rather than the float's exact binary value.
  const float tenth = 0.1f;
  RequestWriter f = fresh();
  ASSERT_EQ(writeParameterValue(f, &tenth, {SQL_C_FLOAT, SQL_DOUBLE, 0, 0}, 4), 0);
  EXPECT_EQ(bodyOf(f), (Bytes{0x04, 0x06, 0xFF, 0x01}));
  // 64-bit integers both ways.
  RequestWriter big = fresh();
  const SQLBIGINT v = -(SQLBIGINT{1} << 40);
  ASSERT_EQ(writeParameterValue(big, &v, {SQL_C_SBIGINT, SQL_BIGINT, 0, 0}, 8), 0);
  EXPECT_EQ(bodyOf(big), (Bytes{0x07, 0x05, 0, 0, 0, 0, 0}));
  RequestWriter w = fresh();
  // An infinite double has no decimal form and gives 22003.
  const double inf = HUGE_VAL;
  EXPECT_EQ(writeParameterValue(w, &inf, {SQL_C_DOUBLE, SQL_DOUBLE, 0, 0}, 8), 22003);
}

// 2000 is a leap year because it is divisible by 400, while 1900, divisible by 100, is not.
// 2001-02-03 on a TIMESTAMP column gets midnight appended. A date for an INTEGER column has no
// conversion and gives -1.
TEST(ParameterEncoder, DateStructures) {
  const struct {
    DATE_STRUCT d;
    int result;
  } cases[] = {{{1840, 12, 31}, 22008}, {{2000, 2, 29}, 0}, {{1900, 2, 29}, 22008}};
  for (const auto& c : cases) {
    RequestWriter w = fresh();
    EXPECT_EQ(writeParameterValue(w, &c.d, {SQL_C_DATE, SQL_DATE, 0, 0}, 6), c.result) << c.d.year;
  }
  RequestWriter w = fresh();
  const DATE_STRUCT d{2001, 2, 3};
  EXPECT_EQ(writeParameterValue(w, &d, {SQL_C_DATE, SQL_TIMESTAMP, 0, 0}, 6), 0);
  EXPECT_EQ(bodyOf(w), textElement("2001-02-03 00:00:00"));
  RequestWriter i = fresh();
  EXPECT_EQ(writeParameterValue(i, &d, {SQL_C_DATE, SQL_INTEGER, 0, 0}, 6), -1);
  // A timestamp for a DATE marker is the date at midnight, else whole: what the column makes
  // of it is the column's, as when the application binds it as a timestamp.
  const struct {
    TIMESTAMP_STRUCT ts;
    const char* sent;
  } timestamps[] = {{{2024, 2, 29, 0, 0, 0, 0}, "2024-02-29"},
                    {{2024, 2, 29, 13, 45, 0, 0}, "2024-02-29 13:45:00"},
                    {{2024, 2, 29, 0, 0, 0, 500000000}, "2024-02-29 00:00:00.5"}};
  // Midnight with no fraction gives the date alone. Any time or fraction keeps the whole
  // timestamp, and 500000000 billionths are written as ".5" with trailing zeros trimmed.
  for (const auto& c : timestamps) {
    RequestWriter t = fresh();
    EXPECT_EQ(writeParameterValue(t, &c.ts, {SQL_C_TIMESTAMP, SQL_DATE, 0, 0}, 16), 0) << c.sent;
    EXPECT_EQ(bodyOf(t), textElement(c.sent));
  }
  // The same for a TIME marker and a fraction of a second; the date is not the time's.
  const TIMESTAMP_STRUCT whole{2024, 2, 29, 13, 45, 1, 0}, fraction{2024, 2, 29, 13, 45, 1, 500000000};
  // Whole seconds give the time alone for a TIME marker. A fraction makes it send the full
  // timestamp, date included.
  RequestWriter tw = fresh(), tf = fresh();
  EXPECT_EQ(writeParameterValue(tw, &whole, {SQL_C_TIMESTAMP, SQL_TIME, 0, 0}, 16), 0);
  EXPECT_EQ(bodyOf(tw), textElement("13:45:01"));
  EXPECT_EQ(writeParameterValue(tf, &fraction, {SQL_C_TIMESTAMP, SQL_TIME, 0, 0}, 16), 0);
  EXPECT_EQ(bodyOf(tf), textElement("2024-02-29 13:45:01.5"));
}

// Decodes one element with a C type into a small buffer.
struct Decoded {
  int result;
  SQLLEN indicator;
  char buffer[32];
};

// Prefills the buffer with 0x7E and the indicator with -99 so a check can tell what convertElement
// left untouched. The target uses UTF-8 narrow text and the default numeric precision and scale. A
// bufferLength below 32 makes the converter see a shorter buffer than the real one.
Decoded decode(Bytes element, SQLSMALLINT cType, SQLSMALLINT sqlType = SQL_VARCHAR,
               SQLLEN bufferLength = 32) {
  ReplyReader r;
  // The element is given as a whole reply body, and current() is the first element in it.
  r.start(std::move(element));
  Decoded d{};
  std::memset(d.buffer, 0x7E, sizeof d.buffer);
  d.indicator = -99;
  d.result = convertElement(r.current(), {cType, sqlType, d.buffer, bufferLength, &d.indicator});
  return d;
}

// Copies rather than casts because buffer is a char array with no alignment for T.
template <typename T>
T as(const Decoded& d) {
  T v;
  std::memcpy(&v, d.buffer, sizeof v);
  return v;
}

TEST(ValueConverter, Integers) {
  // FF under type 05 is -1, and an empty type 05 payload is -1 as well, while an empty type 04
  // payload is 0.
  EXPECT_EQ(as<SQLSMALLINT>(decode({0x03, 0x05, 0xFF}, SQL_C_SHORT)), -1);
  EXPECT_EQ(as<SQLSMALLINT>(decode({0x02, 0x05}, SQL_C_SHORT)), -1);
  EXPECT_EQ(as<SQLSMALLINT>(decode({0x02, 0x04}, SQL_C_SHORT)), 0);
  // 2^31 is past SQL_C_LONG's maximum of 2147483647 but fits SQL_C_ULONG.
  EXPECT_EQ(decode({0x06, 0x04, 0, 0, 0, 0x80}, SQL_C_LONG).result, 22003);
  const Decoded u = decode({0x06, 0x04, 0, 0, 0, 0x80}, SQL_C_ULONG);
  EXPECT_EQ(u.result, 0);
  EXPECT_EQ(as<SQLUINTEGER>(u), 2147483648u);
  // A fraction the integer target drops is fractional truncation (01S07), not a cut text.
  const Decoded t = decode(textElement("3.7"), SQL_C_SHORT);
  // The text "3.7" becomes 3 with 1207. The indicator 2 is sizeof(SQLSMALLINT), not the text's
  // length.
  EXPECT_EQ(t.result, 1207);
  EXPECT_EQ(as<SQLSMALLINT>(t), 3);
  EXPECT_EQ(t.indicator, 2);
  EXPECT_EQ(decode(textElement("3x"), SQL_C_SHORT).result, 22005);
  // 40000 is past SQLSMALLINT's maximum of 32767.
  EXPECT_EQ(decode(textElement("40000"), SQL_C_SHORT).result, 22003);
  // For SQL_C_BIT a stored 2 is accepted as 1 with result 0, while 3 gives 22003.
  EXPECT_EQ(decode({0x03, 0x04, 2}, SQL_C_BIT).result, 0);
  EXPECT_EQ(as<std::uint8_t>(decode({0x03, 0x04, 2}, SQL_C_BIT)), 1);
  EXPECT_EQ(decode({0x03, 0x04, 3}, SQL_C_BIT).result, 22003);
  const Decoded big = decode({0x07, 0x04, 0, 0, 0, 0, 1}, SQL_C_SBIGINT);
  EXPECT_EQ(big.result, 0);
  EXPECT_EQ(as<SQLBIGINT>(big), SQLBIGINT{1} << 32);
  // A five-byte payload still fills the whole SQLBIGINT, and the indicator is its 8 bytes.
  EXPECT_EQ(big.indicator, 8);
  EXPECT_EQ(as<SQLBIGINT>(decode({0x03, 0x05, 0xFF}, SQL_C_SBIGINT)), -1);
  // -1 has no SQL_C_UBIGINT value.
  EXPECT_EQ(decode({0x03, 0x05, 0xFF}, SQL_C_UBIGINT).result, 22003);
}

TEST(ValueConverter, NullAndEmpty) {
  for (SQLSMALLINT c : {SQL_C_CHAR, SQL_C_LONG, SQL_C_DOUBLE, SQL_C_DATE, SQL_C_BINARY, SQL_C_BIT})
    EXPECT_EQ(decode({0x02, 0x01}, c).indicator, SQL_NULL_DATA) << c;
  // An empty type 02 element is NULL for a VARCHAR column, whereas for the VARBINARY column in the
  // cut test it is an empty value with indicator 0.
  EXPECT_EQ(decode({0x02, 0x02}, SQL_C_CHAR).indicator, SQL_NULL_DATA);
  const Decoded e = decode({0x03, 0x01, 0x00}, SQL_C_CHAR);
  EXPECT_EQ(e.indicator, 0);
  EXPECT_STREQ(e.buffer, "");
}

TEST(ValueConverter, DecimalsAsNumbersAndText) {
  // Exponent FE is -2 and the mantissa 7B 00 is 123, so the value is 1.23. E0 is an exponent of
  // -32.
  EXPECT_DOUBLE_EQ(as<double>(decode({0x05, 0x06, 0xFE, 0x7B, 0x00}, SQL_C_DOUBLE)), 1.23);
  // The nearest double, exactly: 33 x 0.1 would be 3.3000000000000003.
  EXPECT_EQ(as<double>(decode({0x04, 0x06, 0xFF, 0x21}, SQL_C_DOUBLE)), 3.3);
  EXPECT_EQ(as<double>(decode({0x04, 0x06, 0xE0, 0x07}, SQL_C_DOUBLE)), 7e-32);
  EXPECT_STREQ(decode({0x05, 0x06, 0xFE, 0x7B, 0x00}, SQL_C_CHAR).buffer, "1.23");
  // A positive exponent is written out as zeros, 123 x 10^2 being "12300". The mantissa 85 under
  // type 07 is -123, so at exponent -3 it gives "-0.123".
  EXPECT_STREQ(decode({0x05, 0x06, 0x02, 0x7B, 0x00}, SQL_C_CHAR).buffer, "12300");
  EXPECT_STREQ(decode({0x04, 0x07, 0xFD, 0x85}, SQL_C_CHAR).buffer, "-0.123");
  // 1.2345 of a NUMERIC(10,3) column: whole, or cut by the client's own buffer with 01004; a
  // buffer without room for the whole digits is 22003.
  const Bytes places{0x05, 0x06, 0xFC, 0x39, 0x30};
  EXPECT_STREQ(decode(places, SQL_C_CHAR, SQL_NUMERIC, 7).buffer, "1.2345");
  const Decoded placesCut = decode(places, SQL_C_CHAR, SQL_NUMERIC, 6);
  EXPECT_EQ(placesCut.result, 1004);
  EXPECT_STREQ(placesCut.buffer, "1.234");
  EXPECT_EQ(placesCut.indicator, 6);
  EXPECT_EQ(decode(places, SQL_C_CHAR, SQL_NUMERIC, 1).result, 22003);
}

// Every kind of stored number into SQL_C_NUMERIC at the application's precision and scale:
// places beyond the scale are cut with 01S07, whole digits beyond the precision are 22003.
TEST(ValueConverter, NumbersIntoNumericStructsAtTheTargetsScale) {
  const Bytes places{0x05, 0x06, 0xFC, 0x39, 0x30};                  // decimal 1.2345
  const Bytes negativeDecimal{0x04, 0x07, 0xFD, 0x85};               // decimal -0.123
  const Bytes minusOne{0x02, 0x05}, big{0x06, 0x04, 0, 0, 0, 0x80};  // integers -1, 2^31
  const std::string digits38 = "12345678901234567890123456789012345678";
  struct Case {
    Bytes element;
    SQLSMALLINT precision, scale;
    int result;
    std::string value;
  };
  // At scale 3, 1.2345 is cut to 1.234 with 1207, and scale 6 pads with zeros. Precision 4 with
  // scale 4 leaves no room for the whole digit 1, so the result is 22003.
  const Case cases[] = {
      {places, 10, 3, 1207, "1.234"},
      {places, 10, 4, 0, "1.2345"},
      {places, 10, 6, 0, "1.234500"},
      {places, 38, 0, 1207, "1"},
      {places, 4, 4, 22003, ""},
      {textElement("1.2345"), 10, 3, 1207, "1.234"},
      {textElement("-1.2345"), 10, 3, 1207, "-1.234"},
      {textElement("-0.0004"), 10, 3, 1207, "0.000"},
      {textElement("0"), 5, 2, 0, "0.00"},
      {textElement("-0.00"), 5, 2, 0, "0.00"},
      {textElement("12345.6"), 5, 0, 1207, "12345"},
      {textElement("12345.6"), 5, 1, 22003, ""},
      {textElement("123456"), 5, 0, 22003, ""},
      {textElement("99999.99"), 7, 2, 0, "99999.99"},
      {textElement(digits38), 38, 0, 0, digits38},
      {textElement("-" + digits38.substr(0, 30) + "." + digits38.substr(30)), 38, 8, 0,
       "-" + digits38.substr(0, 30) + "." + digits38.substr(30)},
      {textElement(std::string(38, '9')), 38, 0, 0, std::string(38, '9')},
      {textElement(digits38 + "9"), 38, 0, 22003, ""},
      {textElement("1e3"), 10, 2, 0, "1000.00"},
      {textElement("1.5E-2"), 10, 3, 0, "0.015"},
      {textElement("1e-40"), 38, 38, 1207, "0." + std::string(38, '0')},
      {textElement("1e999999999"), 38, 0, 22003, ""},
      {textElement(" 42 "), 10, 0, 0, "42"},
      {textElement("0.1234567890123456789"), 38, 19, 0, "0.1234567890123456789"},
      {textElement("abc"), 10, 0, 22005, ""},
      {textElement("1.2.3"), 10, 0, 22005, ""},
      {textElement("inf"), 10, 0, 22003, ""},
      {negativeDecimal, 10, 3, 0, "-0.123"},
      {negativeDecimal, 10, 2, 1207, "-0.12"},
      {minusOne, 5, 2, 0, "-1.00"},
      {big, 10, 0, 0, "2147483648"},
      {big, 9, 0, 22003, ""},
  };
  for (const Case& c : cases) {
    ReplyReader r;
    r.start(c.element);
    // The struct is zeroed for each case so no digits are left over from the case before.
    SQL_NUMERIC_STRUCT out{};
    SQLLEN indicator = 0;
    const int result = convertElement(r.current(), {SQL_C_NUMERIC, SQL_NUMERIC, &out, sizeof out, &indicator,
                                                    NarrowText::Utf8, c.precision, c.scale});
    SCOPED_TRACE(c.value + " at (" + std::to_string(c.precision) + "," + std::to_string(c.scale) + ")");
    EXPECT_EQ(result, c.result);
    // Only a full conversion or a cut fraction leaves a value. The struct then carries the
    // target's precision and scale, and the indicator is the struct's size.
    if (c.result == 0 || c.result == 1207) {
      EXPECT_EQ(numericStructText(out), c.value);
      EXPECT_EQ(out.precision, c.precision);
      EXPECT_EQ(out.scale, c.scale);
      EXPECT_EQ(indicator, static_cast<SQLLEN>(sizeof out));
    }
  }
  // NULL, and a scale beyond its precision, which the descriptor refuses before a fetch.
  SQL_NUMERIC_STRUCT out{};
  SQLLEN indicator = 0;
  ReplyReader r;
  r.start({0x02, 0x01});
  // A NULL element sets only the indicator, even at the default precision 38 and scale 0.
  EXPECT_EQ(convertElement(r.current(), {SQL_C_NUMERIC, SQL_NUMERIC, &out, sizeof out, &indicator}), 0);
  EXPECT_EQ(indicator, SQL_NULL_DATA);
  r.start(places);
  // Scale 4 above precision 3 fails isNumericTarget and gives 7006 before any digits are
  // converted.
  EXPECT_EQ(convertElement(r.current(), {SQL_C_NUMERIC, SQL_NUMERIC, &out, sizeof out, &indicator,
                                         NarrowText::Utf8, 3, 4}),
            7006);
}

TEST(ValueConverter, TextAndBinaryCuts) {
  // Ten characters in ten bytes leave room for nine plus the terminator. The indicator still
  // reports all 10, and the result is 1004.
  const Decoded cut = decode(textElement("0123456789"), SQL_C_CHAR, SQL_VARCHAR, 10);
  EXPECT_EQ(cut.result, 1004);
  EXPECT_EQ(cut.indicator, 10);
  EXPECT_STREQ(cut.buffer, "012345678");
  // A binary column read as SQL_C_CHAR gives two lowercase hex digits per byte, with the indicator
  // counting the 4 characters.
  const Decoded hex = decode({0x04, 0x01, 0x0A, 0xFF}, SQL_C_CHAR, SQL_BINARY);
  EXPECT_STREQ(hex.buffer, "0aff");
  EXPECT_EQ(hex.indicator, 4);
  const Decoded emptyHex = decode({0x02, 0x02}, SQL_C_CHAR, SQL_VARBINARY);
  EXPECT_STREQ(emptyHex.buffer, "");
  EXPECT_EQ(emptyHex.indicator, 0);
  EXPECT_EQ(decode({0x02, 0x02}, SQL_C_BINARY, SQL_VARBINARY).indicator, 0);
  // Four bytes leave room for three characters, but only whole byte pairs are kept, so the buffer
  // holds "0a".
  const Decoded hexCut = decode({0x04, 0x01, 0x0A, 0xFF}, SQL_C_CHAR, SQL_BINARY, 4);
  EXPECT_EQ(hexCut.result, 1004);
  EXPECT_STREQ(hexCut.buffer, "0a");
  EXPECT_EQ(decode({0x04, 0x01, 0x0A, 0xFF}, SQL_C_BINARY, SQL_BINARY, 1).result, 1004);
  // The number 1 with its terminator needs two bytes. A number is not cut to fit a one-byte
  // buffer, so the result is 22003. An unknown C type gives 7006.
  EXPECT_EQ(decode({0x03, 0x04, 0x01}, SQL_C_CHAR, SQL_VARCHAR, 1).result, 22003);
  EXPECT_EQ(decode({0x03, 0x04, 0x01}, 99).result, 7006);
}

TEST(ValueConverter, DatesAndTimes) {
  // The time of day a date target drops, and a fraction of a second a time target drops: 01S07.
  const Decoded d = decode(textElement("2003-12-31 10:00:00"), SQL_C_DATE, SQL_VARCHAR);
  EXPECT_EQ(d.result, 1207);
  EXPECT_EQ(decode(textElement("2003-12-31 10:11:12.5"), SQL_C_TIME, SQL_TIMESTAMP).result, 1207);
  EXPECT_EQ(decode(textElement("2003-12-31 10:11:12"), SQL_C_TIME, SQL_TIMESTAMP).result, 0);
  // The same text as UTF-16, as a VARCHAR column's values may travel: it was "not a valid date".
  Bytes wide{0, 2};
  for (const char c : std::string_view("2003-12-31 10:00:00")) wide.insert(wide.end(), {std::uint8_t(c), 0});
  wide[0] = static_cast<std::uint8_t>(wide.size());
  const Decoded wideDate = decode(wide, SQL_C_DATE, SQL_VARCHAR);
  EXPECT_EQ(wideDate.result, 1207);
  EXPECT_EQ(as<DATE_STRUCT>(wideDate).day, 31);
  const auto date = as<DATE_STRUCT>(d);
  EXPECT_EQ(date.year, 2003);
  EXPECT_EQ(date.month, 12);
  EXPECT_EQ(date.day, 31);
  // Midnight is not a dropped time of day, so the result is 0. February 29, 2003 and a trailing "
  // 1" both give 22008, as does the integer 1.
  EXPECT_EQ(decode(textElement("2003-12-31 00:00:00"), SQL_C_DATE).result, 0);
  EXPECT_EQ(decode(textElement("2003-02-29"), SQL_C_DATE).result, 22008);
  EXPECT_EQ(decode(textElement("2003-12-31 1"), SQL_C_DATE).result, 22008);
  EXPECT_EQ(decode({0x03, 0x04, 0x01}, SQL_C_DATE).result, 22008);
  // A DATE column has no SQL_C_TIME conversion, so this returns -1.
  EXPECT_EQ(decode(textElement("2003-12-31"), SQL_C_TIME, SQL_DATE).result, -1);
  const auto ts =
      as<TIMESTAMP_STRUCT>(decode(textElement("2003-12-31 10:11:12"), SQL_C_TIMESTAMP, SQL_TIMESTAMP));
  EXPECT_EQ(ts.hour, 10);
  EXPECT_EQ(ts.second, 12);
  EXPECT_EQ(ts.fraction, 0u);
  // Fractions of a second are kept, to the billionth.
  for (const auto& [text, fraction] :
       {std::pair{"2003-12-31 10:11:12.345", 345000000u}, std::pair{"2003-12-31 10:11:12.000001", 1000u},
        std::pair{"2003-12-31 10:11:12.1234567891", 123456789u}})
    EXPECT_EQ(as<TIMESTAMP_STRUCT>(decode(textElement(text), SQL_C_TIMESTAMP, SQL_TIMESTAMP)).fraction,
              fraction)
        << text;
  RequestWriter w = fresh();
  const TIMESTAMP_STRUCT withFraction{2024, 1, 15, 10, 11, 12, 250000000};
  ASSERT_EQ(writeParameterValue(w, &withFraction, {SQL_C_TIMESTAMP, SQL_TIMESTAMP, 0, 0}, 16), 0);
  // On the way out 250000000 billionths are written as ".25", with trailing zeros trimmed.
  EXPECT_EQ(bodyOf(w), textElement("2024-01-15 10:11:12.25"));
}

TEST(ReplyReader, MalformedElementsAreRefused) {
  // A short size of 5 with only three bytes present, a long header whose L is 0, and a long
  // element whose L of 0x10 runs past the end are all refused by start.
  const Bytes cases[] = {
      {0x05, 0x01, 'a'},              // element size past the end
      {0x00, 0x00, 0x00, 0x01},       // long header with L = 0
      {0x00, 0x10, 0x00, 0x01, 'a'},  // long element past the end
  };
  for (const auto& c : cases) {
    ReplyReader r;
    EXPECT_THROW(r.start(c), MalformedReply);
  }
  ReplyReader wide;
  // 0x0B counts eleven bytes, leaving nine payload bytes, which is more than a 64-bit integer
  // holds.
  wide.start({0x0B, 0x04, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_THROW(wide.readInteger(), MalformedReply);
  ReplyReader shortBody;
  shortBody.start({0x01});
  // A one-byte body cannot give the four bytes of a 32-bit word at offset 0.
  EXPECT_THROW(shortBody.rawU32(0), MalformedReply);
}

TEST(ReplyReader, StepsOverElements) {
  ReplyReader r;
  // The body holds four elements: the integer 5, the one-byte element 01 that reads as absent, the
  // empty integer 02 04, and the text "abc".
  r.start({0x03, 0x04, 0x05, 0x01, 0x02, 0x04, 0x05, 0x01, 'a', 'b', 'c'});
  EXPECT_EQ(r.readInteger(), 5);
  ASSERT_TRUE(r.next());
  EXPECT_EQ(r.current().type, 0) << "absent element";
  // step(4) lands on the text. readWideString takes the 8-bit text into UTF-16 and leaves the
  // reader past its last element.
  ASSERT_TRUE(r.step(4));
  std::u16string s;
  r.readWideString(s);
  EXPECT_EQ(s, u"abc");
  EXPECT_FALSE(r.atElement());
  // step(3), called after the reader has passed the end, lands on the empty integer 02 04, so step
  // does not only move forward from the current element.
  ASSERT_TRUE(r.step(3));
  EXPECT_EQ(r.readInteger(), 0);
}

}  // namespace
}  // namespace kesto::odbc
