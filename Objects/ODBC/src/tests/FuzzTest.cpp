// Random and mutated inputs through the reply reader, the converters and the preprocessor:
// a fixed seed and a bounded loop, so the sanitizers see every path without a fuzzer.
#include "AnsiText.h"
#include "Errors.h"
#include "ReplyReader.h"
#include "SqlPreprocessor.h"
#include "ValueConverter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace kesto::odbc {
namespace {

// The bytes a conversion may write: the buffer length for text and bytes, the C type's size
// for the others (ODBC gives no length with them).
std::size_t writable(SQLSMALLINT cType, SQLLEN length) {
  switch (cType) {
    case SQL_C_SHORT:
      return sizeof(SQLSMALLINT);
    case SQL_C_LONG:
    case SQL_C_ULONG:
      return sizeof(SQLINTEGER);
    case SQL_C_TINYINT:
    case SQL_C_BIT:
      return 1;
    case SQL_C_NUMERIC:
      return sizeof(SQL_NUMERIC_STRUCT);
    case SQL_C_FLOAT:
      return sizeof(SQLREAL);
    case SQL_C_DOUBLE:
      return sizeof(SQLDOUBLE);
    case SQL_C_DATE:
      return sizeof(DATE_STRUCT);
    case SQL_C_TIME:
      return sizeof(TIME_STRUCT);
    case SQL_C_TIMESTAMP:
      return sizeof(TIMESTAMP_STRUCT);
    default:
      return static_cast<std::size_t>(length);
  }
}

std::string hex(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  for (const std::uint8_t b : bytes) out += "0123456789abcdef"[b >> 4], out += "0123456789abcdef"[b & 15];
  return out;
}

// Every element the reader yields lies inside the reply; every conversion either succeeds
// (perhaps cut) with a sound indicator and, for text, a terminated string, or fails with one
// of its error codes and a text that says why; none writes past what it was given; a
// malformed reply is refused with MalformedReply, never anything else.
TEST(Fuzz, ReplyReaderAndConvertersNeverOverrun) {
  std::mt19937 rng(1972);
  const std::vector<std::uint8_t> seeds[] = {{0x05, 0x06, 0xFE, 0x7B, 0x00},
                                             {0x06, 0x04, 0, 0, 0, 0x80},
                                             {0x0C, 0x01, '2', '0', '0', '3', '-', '1', '2', '-', '3', '1'},
                                             {0x00, 0x05, 0x00, 0x02, 'a', 0, 'b', 0},
                                             {0x01, 0x02, 0x01, 0x03, 0x05, 0xFF}};
  const SQLSMALLINT cTypes[] = {SQL_C_CHAR,    SQL_C_BINARY,    SQL_C_SHORT,  SQL_C_LONG,   SQL_C_ULONG,
                                SQL_C_TINYINT, SQL_C_BIT,       SQL_C_FLOAT,  SQL_C_DOUBLE, SQL_C_DATE,
                                SQL_C_TIME,    SQL_C_TIMESTAMP, SQL_C_NUMERIC};
  const SQLSMALLINT sqlTypes[] = {SQL_VARCHAR, SQL_BINARY, SQL_DATE, SQL_TIME, SQL_TIMESTAMP, SQL_INTEGER};
  for (int round = 0; round < 20000; ++round) {
    std::vector<std::uint8_t> body = seeds[rng() % std::size(seeds)];
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      const auto at = body.empty() ? 0 : rng() % body.size();
      switch (rng() % 3) {
        case 0:
          if (!body.empty()) body[at] = static_cast<std::uint8_t>(rng());
          break;
        case 1:
          body.insert(body.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(rng()));
          break;
        default:
          if (!body.empty()) body.erase(body.begin() + static_cast<std::ptrdiff_t>(at));
          break;
      }
    }
    ReplyReader r;
    try {
      r.start(body);
      for (int k = 0; k < 4 && r.atElement(); ++k) {
        const Element& e = r.current();
        const std::uint8_t* begin = r.body().data();
        if (e.data) {
          ASSERT_GE(e.data, begin) << hex(body);
          ASSERT_LE(e.data + e.length, begin + r.body().size()) << "an element beyond " << hex(body);
        } else {
          ASSERT_EQ(e.length, 0u) << hex(body);
        }
        constexpr std::uint8_t kUntouched = 0xA5;
        std::array<std::uint8_t, 40> buffer;
        buffer.fill(kUntouched);
        SQLLEN indicator = 12345;
        const SQLLEN length = static_cast<SQLLEN>(rng() % 25);
        const SQLSMALLINT cType = cTypes[rng() % std::size(cTypes)];
        const int result = convertElement(
            e, {cType, sqlTypes[rng() % std::size(sqlTypes)], buffer.data(), length, &indicator});
        // Built only for a failure's message: the loop runs many thousand times.
        const auto what = [&] {
          return hex(body) + " as " + cTypeName(cType) + " into " + std::to_string(length) +
                 " bytes: " + std::to_string(result);
        };
        for (std::size_t i = writable(cType, length); i < buffer.size(); ++i)
          ASSERT_EQ(buffer[i], kUntouched) << "wrote byte " << i << " converting " << what();
        if (result == 0 || isTruncation(result)) {
          ASSERT_TRUE(indicator == SQL_NULL_DATA || indicator >= 0) << indicator << " from " << what();
          if (cType == SQL_C_CHAR && length > 0) {
            ASSERT_NE(std::memchr(buffer.data(), 0, static_cast<std::size_t>(length)), nullptr)
                << "text without its NUL from " << what();
          }
        } else {
          ASSERT_TRUE(result == -1 || result == code::OutOfRange || result == code::Assignment ||
                      result == code::DateTime || result == code::CharacterValue)
              << what();
          // The error's text names the C type, or the code page that cannot hold a character.
          const std::string problem = conversionProblem(e, cType, result);
          ASSERT_NE(problem.find(result == code::CharacterValue ? "code page" : cTypeName(cType)),
                    std::string::npos)
              << problem << " from " << what();
        }
        std::u16string s;
        r.peekWideString(s);
        ASSERT_LE(s.size(), e.length) << hex(body);
        r.next();
      }
    } catch (const MalformedReply&) {}
  }
}

TEST(Fuzz, PreprocessorTerminatesOnAnyText) {
  std::mt19937 rng(1973);
  const std::u16string alphabet = u" \t'\"?:{}()/*,-+.=<>|!eE0159aZ_%$@#\u00e9\uff11";
  for (int round = 0; round < 5000; ++round) {
    std::u16string text;
    const auto n = rng() % 40;
    for (std::size_t i = 0; i < n; ++i) text.push_back(alphabet[rng() % alphabet.size()]);
    if (rng() % 4 == 0) text = u"SELECT " + text;
    if (rng() % 5 == 0) text = u"{?=call p(" + text;
    std::vector<ParameterRecord> records(rng() % 3);
    const bool unbound = records.empty();
    const PreprocessedSql out = preprocessSql(text, rng() % 2, records);
    EXPECT_LE(out.text.size(), text.size() * 12 + 16);
    if (out.kind == StatementKind::Call || out.kind == StatementKind::CallWithResult) continue;
    // Every marker in the text is numbered in turn and, with nothing bound, has its record.
    // (The alphabet has no "q": every marker the output holds was written by the rewrite.)
    std::uint32_t numbered = 0;
    for (std::size_t at = out.text.find(u":%qpar("); at != std::u16string::npos;
         at = out.text.find(u":%qpar(", at + 1)) {
      const std::u16string marker = u":%qpar(" + widen(std::to_string(++numbered)) + u")";
      EXPECT_EQ(out.text.compare(at, marker.size(), marker), 0) << utf8(out.text);
    }
    EXPECT_EQ(numbered, out.markerCount) << utf8(text);
    if (unbound) {
      EXPECT_EQ(records.size(), out.markerCount) << utf8(text);
    }
  }
}

}  // namespace
}  // namespace kesto::odbc
