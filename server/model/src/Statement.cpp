/*
 * Wraps one prepared SQLite statement for binding values, stepping through rows and reading
 * columns as Value. Every failure becomes a ServerError, and a full disk, a reached size limit or
 * an interrupt gets its own message. commitSettled runs after each finalize, reset and step, the
 * calls that can end a statement's run. The full-disk flag is cleared before each step, so
 * fullText judges only that step.
 */
#include <sqlite3.h>

#include "FullDisk.h"
#include "model/Commits.h"
#include "model/Database.h"
#include "model/ServerError.h"

namespace kesto::server::model {

namespace {

// Takes SQLite's latest message for the connection, so it must run before any other call on db can
// replace it.
[[noreturn]] void fail(sqlite3* db) { throw ServerError(errc::SqlError, {sqlite3_errmsg(db)}); }

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  const char* tail = nullptr;
  // Only the first statement of sql is prepared; the tail after it is not used here.
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, &tail) != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    fail(db);
  }
  // Text holding nothing but blanks or comments prepares without error but yields no statement.
  if (!stmt_) throw ServerError(errc::SqlError, {"leere Anweisung"});
}

// The source keeps db_ but loses its handle, so its destructor finalizes nothing; SQLite treats
// finalizing a null handle as a no-op.
Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) {
  other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    commitSettled();
    db_ = other.db_;
    stmt_ = other.stmt_;
    other.stmt_ = nullptr;
  }
  return *this;
}

// A write statement not stepped to its end commits when it is reset or finalized.
Statement::~Statement() {
  sqlite3_finalize(stmt_);
  commitSettled();
}

int Statement::parameterCount() const { return sqlite3_bind_parameter_count(stmt_); }

void Statement::bind(int index, const Value& value) {
  int rc = SQLITE_OK;
  switch (value.kind()) {
    case Value::Kind::Null:
      rc = sqlite3_bind_null(stmt_, index);
      break;
    case Value::Kind::Integer:
      rc = sqlite3_bind_int64(stmt_, index, value.asInteger());
      break;
    case Value::Kind::Real:
      rc = sqlite3_bind_double(stmt_, index, value.asReal());
      break;
    case Value::Kind::Text:
      // SQLITE_TRANSIENT makes SQLite copy the bytes, so the Value may be destroyed right after
      // binding.
      rc = sqlite3_bind_text64(stmt_, index, value.bytes().data(), value.bytes().size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
      break;
    case Value::Kind::Blob:
      rc = sqlite3_bind_blob64(stmt_, index, value.bytes().data(), value.bytes().size(), SQLITE_TRANSIENT);
      break;
  }
  if (rc != SQLITE_OK) fail(db_);
}

void Statement::bindAll(std::span<const Value> values) {
  // SQLite numbers parameters from 1, so values[0] goes to ?1.
  for (std::size_t i = 0; i < values.size(); ++i) bind(static_cast<int>(i + 1), values[i]);
}

bool Statement::step() {
  clearFullDisk();
  const int rc = sqlite3_step(stmt_);
  commitSettled();
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Code and message are copied before sqlite3_reset, which can replace them. Masking with 0xFF
  // reduces an extended code to its primary code, so every variant of SQLITE_FULL or
  // SQLITE_INTERRUPT matches.
  const int ext = sqlite3_extended_errcode(db_);
  const std::string message = sqlite3_errmsg(db_);
  sqlite3_reset(stmt_);
  // Only primary-key and unique violations count as duplicate keys; other constraint failures stay
  // SqlError.
  if (ext == SQLITE_CONSTRAINT_PRIMARYKEY || ext == SQLITE_CONSTRAINT_UNIQUE)
    throw ServerError(errc::DuplicateKey, {message});
  if ((ext & 0xFF) == SQLITE_FULL) throw ServerError(errc::SqlError, {fullText(db_, message)});
  if ((ext & 0xFF) == SQLITE_INTERRUPT)
    throw ServerError(
        errc::SqlError,
        {"The statement was stopped: cancelled, timed out, its client gone or the server stopping"});
  throw ServerError(errc::SqlError, {message});
}

void Statement::reset() {
  sqlite3_reset(stmt_);
  commitSettled();
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

std::string Statement::columnName(int column) const {
  const char* name = sqlite3_column_name(stmt_, column);
  return name ? name : "";
}

Value Statement::column(int column) const {
  switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
      return Value::integer(sqlite3_column_int64(stmt_, column));
    case SQLITE_FLOAT:
      return Value::real(sqlite3_column_double(stmt_, column));
    case SQLITE_TEXT: {
      // The text pointer is fetched before its byte count, the order SQLite asks for so the count
      // matches the converted text.
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
      return Value::text(std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))));
    }
    case SQLITE_BLOB: {
      const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
      const auto n = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column));
      // A zero-length blob can come back as a null pointer, which is read here as an empty value.
      return Value::blob(p ? std::string(p, n) : std::string());
    }
    default:
      return Value::null();
  }
}

}  // namespace kesto::server::model
