/*
 * Wraps one SQLite connection that opens sqluser.db as main and attaches frx.db as FRX, so class
 * tables named "FRX.X" live in the second file. Both files run in write-ahead mode, with optional
 * size and value limits taken from process-wide settings. Each connection's page-cache size feeds
 * a shared total that requestDone keeps bounded. Class rows are read, written and deleted by the
 * ID that joinId builds from the key parts, and transactions nest by a counter so that only the
 * outermost level reaches SQLite. Each sqlite3_exec here is followed by commitSettled, pairing
 * with the hook that countCommits installs.
 */
#include "model/Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <system_error>

#include "FullDisk.h"
#include "model/Commits.h"
#include "model/ServerError.h"

namespace kesto::server::model {

namespace {

constexpr const char* kMainFile = "sqluser.db";
constexpr const char* kFrxFile = "frx.db";

// Doubles any embedded quote, so a"b becomes "a""b".
std::string quoteName(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// "FRX.ArtHaupt1" -> FRX."ArtHaupt1"; a name without schema stays in main.
std::string tableName(std::string_view table) {
  // Only the first dot splits the name, and the schema part is left unquoted.
  const auto dot = table.find('.');
  if (dot == std::string_view::npos) return quoteName(table);
  return std::string(table.substr(0, dot)) + "." + quoteName(table.substr(dot + 1));
}

bool isKeyColumn(const ClassDef& cls, std::string_view column) {
  for (const auto& k : cls.idParts)
    if (equalsNoCase(k, column)) return true;
  return false;
}

// Zero, the starting value, means no limit. The setters below change the limits only for
// connections opened afterwards, since both are read during construction.
std::atomic<std::uint64_t> g_dataFileLimit{0};
std::atomic<std::uint64_t> g_valueLimit{0};

// Write-ahead log with synchronous=NORMAL: a commit costs no disk flush, and what was
// committed survives a crash of the server process (only a crash of the machine may lose
// the last commits). The page limit caps each file at the configured size.
void configure(sqlite3* db) {
  // Each schema is its own file with its own journal and page count. For example, a limit of
  // 10,000,000 bytes with 4096-byte pages allows 2441 pages, and a limit smaller than one page
  // still gives 1.
  for (const char* schema : {"main", "FRX"}) {
    const std::string s(schema);
    std::string sql = "PRAGMA " + s + ".journal_mode = WAL; PRAGMA " + s + ".synchronous = NORMAL;";
    if (const std::uint64_t limit = g_dataFileLimit.load()) {
      Statement size(db, "PRAGMA " + s + ".page_size");
      const std::uint64_t page = size.step() ? static_cast<std::uint64_t>(size.column(0).asInteger()) : 4096;
      sql += "PRAGMA " + s + ".max_page_count = " + std::to_string(std::max<std::uint64_t>(1, limit / page)) +
             ";";
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // Pairs with the commit hook from countCommits, so the settled count catches up even when this
    // statement committed.
    commitSettled();
    if (rc != SQLITE_OK) {
      const std::string message = error ? error : sqlite3_errmsg(db);
      sqlite3_free(error);
      throw ServerError(errc::SqlError, {message});
    }
  }
}

}  // namespace

// Without the statistics SQLite's allocations go straight to malloc: a recursive query
// allocates and frees for every row, and sessions computing side by side then waited on
// one mutex for the whole process. Their soft heap limit goes with them: the page caches
// are bounded at the end of each request instead (requestDone).
void configureSqlite() { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); }

namespace {
// The sum of the page-cache bytes each open Database last reported in requestDone.
std::atomic<std::int64_t> g_keptCache{0};

// Reports 0 when the status call fails.
std::int64_t cacheUsed(sqlite3* db) {
  int used = 0, highest = 0;
  return sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0) == SQLITE_OK ? used : 0;
}
}  // namespace

std::int64_t keptCache() { return g_keptCache.load(std::memory_order_relaxed); }

// keptCache() minus this connection's own entry is what the other connections hold. For example,
// others at 40 MB and this one now at 30 MB put 70 MB against kKeptCacheLimit; only when that is
// exceeded is this connection's cache released and measured again.
void Database::requestDone() {
  std::int64_t used = cacheUsed(db_);
  if (keptCache() - keptCache_ + used > kKeptCacheLimit) {
    sqlite3_db_release_memory(db_);
    used = cacheUsed(db_);
  }
  // Publishes only the difference, so the shared total stays the sum of every connection's last
  // figure.
  g_keptCache.fetch_add(used - keptCache_, std::memory_order_relaxed);
  keptCache_ = used;
}

void setDataFileLimit(std::uint64_t bytes) { g_dataFileLimit = bytes; }
void setValueLimit(std::uint64_t bytes) { g_valueLimit = bytes; }
std::uint64_t valueLimit() { return g_valueLimit.load(); }
std::uint64_t dataFileLimit() { return g_dataFileLimit.load(); }

// Joins the parts with "||": {"1", "K", "100"} gives "1||K||100", and no parts give "".
std::string joinId(std::span<const std::string> parts) {
  std::string id;
  for (std::size_t i = 0; i < parts.size(); ++i) id += (i ? "||" : "") + parts[i];
  return id;
}

Database::Database(const std::filesystem::path& folder) : folder_(folder) {
  watchForFullDisk();
  const std::string main = (folder / kMainFile).string();
  // One connection serves one thread at a time: SQLite's own locking around every call is
  // not needed (it cost more than the stepping when rows are read).
  if (sqlite3_open_v2(main.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    // db_ is null when no handle could be allocated; otherwise the failed handle still has to be
    // closed.
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw ServerError(errc::SqlError, {message + ": " + main});
  }
  lockWait_.install(db_);
  // Installed before any statement runs, so every commit on this connection is counted.
  countCommits(db_);
  if (const std::uint64_t limit = g_valueLimit.load())
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, static_cast<int>(std::min<std::uint64_t>(limit, 1000000000)));
  // A throwing constructor runs no destructor, so the handle is closed here before the exception
  // is rethrown.
  try {
    Statement attach(db_, "ATTACH DATABASE ?1 AS FRX");
    attach.bind(1, Value::text((folder / kFrxFile).string()));
    attach.step();
    configure(db_);
    installQueryGuard();
  } catch (...) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

Database::~Database() {
  // Removes this connection's share first, then rolls back any open transaction; commitSettled
  // pairs with that exec.
  g_keptCache.fetch_sub(keptCache_, std::memory_order_relaxed);
  if (level_ > 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  commitSettled();
  sqlite3_close_v2(db_);
}

// An empty check removes the handler. The handler holds this object's address, and a true result
// makes SQLite stop the running statement.
void Database::setInterruptCheck(std::function<bool()> check) {
  interruptCheck_ = std::move(check);
  if (!interruptCheck_) {
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    return;
  }
  // Every few thousand virtual-machine steps: often enough to stop within milliseconds.
  sqlite3_progress_handler(
      db_, 4000, [](void* self) { return static_cast<Database*>(self)->interruptCheck_() ? 1 : 0; }, this);
}

Statement Database::prepare(std::string_view sql) { return Statement(db_, sql); }

void Database::exec(std::string_view sql) {
  char* error = nullptr;
  const std::string text(sql);
  clearFullDisk();
  const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
  commitSettled();
  if (rc != SQLITE_OK) {
    const std::string message = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    // rc & 0xFF takes the primary code out of an extended one, so every full-disk variant gets
    // fullText's message.
    throw ServerError(errc::SqlError, {(rc & 0xFF) == SQLITE_FULL ? fullText(db_, message) : message});
  }
}

// Returns the first column of the first row, or nullopt when the statement yields no row.
std::optional<Value> Database::scalar(std::string_view sql, std::span<const Value> params) {
  Statement st = prepare(sql);
  st.bindAll(params);
  if (!st.step()) return std::nullopt;
  return st.column(0);
}

std::optional<Row> Database::load(const ClassDef& cls, std::string_view id) {
  if (!cls.persistent()) throw ServerError(errc::UnknownClass, {cls.name});
  Statement st = prepare("SELECT * FROM " + tableName(cls.table) + " WHERE ID = ?1");
  st.bind(1, Value::text(std::string(id)));
  if (!st.step()) return std::nullopt;
  Row row;
  // The keys are the table's column names, ID and the key parts included.
  for (int i = 0; i < st.columnCount(); ++i) row.set(st.columnName(i), st.column(i));
  return row;
}

void Database::update(const ClassDef& cls, std::string_view id, const Row& changes) {
  if (changes.empty()) return;
  std::string sql = "UPDATE " + tableName(cls.table) + " SET ";
  std::vector<Value> values;
  for (const auto& [column, value] : changes.columns()) {
    // ID and the key columns cannot change, since ID is built from the key parts. For example,
    // changing Name and PLZ on FRX.Konto gives UPDATE FRX."Konto" SET "Name" = ?1, "PLZ" = ?2
    // WHERE ID = ?3.
    if (isKeyColumn(cls, column) || equalsNoCase(column, "ID"))
      throw ServerError(errc::BadValue, {column, value.toText()});
    sql += (values.empty() ? "" : ", ") + quoteName(column) + " = ?" + std::to_string(values.size() + 1);
    values.push_back(value);
  }
  sql += " WHERE ID = ?" + std::to_string(values.size() + 1);
  values.push_back(Value::text(std::string(id)));
  Statement st = prepare(sql);
  st.bindAll(values);
  st.step();
  // No changed row means no row had this ID.
  if (sqlite3_changes(db_) == 0) throw ServerError(errc::NoSuchObject, {cls.name, std::string(id)});
}

std::string Database::insert(const ClassDef& cls, const Row& values) {
  if (!cls.persistent()) throw ServerError(errc::UnknownClass, {cls.name});
  std::vector<std::string> keys;
  for (const auto& k : cls.idParts) {
    const Value* v = values.find(k);
    // Every key part must be present and non-empty. Any ID column in values is skipped below and
    // replaced by the joined ID.
    if (!v || v->toText().empty()) throw ServerError(errc::MissingField, {k});
    keys.push_back(v->toText());
  }
  const std::string id = joinId(keys);
  std::string columns = "ID";
  std::string marks = "?1";
  std::vector<Value> bound{Value::text(id)};
  for (const auto& [column, value] : values.columns()) {
    if (equalsNoCase(column, "ID")) continue;
    columns += ", " + quoteName(column);
    bound.push_back(value);
    marks += ", ?" + std::to_string(bound.size());
  }
  Statement st = prepare("INSERT INTO " + tableName(cls.table) + " (" + columns + ") VALUES (" + marks + ")");
  st.bindAll(bound);
  try {
    st.step();
  } catch (const ServerError& e) {
    // Rethrown with the joined ID, so the error names the object.
    if (e.code() == errc::DuplicateKey) throw ServerError(errc::DuplicateKey, {id});
    throw;
  }
  return id;
}

bool Database::remove(const ClassDef& cls, std::string_view id) {
  if (!cls.persistent()) throw ServerError(errc::UnknownClass, {cls.name});
  Statement st = prepare("DELETE FROM " + tableName(cls.table) + " WHERE ID = ?1");
  st.bind(1, Value::text(std::string(id)));
  st.step();
  // True only when a row with this ID existed.
  return sqlite3_changes(db_) > 0;
}

Statement Database::run(const QueryDef& query, std::span<const Value> params) {
  Statement st = prepare(query.sql);
  const int wanted = st.parameterCount();
  for (int i = 1; i <= wanted; ++i)
    st.bind(i, std::size_t(i) <= params.size() ? params[std::size_t(i) - 1] : Value::text(""));
  return st;
}

void Database::transactionStart(Locking locking) {
  // Only the outermost level sends BEGIN; IMMEDIATE takes the write lock right away instead of at
  // the first write.
  if (level_ == 0) exec(locking == Locking::WriteAtStart ? "BEGIN IMMEDIATE" : "BEGIN");
  ++level_;
}

void Database::transactionCommit() {
  if (level_ == 0) return;
  // If COMMIT throws, level_ is not lowered, so a following transactionRollback still sees the
  // open transaction.
  if (level_ == 1) {
    exec("COMMIT");
    LockWait::lockReleased();
  }
  --level_;
}

void Database::transactionRollback() {
  if (level_ > 0) {
    // SQLite ends a transaction itself on some errors (a full disk): nothing is left to undo.
    if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
    LockWait::lockReleased();
  }
  // A rollback at any depth ends the whole transaction.
  level_ = 0;
}

void createClassTables(Database& db, const Catalog& catalog) {
  for (const auto& cls : catalog.classes()) {
    if (!cls.persistent()) continue;
    // IF NOT EXISTS leaves existing tables as they are, so later changes to a class's properties
    // do not reach those tables.
    std::string sql = "CREATE TABLE IF NOT EXISTS " + tableName(cls.table) + " (ID VARCHAR(100) PRIMARY KEY";
    for (const auto& k : cls.idParts)
      if (!cls.findProperty(k)) sql += ", " + quoteName(k) + " VARCHAR(30) NOT NULL";
    for (const auto& p : cls.properties)
      sql += ", " + quoteName(p.column) + " " + (p.sqlType.empty() ? "VARCHAR(255)" : p.sqlType);
    db.exec(sql + ")");
  }
}

// Removal errors are ignored through ec, so a file that is not there is no failure.
void prepareFolder(const std::filesystem::path& folder, const Seeder& seed, bool reset) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) throw ServerError(errc::SqlError, {"Ordner " + folder.string() + ": " + ec.message()});
  if (reset) {
    for (const char* name : {kMainFile, kFrxFile}) {
      std::filesystem::remove(folder / name, ec);
      for (const char* suffix : {"-journal", "-wal", "-shm"})
        std::filesystem::remove(folder / (std::string(name) + suffix), ec);
    }
  }
  Database db(folder);
  const auto version = db.scalar("PRAGMA main.user_version");
  // A nonzero user_version marks a folder that is already seeded, and it is not seeded again.
  if (version && version->asInteger() != 0) return;
  // One transaction: a seed that fails leaves the folder unseeded for the next start.
  db.exec("BEGIN");
  try {
    seed(db);
    db.exec("PRAGMA main.user_version = 1");
    db.exec("COMMIT");
  } catch (...) {
    // A plain ROLLBACK rather than exec, so a rollback error cannot replace the seeder's
    // exception.
    sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    commitSettled();
    throw;
  }
}

}  // namespace kesto::server::model
