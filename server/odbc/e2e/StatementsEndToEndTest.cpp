// Statements through unixODBC as pyodbc and isql meet them, each group against a server of its
// own, at the registration a user gets: descriptions after schema changes, parameter types,
// labels, blob columns, long SQL text, query timeouts, arrays, Windows-1252's undefined bytes;
// and the generated comparison with sqlite3.
#include "Served.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kesto::e2e {
namespace {

namespace fs = std::filesystem;

void pyodbc(const char* group) {
  Served("statements").pyodbc("pyodbc_statements.py", group, "LANG=C.UTF-8 ");
}

// The same SELECT * after DROP and CREATE gave the old three columns, 7 as '7', and a NUMERIC
// column made pyodbc raise decimal.InvalidOperation.
TEST(PyodbcStatements, ASchemaChangeDescribesTheStatementAnew) { pyodbc("schema"); }
// Every marker was VARCHAR of size 0: fast_executemany cut fractions and refused decimals.
TEST(PyodbcStatements, MarkersTakeTheTypeOfTheirColumn) { pyodbc("parameters"); }
// coalesce(NULL, 'ü') was labelled coalesce(?, 'ü').
TEST(PyodbcStatements, LabelsWithNullAsWritten) { pyodbc("labels"); }
// x'00ff' in a column that also held text came back as the text '\x00ÿ'.
TEST(PyodbcStatements, AColumnHoldingBytesIsBinary) { pyodbc("blobs"); }
// SQL text beyond 32,760 characters was refused with "Norvane Kesto ODBC Error 460."
TEST(PyodbcStatements, LongSqlTextRuns) { pyodbc("long-sql"); }
TEST(PyodbcStatements, SqlTextPastTheValueLimitIsRefusedNamingIt) {
  Served("statements", {"--max-value-mb", "1"})
      .pyodbc("pyodbc_statements.py", "long-sql-limit", "LANG=C.UTF-8 ");
}
// A value past the server's value limit was refused with "Too much long data for one
// execution" (past 256 MB) or SQLite's "string or blob too big", neither naming the limit.
TEST(PyodbcStatements, AValuePastTheValueLimitIsRefusedNamingIt) { pyodbc("long-value-limit"); }
// The client's timeout was ignored at the registration a user gets ("Query Timeout = 0").
TEST(PyodbcStatements, TheClientsQueryTimeoutHoldsByDefault) { pyodbc("timeout"); }
// After fast_executemany failed at set 3 of 5, a statement without markers ran once per set.
TEST(PyodbcStatements, AStatementWithoutMarkersRunsOnceAfterAFailedArray) { pyodbc("array-then-plain"); }
// The five bytes Windows-1252 leaves undefined reached clients whose codec refuses them.
TEST(PyodbcStatements, BytesWindows1252LeavesUndefinedAreErrors) { pyodbc("undefined-bytes"); }

// isql showed the old columns of a table dropped and made anew.
TEST(IsqlStatements, ASchemaChangeDescribesTheStatementAnew) {
  Served s("statements");
  const fs::path script = s.root / "schema.sql";
  std::ofstream(script)
      << "CREATE TABLE Wechsel (id INTEGER, name VARCHAR(20), v VARCHAR(10))\n"
         "INSERT INTO Wechsel VALUES (1, 'alt', 'x')\n"
         "SELECT * FROM Wechsel\n"
         "DROP TABLE Wechsel\n"
         "CREATE TABLE Wechsel (id INTEGER, Spalte2 INTEGER, Betrag NUMERIC(10,2), Größe VARCHAR(5))\n"
         "INSERT INTO Wechsel VALUES (7, 8, 1.25, 'ä€')\n"
         "SELECT * FROM Wechsel\n";
  const CommandResult r =
      runCommand(s.variables() + "LANG=C.UTF-8 isql -v -b -c KestoDSN DEMO demo < " + script.string());
  EXPECT_EQ(r.status, 0) << r.output;
  for (const char* shown : {"Spalte2", "Betrag", "Größe", "1.25", "ä€"})
    EXPECT_NE(r.output.find(shown), std::string::npos) << shown << "\n" << r.output;
}

// sqlite3 and the driver on generated statements over the same rows (fixed seed).
TEST(PyodbcGenerated, AnswersAsSqlite3OnGeneratedStatements) {
  Served("generated").pyodbc("pyodbc_generated.py", "run", "LANG=C.UTF-8 ");
}

}  // namespace
}  // namespace kesto::e2e
