#include "BlobColumns.h"

#include <model/Database.h>
#include <model/ServerError.h>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace kesto::server::odbc {
namespace {

// Each data file's version: it changes with every commit to the file, by any connection.
std::vector<std::uint32_t> dataVersions(sqlite3* db) {
  std::vector<std::uint32_t> versions;
  for (const char* schema : {"main", "FRX"}) {
    unsigned int v = 0;
    if (sqlite3_file_control(db, schema, SQLITE_FCNTL_DATA_VERSION, &v) != SQLITE_OK) v = 0;
    versions.push_back(v);
  }
  return versions;
}

// WITH r(c0, c1, ...) AS (<sql>) SELECT +c2 >= x'', ... FROM r WHERE +c2 >= x'' OR ...: only
// a blob compares at least as large as the empty blob. The unary plus drops the column's
// affinity, which would convert each text of a numeric column before comparing it.
std::string lookingSql(std::string sql, int columnCount, const std::vector<bool>& wanted) {
  while (!sql.empty() && (sql.back() == ';' || std::isspace(static_cast<unsigned char>(sql.back()))))
    sql.pop_back();
  std::string out = "WITH kesto_result(";
  for (int c = 0; c < columnCount; ++c) out += (c ? ", c" : "c") + std::to_string(c);
  // The query on lines of its own: a comment at its end ends before the parenthesis.
  out += ") AS (\n" + sql + "\n) SELECT ";
  std::string test;
  for (std::size_t c = 0; c < wanted.size(); ++c) {
    if (!wanted[c]) continue;
    test += (test.empty() ? "+c" : " OR +c") + std::to_string(c) + " >= x''";
    out += (out.back() == ' ' ? "+c" : ", +c") + std::to_string(c) + " >= x''";
  }
  return out + " FROM kesto_result WHERE " + test;
}

}  // namespace

std::vector<bool> BlobColumns::find(sqlite3* db, const std::string& sql, int columnCount,
                                    const std::vector<model::Value>& values,
                                    const std::vector<bool>& wanted) {
  std::vector<bool> found(wanted.size(), false);
  if (std::none_of(wanted.begin(), wanted.end(), [](bool w) { return w; })) return found;
  const std::vector<std::uint32_t> versions = dataVersions(db);
  const std::int64_t changes = sqlite3_total_changes64(db);
  for (const Known& k : known_)
    if (k.sql == sql && k.values == values && k.wanted == wanted && k.dataVersions == versions &&
        k.changes == changes)
      return k.found;
  std::optional<model::Statement> look;
  try {
    look.emplace(db, lookingSql(sql, columnCount, wanted));
  } catch (const model::ServerError&) {
    // Not a text a query can be wrapped around (a PRAGMA): its description stands.
    return found;
  }
  if (!sqlite3_stmt_readonly(look->handle())) return found;
  for (std::size_t i = 0; i < values.size(); ++i) look->bind(static_cast<int>(i + 1), values[i]);
  std::size_t left = static_cast<std::size_t>(std::count(wanted.begin(), wanted.end(), true));
  // A failure here (the query stopped) is the statement's own.
  while (left > 0 && look->step()) {
    int at = 0;
    for (std::size_t c = 0; c < wanted.size(); ++c) {
      if (!wanted[c]) continue;
      if (!found[c] && sqlite3_column_int(look->handle(), at) != 0) {
        found[c] = true;
        --left;
      }
      ++at;
    }
  }
  if (known_.size() >= kKnownAtMost) known_.erase(known_.begin());
  known_.push_back({sql, values, wanted, versions, changes, found});
  return found;
}

}  // namespace kesto::server::odbc
