// The SQL text scanner and the statement preprocessor.
#include "AnsiText.h"
#include "SqlPreprocessor.h"
#include "SqlScanner.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kesto::odbc {
namespace {

using K = SqlTokenKind;

// Pairs a token's exact spelling with its kind; the defaulted == lets EXPECT_EQ compare whole
// token vectors.
struct Tok {
  std::u16string text;
  K kind;
  bool operator==(const Tok&) const = default;
};

// Calls nextSqlToken until it reports no token, and copies each token's text as it stands in the
// input, so quotes, signs and escapes stay visible to the expectations.
std::vector<Tok> scan(std::u16string_view text, bool delimited = false) {
  std::vector<Tok> out;
  std::size_t position = 0;
  // After each call, position marks where the token just found ends; kPastEnd there means that
  // token ran to the end of the text.
  while (position != kPastEnd) {
    const ScanResult r = nextSqlToken(text, position, delimited);
    if (r.tokenStart == kPastEnd) break;
    // When the last token reaches the end, position is kPastEnd, so the text size stands in as its
    // end to keep the substr length right.
    const std::size_t end = position == kPastEnd ? text.size() : position;
    out.push_back({std::u16string(text.substr(r.tokenStart, end - r.tokenStart)), r.kind});
  }
  return out;
}

// Renders tokens as [text:n], with n the kind's integer value, so a failing case prints the tokens
// the scanner really produced.
std::string show(const std::vector<Tok>& tokens) {
  std::string s;
  for (const auto& t : tokens) s += "[" + utf8(t.text) + ":" + std::to_string(static_cast<int>(t.kind)) + "]";
  return s;
}

TEST(SqlScanner, Examples) {
  // More rules from the cases. "%startswith" is an operator but "%name" is an identifier, and
  // "NOT=" is one NotWord token. In "1.5e+-3x" the literal takes both signs and stops before x.
  // ".5" is a literal but ".a" splits into "." and "a". "@", "#" and non-ASCII letters continue an
  // identifier.
  const struct {
    std::u16string text;
    // Expected tokens in input order; an empty vector means the text has nothing to scan.
    std::vector<Tok> tokens;
  } cases[] = {
      {u"", {}},
      {u"  /* only */  ", {}},
      {u"/* a */ /* b */ x",
       {{u"/", K::Operator},
        {u"*", K::Operator},
        {u"b", K::Identifier},
        {u"*", K::Operator},
        {u"/", K::Operator},
        {u"x", K::Identifier}}},
      {u"/*/ x", {{u"x", K::Identifier}}},
      {u"'it''s'", {{u"'it''s'", K::Literal}}},
      {u"'abc", {{u"'abc", K::Literal}}},
      {u"{d '2001-01-01'}", {{u"{d", K::DateTimeEscape}, {u"'2001-01-01'", K::Literal}, {u"}", K::Other}}},
      {u"{ts '2001-01-01 00:00:00'}",
       {{u"{ts", K::DateTimeEscape}, {u"'2001-01-01 00:00:00'", K::Literal}, {u"}", K::Other}}},
      {u"{D '1'}", {{u"{", K::Other}, {u"D", K::Identifier}, {u"'1'", K::Literal}, {u"}", K::Other}}},
      {u"{fn x}", {{u"{", K::Other}, {u"fn", K::Identifier}, {u"x", K::Identifier}, {u"}", K::Other}}},
      {u"a<>b", {{u"a", K::Identifier}, {u"<>", K::Operator}, {u"b", K::Identifier}}},
      {u"a=*b||c",
       {{u"a", K::Identifier},
        {u"=*", K::Operator},
        {u"b", K::Identifier},
        {u"||", K::Operator},
        {u"c", K::Identifier}}},
      {u"? :name", {{u"?", K::Marker}, {u":name", K::HostVariable}}},
      {u"%startswith %name", {{u"%startswith", K::Operator}, {u"%name", K::Identifier}}},
      {u"IS null NOT=", {{u"IS", K::IsWord}, {u"null", K::NullWord}, {u"NOT=", K::NotWord}}},
      {u"1.5e+-3x .5 .a",
       {{u"1.5e+-3", K::Literal},
        {u"x", K::Identifier},
        {u".5", K::Literal},
        {u".", K::Other},
        {u"a", K::Identifier}}},
      {u"1e", {{u"1e", K::Literal}}},
      {u"abc@def#1 caf\u00e9x", {{u"abc@def#1", K::Identifier}, {u"caf\u00e9x", K::Identifier}}},
      {u"f(a,b);",
       {{u"f", K::Identifier},
        {u"(", K::OpenParen},
        {u"a", K::Identifier},
        {u",", K::Comma},
        {u"b", K::Identifier},
        {u")", K::CloseParen},
        {u";", K::Other}}},
      // A fullwidth digit must still move the scanner on.
      {u"\uff11 x", {{u"\uff11", K::Identifier}, {u"x", K::Identifier}}},
  };
  // The message repeats the scan through show because Tok has no printer of its own; without it a
  // failure would show only raw bytes.
  for (const auto& c : cases)
    EXPECT_EQ(scan(c.text), c.tokens) << utf8(c.text) << " -> " << show(scan(c.text));
}

// The delimited flag decides what a double-quoted run is: an identifier when true, a literal when
// false. Either way the token keeps its quotes and inner blank, "\"a b\"".
TEST(SqlScanner, DoubleQuotesFollowTheConnectionSetting) {
  EXPECT_EQ(scan(u"\"a b\"", true), (std::vector<Tok>{{u"\"a b\"", K::Identifier}}));
  EXPECT_EQ(scan(u"\"a b\"", false), (std::vector<Tok>{{u"\"a b\"", K::Literal}}));
}

// The comparison folds only ASCII letters: a length mismatch fails, and é against É stays unequal
// even though the rest matches case-insensitively.
TEST(SqlScanner, TokenEqualsFoldsAsciiOnly) {
  EXPECT_TRUE(tokenEquals(u"select", u"SELECT"));
  EXPECT_FALSE(tokenEquals(u"selec", u"SELECT"));
  EXPECT_FALSE(tokenEquals(u"s\u00e9lect", u"S\u00c9LECT"));
}

// The whole expected result of preprocessSql: the rewritten text, the statement kind, the marker
// count and the parameter records in marker order.
struct Expect {
  std::u16string text;
  StatementKind kind;
  std::uint32_t markers;
  std::vector<ParameterRecord> records;
};

// Short names for the record kinds used in the expected tables: Application for a bound ?, Literal
// for a lifted value, Omitted for an empty call argument, Null for a lifted NULL.
constexpr auto App = GeneratedKind::Application;
constexpr auto Lit = GeneratedKind::Literal;
constexpr auto Omit = GeneratedKind::Omitted;
constexpr auto Nul = GeneratedKind::Null;

// Number literals travel as numbers: integers, and decimals (mantissa x 10^exponent) that
// the server reads as reals.
ParameterRecord num(std::u16string text, std::int64_t value) {
  // The text is the normalized number, not the spelling in the statement; "007" is expected as "7"
  // with mantissa 7.
  ParameterRecord r{Lit, std::move(text)};
  r.literalForm = LiteralForm::Integer;
  r.mantissa = value;
  return r;
}
// The value is mantissa × 10^exponent. For example, 0.50 becomes dec(".5", 5, -1) and 10.0 becomes
// dec("10", 1, 1), with trailing zeros moved into the exponent.
ParameterRecord dec(std::u16string text, std::int64_t mantissa, std::int8_t exponent) {
  ParameterRecord r{Lit, std::move(text)};
  r.literalForm = LiteralForm::Decimal;
  r.mantissa = mantissa;
  r.exponent = exponent;
  return r;
}

// Literals that compare or assign values (WHERE, SET, BETWEEN, IN, HAVING, VALUES, GROUP BY
// expressions) become ":%qpar(n)", numbered from 1 in text order, each with a record. Literals
// that name a select column, column positions in ORDER BY and GROUP BY, type sizes, DEFAULT
// values, and prefixed literals such as X'00FF' stay in the text.
TEST(SqlPreprocessor, Examples) {
  const struct {
    // A statement rebuilt token by token, such as SET OPTION or CREATE TABLE, comes back
    // single-spaced with a trailing blank: "BLOB_SUPPORT=0" becomes "BLOB_SUPPORT = 0 ".
    // BLOB_SUPPORT = 2 matches neither switch and is Other.
    std::u16string in;
    // Signs join a lifted number after a comparison ("-5" gives record -5), but "a - 5" in a
    // select column stays. A leading "+3" keeps its "+" in the text with record 3. 1e999 and a
    // 20-digit integer stay in the text, while INT64_MIN fits a record. The trailing line comment
    // is dropped, while those inside the text remain.
    Expect out;
  } cases[] = {
      {u"commit", {u"commit", StatementKind::Other, 0, {}}},
      {u"select name from people where age > 30 and city = 'Lima'",
       {u"select name from people where age > :%qpar(1) and city = :%qpar(2)",
        StatementKind::Query,
        2,
        {num(u"30", 30), {Lit, u"Lima"}}}},
      {u"set option blob_support = 1",
       {u"set option blob_support = 1 ", StatementKind::BlobSupportOn, 0, {}}},
      {u"SET OPTION BLOB_SUPPORT=0", {u"SET OPTION BLOB_SUPPORT = 0 ", StatementKind::BlobSupportOff, 0, {}}},
      {u"SET OPTION BLOB_SUPPORT = 2", {u"SET OPTION BLOB_SUPPORT = 2 ", StatementKind::Other, 0, {}}},
      {u"SET OPTION SYNCHRONOUS_COMMIT = 1",
       {u"SET OPTION SYNCHRONOUS_COMMIT = 1 ", StatementKind::SynchronousCommitOn, 0, {}}},
      {u"CREATE TABLE t (a INT DEFAULT 5)",
       {u"CREATE TABLE t ( a INT DEFAULT 5 ) ", StatementKind::Other, 0, {}}},
      {u"UPDATE t SET a = 5", {u"UPDATE t SET a = :%qpar(1)", StatementKind::Other, 1, {num(u"5", 5)}}},
      {u"SELECT 'x' FROM t", {u"SELECT 'x' FROM t", StatementKind::Query, 0, {}}},
      // A column's literals stay: they name the column as written.
      {u"SELECT a, 'x' FROM t", {u"SELECT a, 'x' FROM t", StatementKind::Query, 0, {}}},
      {u"SELECT 1.0/3", {u"SELECT 1.0/3", StatementKind::Query, 0, {}}},
      {u"SELECT coalesce(NULL, 'x'), CASE WHEN a THEN 1 ELSE NULL END FROM t",
       {u"SELECT coalesce(NULL, 'x'), CASE WHEN a THEN 1 ELSE NULL END FROM t", StatementKind::Query, 0, {}}},
      {u"SELECT a, (SELECT 'b' FROM u WHERE c = 'd') FROM t WHERE e = 'f'",
       {u"SELECT a, (SELECT 'b' FROM u WHERE c = :%qpar(1)) FROM t WHERE e = :%qpar(2)",
        StatementKind::Query,
        2,
        {{Lit, u"d"}, {Lit, u"f"}}}},
      {u"SELECT a FROM t ORDER BY 1", {u"SELECT a FROM t ORDER BY 1", StatementKind::Query, 0, {}}},
      {u"SELECT a FROM t WHERE b = 2 ORDER BY 1",
       {u"SELECT a FROM t WHERE b = :%qpar(1) ORDER BY 1", StatementKind::Query, 1, {num(u"2", 2)}}},
      {u"SELECT a FROM t WHERE a IS NOT NULL",
       {u"SELECT a FROM t WHERE a IS NOT NULL", StatementKind::Query, 0, {}}},
      {u"UPDATE t SET a = NULL", {u"UPDATE t SET a = :%qpar(1)", StatementKind::Other, 1, {{Nul, u""}}}},
      {u"SET a = NULL", {u"SET a = NULL ", StatementKind::Other, 0, {}}},
      {u"SELECT a FROM t WHERE a = 'it''s'",
       {u"SELECT a FROM t WHERE a = :%qpar(1)", StatementKind::Query, 1, {{Lit, u"it's"}}}},
      {u"SELECT a FROM t WHERE x BETWEEN -5 AND -3",
       {u"SELECT a FROM t WHERE x BETWEEN :%qpar(1) AND :%qpar(2)",
        StatementKind::Query,
        2,
        {num(u"-5", -5), num(u"-3", -3)}}},
      {u"SELECT a - 5 FROM t", {u"SELECT a - 5 FROM t", StatementKind::Query, 0, {}}},
      {u"SELECT a FROM t WHERE x = 007 OR y = 0.50 OR z = 10.0 OR w = +3",
       {u"SELECT a FROM t WHERE x = :%qpar(1) OR y = :%qpar(2) OR z = :%qpar(3) OR w = +:%qpar(4)",
        StatementKind::Query,
        4,
        {num(u"7", 7), dec(u".5", 5, -1), dec(u"10", 1, 1), num(u"3", 3)}}},
      // Exponent literals keep their value: the shortest text that reads back the same.
      {u"SELECT a FROM t WHERE x = 1E-1 OR y = 1e3",
       {u"SELECT a FROM t WHERE x = :%qpar(1) OR y = :%qpar(2)",
        StatementKind::Query,
        2,
        {dec(u".1", 1, -1), dec(u"1000", 1, 3)}}},
      // Numbers no parameter carries exactly stay in the text, where the server reads them.
      {u"SELECT a FROM t WHERE x = 1e999 OR y = 99999999999999999999 OR z = 2",
       {u"SELECT a FROM t WHERE x = 1e999 OR y = 99999999999999999999 OR z = :%qpar(1)",
        StatementKind::Query,
        1,
        {num(u"2", 2)}}},
      {u"SELECT a FROM t WHERE x = -9223372036854775808 OR y = 0.000123400",
       {u"SELECT a FROM t WHERE x = :%qpar(1) OR y = :%qpar(2)",
        StatementKind::Query,
        2,
        {num(u"-9223372036854775808", INT64_MIN), dec(u".0001234", 1234, -7)}}},
      // A line comment ends at its line; it never joins the tokens after it.
      {u"SELECT ID, Ganz --5\nFROM Typen -- all\r\nWHERE a = 1 -- last",
       {u"SELECT ID, Ganz --5\nFROM Typen -- all\r\nWHERE a = :%qpar(1)",
        StatementKind::Query,
        1,
        {num(u"1", 1)}}},
      {u"SELECT a FROM t WHERE d = {d '2001-01-01'}",
       {u"SELECT a FROM t WHERE d = {d :%qpar(1)}", StatementKind::Query, 1, {{Lit, u"2001-01-01"}}}},
      {u"{fn now()}", {u"{fn now()}", StatementKind::Other, 0, {}}},
      // The text between tokens stays, so that expression columns keep their names.
      {u"SELECT count(*), a+1 FROM t WHERE b>2",
       {u"SELECT count(*), a+1 FROM t WHERE b>:%qpar(1)", StatementKind::Query, 1, {num(u"2", 2)}}},
      // Positions, type sizes and prefixed literals are syntax, not values.
      {u"SELECT Bit, count(*) FROM t GROUP BY 1",
       {u"SELECT Bit, count(*) FROM t GROUP BY 1", StatementKind::Query, 0, {}}},
      {u"SELECT a, b, sum(c) FROM t WHERE d = 3 GROUP BY 1, 2 HAVING sum(c) > 4",
       {u"SELECT a, b, sum(c) FROM t WHERE d = :%qpar(1) GROUP BY 1, 2 HAVING sum(c) > :%qpar(2)",
        StatementKind::Query,
        2,
        {num(u"3", 3), num(u"4", 4)}}},
      {u"SELECT a FROM t GROUP BY a + 1",
       {u"SELECT a FROM t GROUP BY a + :%qpar(1)", StatementKind::Query, 1, {num(u"1", 1)}}},
      {u"SELECT ID, CAST(Betrag AS DECIMAL(10,2)), CAST(x AS CHARACTER VARYING(5)) FROM t WHERE y IN (1, 2)",
       {u"SELECT ID, CAST(Betrag AS DECIMAL(10,2)), CAST(x AS CHARACTER VARYING(5)) FROM t WHERE y IN "
        u"(:%qpar(1), :%qpar(2))",
        StatementKind::Query,
        2,
        {num(u"1", 1), num(u"2", 2)}}},
      {u"SELECT ID, X'00FF', N'abc', x 'y' FROM t",
       {u"SELECT ID, X'00FF', N'abc', x 'y' FROM t", StatementKind::Query, 0, {}}},
      // Statements that answer with rows without starting with SELECT.
      {u"VALUES (1, 'a')",
       {u"VALUES (:%qpar(1), :%qpar(2))", StatementKind::Query, 2, {num(u"1", 1), {Lit, u"a"}}}},
      {u"WITH x(a) AS (SELECT 1) SELECT a FROM x",
       {u"WITH x(a) AS (SELECT 1) SELECT a FROM x", StatementKind::Query, 0, {}}},
      {u"WITH x AS (VALUES (2)) INSERT INTO t SELECT * FROM x",
       {u"WITH x AS (VALUES (:%qpar(1))) INSERT INTO t SELECT * FROM x",
        StatementKind::Other,
        1,
        {num(u"2", 2)}}},
      {u"PRAGMA table_info('t')", {u"PRAGMA table_info('t')", StatementKind::Query, 0, {}}},
      {u"{call p}", {u"p", StatementKind::Call, 0, {}}},
      {u"{?=call Sales.Total(?, 'EUR', , -2)}",
       {u"Sales.Total",
        StatementKind::CallWithResult,
        5,
        {{App, u""}, {App, u""}, {Lit, u"EUR"}, {Omit, u""}, num(u"-2", -2)}}},
      {u"{call p(,5)}", {u"p", StatementKind::Call, 2, {{Omit, u""}, num(u"5", 5)}}},
      {u"{call p(1,)}", {u"p", StatementKind::Call, 2, {num(u"1", 1), {Omit, u""}}}},
      {u"{call p()}", {u"p", StatementKind::Call, 1, {{Omit, u""}}}},
  };
  // Each case starts from an empty record list, since preprocessSql fills the list it is given.
  // Comparing as UTF-8 makes a failure print readable text.
  for (const auto& c : cases) {
    std::vector<ParameterRecord> records;
    // For the call escapes, the text becomes just the procedure name and each argument a record. ?
    // gives Application, an empty slot gives Omitted, so "()" counts one omitted argument. The ?=
    // return marker of {?=call …} is the first of its 5 records.
    const PreprocessedSql out = preprocessSql(c.in, false, records);
    EXPECT_EQ(utf8(out.text), utf8(c.out.text)) << utf8(c.in);
    EXPECT_EQ(out.kind, c.out.kind) << utf8(c.in);
    EXPECT_EQ(out.markerCount, c.out.markers) << utf8(c.in);
    EXPECT_EQ(records, c.out.records) << utf8(c.in);
  }
}

// Records already bound for the two ? markers keep their own values. The literal 5's record is
// inserted at its place between them, so the numbering 1, 2, 3 follows the text order of ? and
// literal alike.
TEST(SqlPreprocessor, LiteralsGoToTheirMarkersPlacesAmongBoundParameters) {
  std::vector<ParameterRecord> bound{{App, u"first"}, {App, u"second"}};
  const PreprocessedSql out = preprocessSql(u"UPDATE t SET a = ?, b = 5, c = ?", false, bound);
  EXPECT_EQ(out.text, u"UPDATE t SET a = :%qpar(1), b = :%qpar(2), c = :%qpar(3)");
  const std::vector<ParameterRecord> expected{{App, u"first"}, num(u"5", 5), {App, u"second"}};
  EXPECT_EQ(bound, expected);
}

// The ? in the select list still counts as the first marker, so the lifted 5 lands after the bound
// record rather than before it.
TEST(SqlPreprocessor, MarkerAmongTheFirstTwoTokensKeepsTheOrder) {
  std::vector<ParameterRecord> bound{{App, u"p1"}};
  preprocessSql(u"SELECT ?, a FROM t WHERE b = 5", false, bound);
  const std::vector<ParameterRecord> expected{{App, u"p1"}, num(u"5", 5)};
  EXPECT_EQ(bound, expected);
}

}  // namespace
}  // namespace kesto::odbc
