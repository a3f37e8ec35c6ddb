#include "Statements.h"

#include "MarkerColumns.h"
#include "SqlText.h"

#include <listvalue/Text.h>
#include <odbclink/Protocol.h>
#include <text/CodePage.h>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

namespace kesto::server::odbc {
namespace {

std::vector<int> storageClasses(const std::vector<model::Value>& set) {
  std::vector<int> out;
  out.reserve(set.size());
  for (const model::Value& v : set) {
    switch (v.kind()) {
      case model::Value::Kind::Integer:
        out.push_back(SQLITE_INTEGER);
        break;
      case model::Value::Kind::Real:
        out.push_back(SQLITE_FLOAT);
        break;
      case model::Value::Kind::Text:
        out.push_back(SQLITE_TEXT);
        break;
      case model::Value::Kind::Blob:
        out.push_back(SQLITE_BLOB);
        break;
      case model::Value::Kind::Null:
        out.push_back(SQLITE_NULL);
        break;
    }
  }
  return out;
}

std::vector<ExpressionType> markerTypes(const std::vector<int>& classes) {
  std::vector<ExpressionType> out;
  for (int c : classes) out.push_back(typeOfValue(c));
  return out;
}

}  // namespace

Statements::Statements(model::Database& db, std::function<void()> beginWork)
    : db_(db), beginWork_(std::move(beginWork)) {}

bool Statements::handles(const std::string& c) {
  static const char* const kCodes[] = {"DQ", "DX", "DU", "PP", "PQ", "EX", "PU", "PN", "DS", "SP",
                                       "SQ", "SU", "FD", "SF", "FX", "RS", "SB", "SM", "SW", "CC",
                                       "CS", "co", "ti", "br", "vc", "st", "ca", "sc", "tt", "ta",
                                       "cp", "cr", "ek", "ik", "pk", "pc", "pr", "tp"};
  return std::find(std::begin(kCodes), std::end(kCodes), c) != std::end(kCodes);
}

std::optional<ReplyOut> Statements::handle(const Request& r, Failure& failure) {
  const std::string& c = r.code;
  try {
    if (c == "CC" || c == "CS") {
      close(r);
      return std::nullopt;
    }
    ++clock_;
    // A batch read ahead serves only the fetch that follows it.
    if (c != "FD")
      if (Held* h = find(r.statement)) forgetAhead(*h);
    if (c == "DQ" || c == "DX" || c == "DU") return forgettingUploads(executeDirect(r));
    if (c == "PP") return prepare(r);
    if (c == "PQ" || c == "EX" || c == "PU" || c == "PN") return forgettingUploads(executePrepared(r));
    if (c == "DS") return forgettingUploads(callDirect(r));
    if (c == "SP") return prepareCall(r);
    if (c == "SQ" || c == "SU") return forgettingUploads(callPrepared(r));
    if (c == "FD" || c == "SF") return fetch(r);
    if (c == "FX") return fetchStatic(r);
    if (c == "RS") return readStream(r);
    if (c == "SB" || c == "SM" || c == "SW") return upload(r);
    return catalog(r);
  } catch (const std::exception& e) {
    failure = failureOf(e);
    // A statement that failed to be made or run holds no cursor.
    if (Held* h = find(r.statement)) {
      h->rows.reset();
      h->fixedRows = nullptr;
      if (c == "PU" || c == "PN") h->arrayStopped = true;
      if (c == "DQ" || c == "DX" || c == "DU" || c == "PP" || c == "DS" || c == "SP" || std::islower(c[0]))
        held_.erase(r.statement);
    }
    // A statement the server no longer holds is sent again at once, naming the same
    // uploads: they stay for that request.
    if (failure.code == code::StatementNotHeld) {
      for (auto& [handle, up] : uploads_) up.used = false;
    } else if (c != "SB" && c != "SM" && c != "SW") {
      forgettingUploads({});
    }
    // A request of many sets names the one that failed.
    if (const auto* set = dynamic_cast<const SetFailed*>(&e)) {
      listvalue::ListWriter out;
      out.integer(static_cast<std::int64_t>(set->set));
      out.integer(set->changes);
      out.integer(static_cast<std::int64_t>(set->ran));
      return ReplyOut{failure.code, out.take()};
    }
    return ReplyOut{failure.code, {}};
  }
}

Statements::Held& Statements::create(std::uint32_t id) {
  held_.erase(id);
  if (held_.size() >= kMaxStatements) {
    auto oldest = std::min_element(held_.begin(), held_.end(), [](const auto& a, const auto& b) {
      return a.second->lastUse < b.second->lastUse;
    });
    held_.erase(oldest);
  }
  auto& h = held_[id];
  h = std::make_unique<Held>();
  h->lastUse = clock_;
  return *h;
}

Statements::Held* Statements::find(std::uint32_t id) {
  const auto it = held_.find(id);
  if (it == held_.end()) return nullptr;
  it->second->lastUse = clock_;
  return it->second.get();
}

Statements::Held& Statements::findOrRefuse(std::uint32_t id, std::uint16_t c) {
  Held* h = find(id);
  if (!h) throw RequestError(c, "Statement " + std::to_string(id) + " is not held");
  return *h;
}

void Statements::prepareText(Held& h, std::string_view text, bool query) {
  const SqlForSqlite sql = translateSql(text);
  h.sql = sql.text;
  h.query = query;
  h.prepared.emplace(db_.prepare(h.sql));
  h.writes = !sqlite3_stmt_readonly(h.prepared->handle());
  h.markers = std::max(sql.markers, h.prepared->parameterCount());
  h.preparedAtSchema = schemaVersions();
  sqlite3* db = db_.handle();
  const MarkerInfo info = describeMarkers(
      h.sql, h.markers, [db](const std::string& table) { return tableColumnNames(db, table); });
  // A marker nothing types takes what loses nothing (kAnyValueParameter). A long type has no
  // size (0): pyodbc's fast_executemany gives such values at execution instead of making a
  // buffer of the type's full size for every row.
  h.parameters.assign(static_cast<std::size_t>(h.markers), ParameterInfo{kAnyValueParameter, 1, {}});
  // Many markers name the same column (a long IN list): each column is looked up once.
  std::map<std::tuple<std::string, std::string, bool>, std::optional<ParameterInfo>> looked;
  for (std::size_t i = 0; i < info.markers.size(); ++i) {
    const MarkerContext& m = info.markers[i];
    if (m.column.empty()) continue;
    auto [at, added] = looked.try_emplace({m.table, m.column, m.compared});
    if (added) {
      std::vector<std::string> tables = info.tables;
      if (!m.table.empty()) tables.insert(tables.begin(), m.table);
      for (const std::string& table : tables) {
        TableColumn found;
        if (findTableColumn(db, table, m.column, found)) {
          at->second =
              ParameterInfo{parameterType(found, m.compared), found.notNull ? 0 : 1, m.column, m.compared};
          break;
        }
      }
    }
    if (at->second) h.parameters[i] = *at->second;
  }
}

std::vector<std::vector<model::Value>> Statements::readSets(listvalue::ListReader& reader, const Held& h,
                                                            std::size_t perSet) {
  const auto count = listvalue::integerValue(reader.next());
  if (!count || *count < 0 || *count > 65535) throw listvalue::FormatError("bad parameter set count");
  const std::size_t offset = h.procedure && h.procedure->returns ? 1 : 0;
  std::vector<std::vector<model::Value>> sets(static_cast<std::size_t>(*count));
  for (std::size_t s = 0; s < sets.size(); ++s) {
    sets[s].reserve(perSet);
    try {
      for (std::size_t i = 0; i < perSet; ++i) {
        const auto e = reader.tryNext();
        if (!e) throw RequestError(code::WrongParameterCount, "Wrong number of parameters");
        const int type =
            i + offset < h.parameters.size() ? h.parameters[i + offset].type.sqlType : sqltype::VarChar;
        std::optional<model::Value> uploaded = uploadedValue(*e);
        sets[s].push_back(uploaded ? std::move(*uploaded) : parameterValue(*e, type));
        if (i + offset < h.parameters.size()) {
          const ParameterInfo& p = h.parameters[i + offset];
          if (!p.column.empty() && fitsDateTime(p.type.sqlType))
            fitDateTime(sets[s].back(), p.type, p.compared,
                        "Parameter " + std::to_string(i + offset + 1) + " (column " + p.column + ")");
          refuseUnreadable(h, i + offset, sets[s].back());
        }
      }
    } catch (const std::exception& e) {
      // A value of one set of many: that set is named, and none of them has run.
      if (sets.size() < 2 || dynamic_cast<const listvalue::FormatError*>(&e)) throw;
      const Failure f = failureOf(e);
      throw SetFailed(f.code, f.message, s + 1, 0, 0);
    }
  }
  if (!reader.atEnd()) throw RequestError(code::WrongParameterCount, "Wrong number of parameters");
  return sets;
}

std::optional<model::Value> Statements::uploadedValue(const listvalue::Element& e) {
  // A long value sent before with SB/SM/SW comes as its handle in the form only handles take:
  // an integer of exactly five bytes. Any other element is a value, even when it equals a handle.
  if (e.undefined || e.type != listvalue::NonNegativeInteger ||
      e.data.size() != kesto::odbc::protocol::kStreamHandleBytes)
    return std::nullopt;
  const std::optional<std::int64_t> handle = listvalue::integerValue(e);
  if (!handle || *handle <= 0 || *handle > 0x7FFFFFFF) return std::nullopt;
  const auto up = uploads_.find(static_cast<std::uint32_t>(*handle));
  if (up == uploads_.end() || up->second.used)
    throw RequestError(400, "Unknown stream handle " + std::to_string(*handle));
  up->second.used = true;
  const std::string& bytes = up->second.bytes;
  switch (up->second.form) {
    case UploadForm::Binary:
      return model::Value::blob(bytes);
    case UploadForm::Wide:
      if (bytes.size() % 2) throw RequestError(400, "A UTF-16 long value of an odd number of bytes");
      return model::Value::text(text::utf16ToUtf8(listvalue::utf16Units(bytes)));
    case UploadForm::Ansi:
      break;
  }
  return model::Value::text(utf8FromAnsi(bytes));
}

std::string Statements::statementText(const listvalue::Element& e) {
  std::optional<model::Value> uploaded = uploadedValue(e);
  if (!uploaded) return stringValue(e);
  // A text longer than one element comes as uploaded UTF-16 bytes.
  std::string text = uploaded->bytes();
  if (uploaded->kind() == model::Value::Kind::Blob) {
    if (text.size() % 2) throw RequestError(400, "Statement text of an odd number of bytes");
    text = text::utf16ToUtf8(listvalue::utf16Units(text));
  }
  const std::uint64_t limit = model::valueLimit();
  if (limit && text.size() > limit)
    throw RequestError(400, "The statement text of " + std::to_string(text.size()) +
                                " bytes is longer than the " + std::to_string(limit >> 20) +
                                " MB limit of a value on this server (server option --max-value-mb)");
  return text;
}

ReplyOut Statements::forgettingUploads(ReplyOut reply) {
  uploads_.clear();
  uploadBytes_ = 0;
  return reply;
}

void Statements::refuseUnreadable(const Held& h, std::size_t parameter, const model::Value& value) const {
  // What a column that is not long stores must come back inline, in one list element of
  // either encoding: refused here rather than stored and then unreadable.
  const ParameterInfo& p = h.parameters[parameter];
  if (p.column.empty() || isLong(p.type.sqlType) || !h.writes) return;
  if (value.kind() != model::Value::Kind::Text && value.kind() != model::Value::Kind::Blob) return;
  // UTF-8 text has no more UTF-16 units than bytes: a short value needs no count.
  if (value.bytes().size() * 2 <= listvalue::kMaxElementData) return;
  const std::size_t units = value.kind() == model::Value::Kind::Text
                                ? text::utf8ToUtf16(value.bytes()).size() * 2
                                : value.bytes().size();
  if (units <= listvalue::kMaxElementData) return;
  throw RequestError(400,
                     "Parameter " + std::to_string(parameter + 1) + ": a value of " +
                         std::to_string(value.kind() == model::Value::Kind::Text ? units / 2 : units) +
                         (value.kind() == model::Value::Kind::Text ? " characters" : " bytes") +
                         " is too long for column " + p.column + " (" + typeName(p.type.sqlType) +
                         "), which holds at most " +
                         (value.kind() == model::Value::Kind::Text ? "32767 characters" : "65534 bytes") +
                         "; declare it LONGVARCHAR or LONGVARBINARY for longer values");
}

void Statements::bindSet(model::Statement& st, const std::vector<model::Value>& set) {
  st.reset();
  sqlite3_clear_bindings(st.handle());
  for (std::size_t i = 0; i < set.size(); ++i) st.bind(static_cast<int>(i + 1), set[i]);
}

std::vector<std::int64_t> Statements::schemaVersions() {
  if (schemaVersionQueries_.empty())
    for (const char* schema : {"main", "FRX"})
      schemaVersionQueries_.push_back(db_.prepare(std::string("PRAGMA ") + schema + ".schema_version"));
  std::vector<std::int64_t> versions;
  for (model::Statement& q : schemaVersionQueries_) {
    versions.push_back(q.step() ? q.column(0).asInteger() : 0);
    q.reset();
  }
  return versions;
}

void Statements::refuseWrites(const model::Statement& st) const {
  if (readOnly_ && !sqlite3_stmt_readonly(st.handle()))
    throw RequestError(400, "The connection is read-only: the statement would change data");
}

bool Statements::runQuery(Held& h, const std::vector<std::vector<model::Value>>& sets, bool holdRows,
                          bool describe) {
  refuseWrites(*h.prepared);
  h.rows.reset();
  h.fixedRows = nullptr;
  h.streams.clear();
  h.batchBytes = 0;
  model::Statement& st = *h.prepared;
  bool onRow = false;
  std::optional<std::uint64_t> dataBefore;
  if (!sets.empty()) {
    bindSet(st, sets.front());
    dataBefore = BlobColumns::dataBefore(db_.handle());
    onRow = st.step();
  } else {
    st.reset();
  }
  // The description these values give: by the parameters' kinds, and where neither the
  // declaration nor the text types a column, by the widest of its values (of the rows read
  // ahead, or of all rows where they are held).
  std::vector<int> classes = sets.empty() ? std::vector<int>{} : storageClasses(sets.front());
  const auto typesByValues = [](const std::vector<ColumnInfo>& c) {
    return std::any_of(c.begin(), c.end(),
                       [](const ColumnInfo& column) { return column.byValues || column.bytesByValues; });
  };
  // A schema change (on any connection) makes SQLite prepare the statement anew when it
  // steps: its columns may be others now, whatever the description held says.
  const int reprepared = sqlite3_stmt_status(st.handle(), SQLITE_STMTSTATUS_REPREPARE, 0);
  const bool schemaChanged = reprepared != h.describedAtReprepare;
  std::vector<ColumnInfo> fresh =
      describe || schemaChanged || classes != h.describedWith || typesByValues(h.columns)
          ? describeColumns(db_.handle(), st, onRow, markerTypes(classes))
          : h.columns;
  const bool byValues = typesByValues(fresh);
  // Any column not binary may hold a blob, which makes it binary.
  const std::vector<bool> mayTurnBinary = notBinary(fresh);
  const bool blobsMatter = std::find(mayTurnBinary.begin(), mayTurnBinary.end(), true) != mayTurnBinary.end();
  const auto settle = [&](const std::vector<Row>& rows, const std::vector<bool>& bytesAfter) {
    if (byValues || blobsMatter) fresh = typedByValues(std::move(fresh), rows, bytesAfter);
    const auto sameNames = [](const ColumnInfo& x, const ColumnInfo& y) { return x.name == y.name; };
    if (!describe && (!sameTypes(fresh, h.columns) ||
                      (schemaChanged && !std::equal(fresh.begin(), fresh.end(), h.columns.begin(),
                                                    h.columns.end(), sameNames))))
      return false;
    h.columns = std::move(fresh);
    h.describedWith = std::move(classes);
    h.describedAtReprepare = reprepared;
    return true;
  };
  if (!holdRows && sets.size() == 1) {
    // Columns typed by their values read their rows ahead; declared ones only a glance, so that
    // a small result tells by itself whether it holds a blob and a large one streams.
    std::vector<Row> ahead = byValues      ? readAhead(st, onRow, kLookAheadBytes)
                             : blobsMatter ? readAhead(st, onRow, kGlanceBytes)
                                           : std::vector<Row>{};
    // Rows beyond those read ahead: a second look through the whole result, while this
    // one still stands on its row, finds the columns a blob there makes binary.
    std::vector<bool> bytesAfter;
    if (onRow && (byValues || blobsMatter))
      bytesAfter = blobColumns_.find(db_.handle(), h.sql, st.columnCount(), sets.front(),
                                     notBinary(typedByValues(fresh, ahead)), dataBefore);
    const bool same = settle(ahead, bytesAfter);
    h.rows = std::make_unique<LiveRows>(st, h.columns, onRow, std::move(ahead));
    return same;
  }
  auto rows = std::make_unique<StaticRows>(fresh, std::vector<StaticRows::Row>{}, &budget_);
  for (std::size_t s = 0; s < sets.size(); ++s) {
    bindSet(st, sets[s]);
    rows->appendAll(st);
  }
  st.reset();
  const bool same = settle(rows->rows(), {});
  rows->retype(h.columns);
  h.fixedRows = rows.get();
  h.rows = std::move(rows);
  return same;
}

std::int64_t Statements::runUpdate(Held& h, const std::vector<std::vector<model::Value>>& sets) {
  refuseWrites(*h.prepared);
  h.rows.reset();
  h.fixedRows = nullptr;
  const sqlite3_int64 before = sqlite3_total_changes64(db_.handle());
  // Many sets outside a transaction run in one of their own, which keeps what ran when a set
  // fails: as if each had been committed alone, with one flush for all. A single set's
  // failure is the statement's own.
  const bool many = sets.size() > 1;
  const bool own = many && h.writes && db_.transactionLevel() == 0;
  if (own) db_.transactionStart(model::Database::Locking::WriteAtStart);
  for (std::size_t s = 0; s < sets.size(); ++s) {
    const sqlite3_int64 changed = sqlite3_total_changes64(db_.handle()) - before;
    try {
      bindSet(*h.prepared, sets[s]);
      while (h.prepared->step()) {}
    } catch (const std::exception& e) {
      if (!many) throw;
      h.prepared->reset();
      const Failure f = failureOf(e);
      if (own) db_.transactionCommit();
      throw SetFailed(f.code, f.message, s + 1, changed, s);
    }
  }
  h.prepared->reset();
  if (own) db_.transactionCommit();
  return sqlite3_total_changes64(db_.handle()) - before;
}

ReplyOut Statements::withRows(listvalue::ListWriter& out, Held& h, const BatchLimits& limits) {
  const bool last = !h.rows || h.rows->writeBatch(out, rowContext(h), limits);
  return {static_cast<std::uint16_t>(last ? 100 : 0), out.take()};
}

ReplyOut Statements::executeDirect(const Request& r) {
  listvalue::ListReader reader(r.body);
  const std::string text = statementText(reader.next());
  Held& h = create(r.statement);
  prepareText(h, text, r.code != "DU");
  const auto sets = readSets(reader, h, static_cast<std::size_t>(h.markers));
  beginWork_();
  listvalue::ListWriter out(kMaxRequestBody);
  if (r.code == "DU") {
    const std::int64_t count = runUpdate(h, sets);
    writeParameterDescriptions(out, h.parameters);
    out.integer(count);
    return {0, out.take()};
  }
  runQuery(h, sets, r.code == "DX", true);
  writeColumnDescriptions(out, h.columns, encoding_);
  writeParameterDescriptions(out, h.parameters);
  if (r.code == "DX") return {0, out.take()};
  return withRows(out, h);
}

ReplyOut Statements::prepare(const Request& r) {
  listvalue::ListReader reader(r.body);
  const std::string text = statementText(reader.next());
  Held& h = create(r.statement);
  prepareText(h, text, isQueryText(text));
  listvalue::ListWriter out(kMaxRequestBody);
  if (h.query) {
    h.columns = describeColumns(db_.handle(), *h.prepared, false);
    h.describedAtReprepare = sqlite3_stmt_status(h.prepared->handle(), SQLITE_STMTSTATUS_REPREPARE, 0);
    writeColumnDescriptions(out, h.columns, encoding_);
  }
  writeParameterDescriptions(out, h.parameters);
  return {0, out.take()};
}

ReplyOut Statements::executePrepared(const Request& r) {
  Held& h = findOrRefuse(r.statement, code::StatementNotHeld);
  if (h.procedure || !h.prepared) throw RequestError(400, "Statement is a procedure call");
  if (schemaVersions() != h.preparedAtSchema) {
    // Its markers were described by columns that may be others now: the client sends the
    // text again, and its parameters are described anew.
    held_.erase(r.statement);
    throw RequestError(code::StatementNotHeld,
                       "Statement " + std::to_string(r.statement) + " is described anew: the schema changed");
  }
  // PN continues the parameter array of the PU before it, sent before its answer was read:
  // after a failed request, or a cancel waiting behind it, it runs nothing.
  if (r.code == "PN") {
    if (h.arrayStopped)
      throw RequestError(code::ArrayStopped, "Not run: an earlier part of the parameter array failed");
    if (reader_.clientStops(r.statement))
      throw RequestError(code::ArrayStopped, "Not run: the statement was cancelled");
  }
  h.arrayStopped = false;
  listvalue::ListReader reader(r.body);
  const auto sets = readSets(reader, h, static_cast<std::size_t>(h.markers));
  beginWork_();
  listvalue::ListWriter out(kMaxRequestBody);
  if (r.code == "PU" || r.code == "PN") {
    out.integer(runUpdate(h, sets));
    return {0, out.take()};
  }
  if (!runQuery(h, sets, r.code == "EX", h.columns.empty())) {
    // Its values (parameters or rows) type a column otherwise than it was described: the
    // client sends the statement again as text and reads the description of these values.
    held_.erase(r.statement);
    throw RequestError(code::StatementNotHeld, "Statement " + std::to_string(r.statement) +
                                                   " is described anew: its values change a column's type");
  }
  if (r.code == "EX") return {0, {}};
  return withRows(out, h);
}

ReplyOut Statements::fetch(const Request& r) {
  Held& h = findOrRefuse(r.statement, 400);
  // Read ahead while the streams of the batch before were empty: what they hold is this batch's.
  if (auto ready = reader_.take(h.ahead)) {
    if (ready->failure) throw RequestError(ready->failure->code, std::move(ready->failure->message));
    return std::move(ready->reply);
  }
  h.streams.clear();
  return nextBatch(h);
}

ReplyOut Statements::nextBatch(Held& h) {
  // A client that reads on gets fewer, larger batches: each twice the last, up to
  // kBatchGrowth times the first. Narrow rows then come thousands to a reply, wide ones
  // still as whole rows.
  h.batchBytes = std::min(std::max(h.batchBytes, limits_.rowBytes) * 2, limits_.rowBytes * kBatchGrowth);
  BatchLimits limits = limits_;
  limits.rowBytes = h.batchBytes;
  listvalue::ListWriter out(kMaxRequestBody);
  // The batch ends after the row that fills it: room for one more row than it holds.
  out.reserve(limits.rowBytes + limits.rowBytes / 8);
  return withRows(out, h, limits);
}

void Statements::prepareNextBatch(std::uint32_t statement) {
  Held* h = find(statement);
  if (!h || reader_.readsOn(h->ahead)) return;
  // Long values travel as references that hold until the next fetch: those rows wait for it.
  if (!h->rows || h->fixedRows || !h->streams.empty()) return;
  for (const auto& c : h->columns)
    if (isLong(c.type.sqlType)) return;
  reader_.fill(statement, h->ahead, [this, h](ReadAhead::Batch& batch) {
    try {
      batch.reply = nextBatch(*h);
    } catch (const std::exception& e) {
      h->rows.reset();
      batch.failure = failureOf(e);
      return false;
    }
    return batch.reply.code == kesto::odbc::protocol::kOk && h->streams.empty();
  });
}

ReplyOut Statements::fetchStatic(const Request& r) {
  Held& h = findOrRefuse(r.statement, 400);
  if (!h.fixedRows) throw RequestError(400, "The statement has no static cursor");
  listvalue::ListReader reader(r.body);
  const std::int64_t target = listvalue::integerValue(reader.next()).value_or(1);
  const std::int64_t rowset = std::max<std::int64_t>(1, listvalue::integerValue(reader.next()).value_or(1));
  const auto n = static_cast<std::int64_t>(h.fixedRows->size());
  // 0 = the last rowset; a negative target counts from the end.
  const std::int64_t start = target > 0    ? target
                             : target == 0 ? std::max<std::int64_t>(1, n - rowset + 1)
                                           : n + target + 1;
  const std::int64_t count = start < 1 || start > n ? 0 : std::min(rowset, n - start + 1);
  h.streams.clear();
  listvalue::ListWriter out(kMaxRequestBody);
  out.integer(start);
  out.integer(count);
  if (count > 0)
    h.fixedRows->writeRange(out, rowContext(h), static_cast<std::size_t>(start - 1),
                            static_cast<std::size_t>(count));
  return {static_cast<std::uint16_t>(count == 0 || start + count - 1 >= n ? 100 : 0), out.take()};
}

void Statements::close(const Request& r) {
  Held* h = find(r.statement);
  if (!h) return;
  if (r.code == "CS") return h->streams.closeOpen();
  forgetAhead(*h);
  h->rows.reset();
  h->fixedRows = nullptr;
  h->streams.clear();
  if (h->prepared) h->prepared->reset();
}

}  // namespace kesto::server::odbc
