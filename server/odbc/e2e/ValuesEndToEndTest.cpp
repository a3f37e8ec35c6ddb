// Values through unixODBC as pyodbc and isql meet them, each group against a server of its own:
// re-runs, binary and long values, 64-bit integers, column types, dates and statements that
// return rows without starting with SELECT.
#include "ParameterEncoder.h"
#include "Served.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace kesto::e2e {
namespace {

namespace fs = std::filesystem;

// Runs one group of a pyodbc script against a server of its own; `prefix` sets the locale.
// A data source KestoAnsi with CodePage = 1252 is there besides KestoDSN.
void runScript(const char* script, const char* group, const std::string& prefix = "",
               const char* dsn = "KestoDSN") {
  Served s("values");
  addDataSource(s.root / "ini", "KestoAnsi", s.server->odbcPort(), "CodePage = 1252\n");
  s.pyodbc(script, group, prefix, dsn);
}

void pyodbc(const char* group) { runScript("pyodbc_values.py", group); }

// A text parameter long enough to go up in chunks, after the server forgot the statement
// because the new value changes its column's type: the re-run sent an empty value.
TEST(PyodbcValues, ARunAgainAfterTheServerDroppedTheStatementSendsTheSameValues) { pyodbc("rerun"); }

// Bytes of 255 or fewer went as text (FF became C3 BF, SELECT ? gave a str); longer ones came
// back empty when the statement was run again; a text after them was lost the same way.
TEST(PyodbcValues, BytesStayBytesWhole) { pyodbc("binary"); }

// Timestamp fractions were dropped, extreme and 17-digit numbers went as text or lost digits,
// CAST(... AS DATE) failed with 22008 where SQLite answers a number.
TEST(PyodbcValues, DatesAndNumbersAtFullPrecision) { pyodbc("precise"); }

// Expression columns took the type of their first row: 1.5 after 1 came back as 1, a text
// after a number failed with 22018; integer sums that overflow into reals failed.
TEST(PyodbcValues, AColumnsTypeHoldsEveryValueItReturns) { pyodbc("types"); }

// A TEXT, CLOB, VARCHAR or untyped column was described as VARCHAR(255): a client sizing its
// buffer by the description cut a longer value.
TEST(PyodbcValues, ColumnsWithoutALimitAreLongTypes) { pyodbc("long-columns"); }

// 9223372036854775807 in an INTEGER column "does not fit SQL_C_LONG".
TEST(PyodbcValues, SixtyFourBitIntegersAreReadWhole) { pyodbc("integers"); }

// WITH ... SELECT, VALUES and PRAGMA were run as statements without rows.
TEST(PyodbcValues, WithValuesAndPragmaReturnTheirRows) { pyodbc("rows"); }

void pyodbcText(const char* group, const std::string& locale = "LANG=C.UTF-8 ",
                const char* dsn = "KestoDSN") {
  runScript("pyodbc_text.py", group, locale, dsn);
}

// Characters of Windows-1252 beyond Latin-1 came back as "?", a literal with an umlaut found
// nothing, text parameters from pyodbc as it comes were refused, labels grew bytes.
// pyodbc as it comes read text beyond ASCII with bytes appended ('ä' as 'ä\x00'): the manager
// converted SQL_C_WCHAR reads itself, counting the bytes of UTF-8 as characters.
TEST(PyodbcText, EveryWindows1252CharacterRoundTripsForAUtf8Client) { pyodbcText("utf8"); }
TEST(PyodbcText, EveryWindows1252CharacterRoundTripsForAUtf8ClientReadingNarrowText) {
  pyodbcText("utf8-char");
}
TEST(PyodbcText, EveryWindows1252CharacterRoundTripsForAClientThatSaysWindows1252) {
  pyodbcText("cp1252-key");
}
TEST(PyodbcText, EveryWindows1252CharacterRoundTripsForADataSourceThatSaysWindows1252) {
  pyodbcText("cp1252-dsn", "LANG=C.UTF-8 ", "KestoAnsi");
}
// Values of TEXT, CLOB and BLOB columns, short, one element long and longer, German and
// beyond Windows-1252, for a UTF-8 client and for Windows-1252 ones.
TEST(PyodbcText, LongColumnsComeBackWholeForEveryClient) {
  for (const char* group : {"long-columns-utf8", "long-columns-cp1252-key", "long-columns-cp1252-wide"}) {
    SCOPED_TRACE(group);
    pyodbcText(group);
  }
}
// Such a text as a parameter was sent as Windows-1252 and refused with 22018.
TEST(PyodbcText, LongTextParametersBeyondWindows1252ArriveExactly) {
  for (const char* group : {"long-upload-utf8", "long-upload-cp1252-wide"}) {
    SCOPED_TRACE(group);
    pyodbcText(group);
  }
}
TEST(PyodbcText, EveryWindows1252CharacterRoundTripsInAWindows1252Locale) {
  const fs::path locales = fs::path(::testing::TempDir()) / ("kesto-locales-" + std::to_string(::getpid()));
  fs::create_directories(locales);
  const CommandResult made =
      runCommand("localedef -i de_DE -f CP1252 " + (locales / "de_DE.CP1252").string());
  if (!fs::exists(locales / "de_DE.CP1252"))
    GTEST_SKIP() << "no Windows-1252 locale can be made here: " << made.output;
  pyodbcText("cp1252-locale", "LOCPATH=" + locales.string() + " LANG=de_DE.CP1252 LC_ALL=de_DE.CP1252 ");
  std::error_code ignored;
  fs::remove_all(locales, ignored);
}
// A character the client's code page cannot hold is an error (22018), never a "?".
TEST(PyodbcText, ACharacterTheCodePageLacksIsAnError) { pyodbcText("cannot-hold"); }
// Computed text of more than 32,767 characters failed with "Value too long".
TEST(PyodbcText, ComputedTextTooLongForOneElementIsReadInPieces) { pyodbcText("long"); }

// isql and iusql on a UTF-8 terminal: the server saw the bytes of UTF-8 as characters of their
// own, so a literal matched only what the same client had stored and "€" was three characters.
TEST(IsqlText, UmlautsAndEuroInLiteralsAndResultsOnAUtf8Terminal) {
  Served s("values");
  const fs::path script = s.root / "text.sql";
  for (const char* program : {"isql", "iusql"}) {
    std::ofstream(script) << "DROP TABLE IF EXISTS Werkzeug\n"
                             "CREATE TABLE Werkzeug (Name VARCHAR(40))\n"
                             "INSERT INTO Werkzeug (Name) VALUES ('Säge „Profi“ – 12 €')\n"
                             "SELECT Name, 'gefunden' FROM Werkzeug WHERE Name = 'Säge „Profi“ – 12 €'\n"
                             "SELECT length(Name), unicode(substr(Name, 19)), 'Längen' FROM Werkzeug\n";
    // iusql copies a string onto itself (strncpy), which the sanitizer runtime would stop.
    const CommandResult r =
        runCommand(s.variables() + "ASAN_OPTIONS=detect_leaks=0:replace_str=0 LANG=C.UTF-8 " + program +
                   " -v -b KestoDSN DEMO demo < " + script.string());
    EXPECT_EQ(r.status, 0) << program << "\n" << r.output;
    for (const char* shown : {"Säge „Profi“ – 12 €", "gefunden", "Längen"})
      EXPECT_NE(r.output.find(shown), std::string::npos) << program << ": " << shown << "\n" << r.output;
    // iusql makes UTF-16 of its input byte by byte itself: only isql's text is counted.
    if (std::string(program) == "iusql") continue;
    EXPECT_NE(r.output.find("19"), std::string::npos) << program << ": 19 characters\n" << r.output;
    EXPECT_NE(r.output.find("8364"), std::string::npos) << program << ": the euro sign is one character\n"
                                                        << r.output;
  }
}

// A TEXT column was described as VARCHAR(255); a value longer than a bound buffer must say
// how long it is, and SQLGetData gives it whole in pieces.
TEST(OdbcValues, ALongTextColumnIsDescribedLongAndReadWholeInPieces) {
  Served s("values");
  Handles h;
  h.connect();
  std::string text;
  while (text.size() < 1400) text += "Lagerbestand pruefen, Preise aktualisieren, Regale auffuellen. ";
  text.resize(1400);
  const std::string insert = "INSERT INTO Notiz VALUES ('" + text + "')";
  for (const std::string& sql : {std::string("CREATE TABLE Notiz (t TEXT)"), insert}) {
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(h.hstmt, (SQLCHAR*)sql.c_str(), SQL_NTS))) << diagnostic(h.hstmt);
    SQLFreeStmt(h.hstmt, SQL_CLOSE);
  }
  const auto select = [&] {
    SQLFreeStmt(h.hstmt, SQL_CLOSE);
    SQLFreeStmt(h.hstmt, SQL_UNBIND);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(h.hstmt, (SQLCHAR*)"SELECT t FROM Notiz", SQL_NTS)))
        << diagnostic(h.hstmt);
  };
  select();
  SQLSMALLINT type = 0, scale = 0, nullable = 0;
  SQLULEN size = 0;
  ASSERT_EQ(SQLDescribeCol(h.hstmt, 1, nullptr, 0, nullptr, &type, &size, &scale, &nullable), SQL_SUCCESS);
  EXPECT_EQ(type, SQL_LONGVARCHAR);
  EXPECT_EQ(size, 2147483647u);
  char typeName[32] = "";
  SQLColAttribute(h.hstmt, 1, SQL_DESC_TYPE_NAME, typeName, sizeof typeName, nullptr, nullptr);
  EXPECT_STREQ(typeName, "LONGVARCHAR");

  char bound[256] = "";
  SQLLEN length = 0;
  SQLBindCol(h.hstmt, 1, SQL_C_CHAR, bound, sizeof bound, &length);
  EXPECT_EQ(SQLFetch(h.hstmt), SQL_SUCCESS_WITH_INFO);
  EXPECT_EQ(stateOf(SQL_HANDLE_STMT, h.hstmt).substr(0, 5), "01004");
  EXPECT_EQ(length, 1400);
  EXPECT_EQ(std::string(bound), text.substr(0, 255));

  select();
  ASSERT_TRUE(SQL_SUCCEEDED(SQLFetch(h.hstmt))) << diagnostic(h.hstmt);
  std::string whole;
  std::vector<SQLLEN> lengths;
  for (int pieces = 0; pieces < 100; ++pieces) {
    char piece[101] = "";
    const SQLRETURN r = SQLGetData(h.hstmt, 1, SQL_C_CHAR, piece, sizeof piece, &length);
    if (r == SQL_NO_DATA) break;
    ASSERT_TRUE(SQL_SUCCEEDED(r)) << diagnostic(h.hstmt);
    if (r == SQL_SUCCESS_WITH_INFO) {
      EXPECT_EQ(stateOf(SQL_HANDLE_STMT, h.hstmt).substr(0, 5), "01004");
    }
    lengths.push_back(length);
    whole += piece;
  }
  EXPECT_EQ(whole, text);
  ASSERT_FALSE(lengths.empty());
  EXPECT_EQ(lengths.front(), 1400);
  EXPECT_EQ(lengths.size(), 14u);
}

// isql cut a longer value in a TEXT column at 255 characters, not at its own widest column (300).
TEST(IsqlValues, ALongTextColumnIsShownAsFarAsIsqlShowsValues) {
  Served s("values");
  std::string text;
  while (text.size() < 1400) text += "Preise aktualisieren, Regale auffuellen. ";
  text.resize(1400);
  const fs::path script = s.root / "long.sql";
  std::ofstream(script) << "CREATE TABLE Notiz (t TEXT)\nINSERT INTO Notiz VALUES ('" << text
                        << "')\nSELECT t FROM Notiz\n";
  const CommandResult r = runCommand(s.variables() + "isql -v -b KestoDSN DEMO demo < " + script.string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find(text.substr(0, 297) + "...|"), std::string::npos) << r.output;
}

// NUMERIC(10,3) showed 1.2345 as 1.235, so that the row shown was not found by its value;
// digits beyond a column's declared size and a timestamp's fraction were cut from the table.
TEST(IsqlValues, NumbersAndTimestampsAreShownAsStored) {
  Served s("values");
  const fs::path script = s.root / "numbers.sql";
  std::ofstream(script)
      << "CREATE TABLE pf (id INTEGER, amt NUMERIC(10,3), klein NUMERIC(5,2), ts TIMESTAMP)\n"
         "INSERT INTO pf VALUES (1, 1.2345, 1234.5678, '2024-02-29 23:59:59.123456')\n"
         "INSERT INTO pf VALUES (2, 0.1 + 0.2, -0.00001, NULL)\n"
         "SELECT id, amt, klein, ts FROM pf ORDER BY id\n"
         "SELECT 'gefunden', id FROM pf WHERE amt = 1.2345 AND klein = 1234.5678\n";
  const CommandResult r = runCommand(s.variables() + "isql -v -b KestoDSN DEMO demo < " + script.string());
  EXPECT_EQ(r.status, 0) << r.output;
  for (const char* shown : {"| 1.2345 ", "| 1234.5678 ", "| 2024-02-29 23:59:59.123456 ",
                            "| 0.30000000000000004 ", "| -0.00001 ", "| gefunden"})
    EXPECT_NE(r.output.find(shown), std::string::npos) << shown << "\n" << r.output;
}

// A SQL_C_NUMERIC target was refused with 07006. As a C client sets it: bound, then its
// precision and scale set in the application row descriptor; read with SQL_ARD_TYPE; and
// SQLGetData's default scale 0. Places beyond the scale are cut with 01S07, whole digits
// beyond the precision are 22003; values stored as numbers, text, reals and integers.
TEST(OdbcValues, NumericTargetsTakeTheScaleTheApplicationSet) {
  Served s("values");
  Handles h;
  h.connect();
  const std::string digits30 = "123456789012345678901234567890";
  for (const std::string& sql :
       {std::string("CREATE TABLE pn (id INTEGER, amt NUMERIC(10,3), t TEXT, r REAL, i INTEGER)"),
        std::string("INSERT INTO pn VALUES (1, 1.2345, '-12345.6789', -0.5, 42)"),
        std::string("INSERT INTO pn VALUES (2, -0.0004, '") + digits30 + ".12345678', 0, -7)",
        std::string("INSERT INTO pn VALUES (3, 0, '0', 1e20, 9223372036854775807)")}) {
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(h.hstmt, (SQLCHAR*)sql.c_str(), SQL_NTS)))
        << sql << diagnostic(h.hstmt);
    SQLFreeStmt(h.hstmt, SQL_CLOSE);
  }
  SQLHDESC ard = nullptr;
  ASSERT_EQ(SQLGetStmtAttr(h.hstmt, SQL_ATTR_APP_ROW_DESC, &ard, 0, nullptr), SQL_SUCCESS)
      << diagnostic(h.hstmt);
  ASSERT_NE(ard, nullptr);

  struct Case {
    const char* column;
    SQLSMALLINT precision, scale;
    const char* state[3];  // per row: "" for SQL_SUCCESS
    std::string value[3];
  };
  const Case cases[] = {
      {"amt", 10, 3, {"01S07", "01S07", ""}, {"1.234", "0.000", "0.000"}},
      {"amt", 10, 4, {"", "", ""}, {"1.2345", "-0.0004", "0.0000"}},
      {"amt", 5, 0, {"01S07", "01S07", ""}, {"1", "0", "0"}},
      {"t", 9, 4, {"", "22003", ""}, {"-12345.6789", "", "0.0000"}},
      {"t", 38, 8, {"", "", ""}, {"-12345.67890000", digits30 + ".12345678", "0.00000000"}},
      {"r", 3, 1, {"", "", "22003"}, {"-0.5", "0.0", ""}},
      {"r", 38, 2, {"", "", ""}, {"-0.50", "0.00", "100000000000000000000.00"}},
      {"i", 19, 0, {"", "", ""}, {"42", "-7", "9223372036854775807"}},
      {"i", 18, 0, {"", "", "22003"}, {"42", "-7", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " at (" + std::to_string(c.precision) + "," +
                 std::to_string(c.scale) + ")");
    SQLFreeStmt(h.hstmt, SQL_CLOSE);
    SQLFreeStmt(h.hstmt, SQL_UNBIND);
    const std::string select = std::string("SELECT ") + c.column + " FROM pn ORDER BY id";
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(h.hstmt, (SQLCHAR*)select.c_str(), SQL_NTS)))
        << diagnostic(h.hstmt);
    SQL_NUMERIC_STRUCT bound{};
    SQLLEN indicator = 0;
    ASSERT_EQ(SQLBindCol(h.hstmt, 1, SQL_C_NUMERIC, &bound, sizeof bound, &indicator), SQL_SUCCESS);
    // As the ODBC reference's example does it: type, precision, scale, then the data pointer.
    ASSERT_EQ(SQLSetDescField(ard, 1, SQL_DESC_TYPE, (SQLPOINTER)SQL_C_NUMERIC, 0), SQL_SUCCESS);
    ASSERT_EQ(SQLSetDescField(ard, 1, SQL_DESC_PRECISION, (SQLPOINTER)(intptr_t)c.precision, 0), SQL_SUCCESS);
    ASSERT_EQ(SQLSetDescField(ard, 1, SQL_DESC_SCALE, (SQLPOINTER)(intptr_t)c.scale, 0), SQL_SUCCESS);
    ASSERT_EQ(SQLSetDescField(ard, 1, SQL_DESC_DATA_PTR, &bound, 0), SQL_SUCCESS);
    SQLSMALLINT scale = -1;
    ASSERT_EQ(SQLGetDescField(ard, 1, SQL_DESC_SCALE, &scale, 0, nullptr), SQL_SUCCESS);
    EXPECT_EQ(scale, c.scale);
    for (int row = 0; row < 3; ++row) {
      SCOPED_TRACE("row " + std::to_string(row + 1));
      bound = {};
      const SQLRETURN r = SQLFetch(h.hstmt);
      const std::string expected = c.state[row];
      if (expected.empty()) {
        ASSERT_EQ(r, SQL_SUCCESS) << diagnostic(h.hstmt);
      } else if (expected == "01S07") {
        ASSERT_EQ(r, SQL_SUCCESS_WITH_INFO);
        EXPECT_EQ(stateOf(SQL_HANDLE_STMT, h.hstmt).substr(0, 5), "01S07");
      } else {
        ASSERT_EQ(r, SQL_ERROR);
        EXPECT_EQ(stateOf(SQL_HANDLE_STMT, h.hstmt).substr(0, 5), expected);
        continue;
      }
      EXPECT_EQ(odbc::numericStructText(bound), c.value[row]);
      EXPECT_EQ(bound.precision, c.precision);
      EXPECT_EQ(bound.scale, c.scale);
      EXPECT_EQ(indicator, static_cast<SQLLEN>(sizeof bound));
    }
  }

  // SQLGetData: SQL_C_NUMERIC takes the default scale 0; SQL_ARD_TYPE the descriptor's.
  SQLFreeStmt(h.hstmt, SQL_CLOSE);
  SQLFreeStmt(h.hstmt, SQL_UNBIND);
  ASSERT_TRUE(
      SQL_SUCCEEDED(SQLExecDirect(h.hstmt, (SQLCHAR*)"SELECT amt, amt FROM pn ORDER BY id", SQL_NTS)));
  ASSERT_EQ(SQLSetDescField(ard, 2, SQL_DESC_TYPE, (SQLPOINTER)SQL_C_NUMERIC, 0), SQL_SUCCESS);
  ASSERT_EQ(SQLSetDescField(ard, 2, SQL_DESC_PRECISION, (SQLPOINTER)12, 0), SQL_SUCCESS);
  ASSERT_EQ(SQLSetDescField(ard, 2, SQL_DESC_SCALE, (SQLPOINTER)5, 0), SQL_SUCCESS);
  ASSERT_EQ(SQLFetch(h.hstmt), SQL_SUCCESS) << diagnostic(h.hstmt);
  SQL_NUMERIC_STRUCT whole{}, places{};
  SQLLEN indicator = 0;
  ASSERT_EQ(SQLGetData(h.hstmt, 1, SQL_C_NUMERIC, &whole, sizeof whole, &indicator), SQL_SUCCESS_WITH_INFO);
  EXPECT_EQ(stateOf(SQL_HANDLE_STMT, h.hstmt).substr(0, 5), "01S07");
  EXPECT_EQ(odbc::numericStructText(whole), "1");
  ASSERT_EQ(SQLGetData(h.hstmt, 2, SQL_ARD_TYPE, &places, sizeof places, &indicator), SQL_SUCCESS)
      << diagnostic(h.hstmt);
  EXPECT_EQ(odbc::numericStructText(places), "1.23450");
  EXPECT_EQ(places.precision, 12);

  // A scale beyond the precision is refused when the record is bound, not at a fetch.
  ASSERT_EQ(SQLSetDescField(ard, 1, SQL_DESC_TYPE, (SQLPOINTER)SQL_C_NUMERIC, 0), SQL_SUCCESS);
  ASSERT_EQ(SQLSetDescField(ard, 1, SQL_DESC_PRECISION, (SQLPOINTER)3, 0), SQL_SUCCESS);
  ASSERT_EQ(SQLSetDescField(ard, 1, SQL_DESC_SCALE, (SQLPOINTER)4, 0), SQL_SUCCESS);
  EXPECT_EQ(SQLSetDescField(ard, 1, SQL_DESC_DATA_PTR, &whole, 0), SQL_ERROR);

  // The same rule for the other targets of columns whose declared type SQLite does not
  // enforce: 3.7 in an INTEGER column read as SQL_C_LONG, a timestamp in a VARCHAR(20) column
  // read as a date. They gave 01004, which says a text was cut.
  SQLFreeStmt(h.hstmt, SQL_CLOSE);
  SQLFreeStmt(h.hstmt, SQL_UNBIND);
  for (const char* sql :
       {"CREATE TABLE pd (n INTEGER, d VARCHAR(20))", "INSERT INTO pd VALUES (3.7, '2024-02-29 13:45:00')"}) {
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(h.hstmt, (SQLCHAR*)sql, SQL_NTS))) << sql << diagnostic(h.hstmt);
    SQLFreeStmt(h.hstmt, SQL_CLOSE);
  }
  ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(h.hstmt, (SQLCHAR*)"SELECT n, d FROM pd", SQL_NTS)));
  ASSERT_EQ(SQLFetch(h.hstmt), SQL_SUCCESS) << diagnostic(h.hstmt);
  SQLINTEGER n = 0;
  ASSERT_EQ(SQLGetData(h.hstmt, 1, SQL_C_LONG, &n, 0, &indicator), SQL_SUCCESS_WITH_INFO);
  EXPECT_EQ(stateOf(SQL_HANDLE_STMT, h.hstmt).substr(0, 5), "01S07");
  EXPECT_EQ(n, 3);
  SQL_DATE_STRUCT date{};
  ASSERT_EQ(SQLGetData(h.hstmt, 2, SQL_C_TYPE_DATE, &date, 0, &indicator), SQL_SUCCESS_WITH_INFO)
      << diagnostic(h.hstmt);
  EXPECT_EQ(stateOf(SQL_HANDLE_STMT, h.hstmt).substr(0, 5), "01S07");
  EXPECT_EQ(date.day, 29);
}

TEST(IsqlValues, WithValuesAndPragmaReturnTheirRows) {
  Served s("values");
  const fs::path script = s.root / "rows.sql";
  std::ofstream(script) << "VALUES (41, 'einundvierzig')\n"
                           "WITH x(a) AS (SELECT 'mit') SELECT a FROM x\n"
                           "PRAGMA table_info('Typen')\n";
  const CommandResult r = runCommand(s.variables() + "isql -v -b KestoDSN DEMO demo < " + script.string());
  EXPECT_EQ(r.status, 0) << r.output;
  for (const char* shown : {"einundvierzig", "mit", "Betrag"})
    EXPECT_NE(r.output.find(shown), std::string::npos) << shown << "\n" << r.output;
}

}  // namespace
}  // namespace kesto::e2e
