// Values through unixODBC as pyodbc and isql meet them, each group against a server of its own:
// re-runs, binary and long values, 64-bit integers, column types, dates and statements that
// return rows without starting with SELECT.
#include "Served.h"

#include <gtest/gtest.h>

#include <fstream>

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
