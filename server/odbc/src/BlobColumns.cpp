#include "BlobColumns.h"

#include <model/Commits.h>
#include <model/Database.h>
#include <model/ServerError.h>

#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <mutex>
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

constexpr const char* kSchemas[] = {"main", "FRX"};

// The write-ahead logs' sizes and times: they change with a commit of another process, which
// the count of commits does not see.
std::vector<std::int64_t> logStamps(sqlite3* db) {
  std::vector<std::int64_t> stamps;
  for (const char* schema : kSchemas) {
    const char* file = sqlite3_db_filename(db, schema);
    struct stat st {};
    if (!file || !*file || ::stat((std::string(file) + "-wal").c_str(), &st) != 0) {
      stamps.insert(stamps.end(), {-1, -1});
      continue;
    }
    stamps.push_back(st.st_size);
    stamps.push_back(std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec);
  }
  return stamps;
}

bool hasTemporaryObjects(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  const bool any =
      sqlite3_prepare_v2(db, "SELECT 1 FROM temp.sqlite_master", -1, &st, nullptr) != SQLITE_OK ||
      sqlite3_step(st) != SQLITE_DONE;
  sqlite3_finalize(st);
  return any;
}

// Answers every session may use: the same text and values read the same rows while the
// count of commits and the logs stand where they stood when the answer's statement began.
struct SharedAnswer {
  std::string sql;
  std::vector<model::Value> values;
  std::vector<bool> wanted;
  std::uint64_t commits = 0;
  std::vector<std::int64_t> logs;
  std::vector<bool> found;
};

struct SharedAnswers {
  static constexpr std::size_t kAtMost = 32;
  std::mutex mutex;
  std::deque<SharedAnswer> answers;
};

SharedAnswers& shared() {
  static SharedAnswers s;
  return s;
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

std::optional<std::uint64_t> BlobColumns::dataBefore(sqlite3* db) {
  for (const char* schema : {"main", "FRX", "temp"})
    if (sqlite3_txn_state(db, schema) > SQLITE_TXN_NONE) return std::nullopt;
  return model::settledCommits();
}

std::vector<bool> BlobColumns::find(sqlite3* db, const std::string& sql, int columnCount,
                                    const std::vector<model::Value>& values, const std::vector<bool>& wanted,
                                    const std::optional<std::uint64_t>& before) {
  std::vector<bool> found(wanted.size(), false);
  if (std::none_of(wanted.begin(), wanted.end(), [](bool w) { return w; })) return found;
  const std::vector<std::uint32_t> versions = dataVersions(db);
  const std::int64_t changes = sqlite3_total_changes64(db);
  for (const Known& k : known_)
    if (k.sql == sql && k.values == values && k.wanted == wanted && k.dataVersions == versions &&
        k.changes == changes)
      return k.found;
  // No commit began since the count before the statement's first step: it reads what the
  // counted commits left. A temporary table is this connection's alone.
  const bool sharable = before && model::commitsBegun() == *before && !hasTemporaryObjects(db);
  const std::vector<std::int64_t> logs = sharable ? logStamps(db) : std::vector<std::int64_t>{};
  // What this connection changed and has not committed may yet be rolled back, which
  // neither the data versions nor the count of changes show: such answers are not kept.
  const bool changing = std::any_of(std::begin(kSchemas), std::end(kSchemas), [&](const char* schema) {
    return sqlite3_txn_state(db, schema) == SQLITE_TXN_WRITE;
  });
  const auto remember = [&](const std::vector<bool>& answer) {
    if (changing) return answer;
    if (known_.size() >= kKnownAtMost) known_.erase(known_.begin());
    known_.push_back({sql, values, wanted, versions, changes, answer});
    return answer;
  };
  if (sharable) {
    SharedAnswers& s = shared();
    std::lock_guard lock(s.mutex);
    for (const SharedAnswer& a : s.answers)
      if (a.commits == *before && a.logs == logs && a.sql == sql && a.values == values && a.wanted == wanted)
        return remember(a.found);
  }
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
  if (sharable) {
    SharedAnswers& s = shared();
    std::lock_guard lock(s.mutex);
    if (s.answers.size() >= SharedAnswers::kAtMost) s.answers.pop_front();
    s.answers.push_back({sql, values, wanted, *before, logs, found});
  }
  return remember(found);
}

}  // namespace kesto::server::odbc
