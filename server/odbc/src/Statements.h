// The statement requests of one connection: execution, prepared statements by the
// client's statement id, cursors, long values and catalog results.
#pragma once

#include <odbc/Link.h>
#include "BlobColumns.h"
#include "Procedures.h"
#include "ReadAhead.h"
#include "Replies.h"
#include "Results.h"

#include <model/Database.h>
#include <listvalue/ListValue.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kesto::server::odbc {

class Statements {
 public:
  // Statement ids held at most; the least recently used one is forgotten beyond this.
  static constexpr std::size_t kMaxStatements = 256;
  // Bytes of long parameter data (SB/SM) a connection may hold at once.
  static constexpr std::size_t kMaxUploadBytes = 256u * 1024u * 1024u;
  // How far a cursor's batches grow beyond the first, as its client keeps fetching.
  static constexpr std::size_t kBatchGrowth = 8;

  // `beginWork` runs before a statement touches data (opens a transaction when
  // autocommit is off).
  Statements(model::Database& db, std::function<void()> beginWork);

  void setEncoding(const Encoding& e) { encoding_ = e; }
  void setBatchLimits(const BatchLimits& limits) { limits_ = limits; }
  // A read-only connection runs only statements that do not write.
  void setReadOnly(bool on) { readOnly_ = on; }
  // Bytes of result rows the connection's statements hold at once; 0 = no limit.
  void setResultLimit(std::size_t bytes) { budget_.limit = bytes; }
  // Whether the client has gone or cancelled a statement, asked while a batch read ahead of it
  // is awaited.
  void setClientStops(ReadAhead::ClientStops stops) { reader_.setClientStops(std::move(stops)); }
  // Returns when no batch is being read ahead: the database is then the caller's.
  void pauseReading() { reader_.pause(); }

  // True for the requests this class answers.
  static bool handles(const std::string& code);
  // The reply, or nullopt for the requests that get none (CC, CS). Failures come back as
  // replies with their code; `failure` gets the text for OE.
  std::optional<ReplyOut> handle(const Request& request, Failure& failure);
  // After a batch went out with more to come: reads and encodes the next ones ahead, while
  // the client takes in the one it got, so that its next fetch is answered at once.
  void prepareNextBatch(std::uint32_t statement);

 private:
  struct Held {
    std::string sql;  // for SQLite
    int markers = 0;
    bool query = false;
    bool writes = false;
    std::optional<model::Statement> prepared;
    std::vector<ColumnInfo> columns;
    // Storage classes of the parameter values `columns` were described with (none before
    // any value was known).
    std::vector<int> describedWith;
    // SQLite's count of re-preparations (after a schema change) when `columns` were made.
    int describedAtReprepare = 0;
    // The data files' schema versions when the parameters were described.
    std::vector<std::int64_t> preparedAtSchema;
    std::vector<ParameterInfo> parameters;
    const Procedure* procedure = nullptr;
    std::unique_ptr<ResultRows> rows;
    StaticRows* fixedRows = nullptr;  // rows when they are held (static cursor)
    StreamStore streams;
    // Row bytes of the next batch a fetch sends: they grow while the client keeps reading.
    std::size_t batchBytes = 0;
    // The next batches, read before they were asked for, or what stopped reading them.
    ReadAhead::Queue ahead;
    std::uint64_t lastUse = 0;
    // A request of its parameter array failed: the array's next requests (PN), sent before
    // the client read that answer, are refused unrun until an execution starts anew.
    bool arrayStopped = false;
  };

  Held& create(std::uint32_t id);
  Held* find(std::uint32_t id);
  Held& findOrRefuse(std::uint32_t id, std::uint16_t code);
  void prepareText(Held& h, std::string_view text, bool query);
  void prepareProcedure(Held& h, std::string_view name);
  std::vector<std::vector<model::Value>> readSets(listvalue::ListReader& reader, const Held& h,
                                                  std::size_t perSet);

  ReplyOut executeDirect(const Request& r);
  ReplyOut prepare(const Request& r);
  ReplyOut executePrepared(const Request& r);
  ReplyOut callDirect(const Request& r);
  ReplyOut prepareCall(const Request& r);
  ReplyOut callPrepared(const Request& r);
  ReplyOut catalog(const Request& r);
  ReplyOut fetch(const Request& r);
  ReplyOut nextBatch(Held& h);
  void forgetAhead(Held& h) { reader_.forget(h.ahead); }
  ReplyOut fetchStatic(const Request& r);
  ReplyOut readStream(const Request& r);
  ReplyOut upload(const Request& r);
  void close(const Request& r);

  // Runs a query for its rows; non-queries give the summed row count. False when the rows'
  // values type a column otherwise than the description held (only without `describe`).
  bool runQuery(Held& h, const std::vector<std::vector<model::Value>>& sets, bool holdRows, bool describe);
  std::int64_t runUpdate(Held& h, const std::vector<std::vector<model::Value>>& sets);
  // Procedure: result rows or row count, and the return value.
  std::int64_t runCall(Held& h, const std::vector<std::vector<model::Value>>& sets, model::Value& returned);
  void writeOutputValues(listvalue::ListWriter& out, const Held& h, const model::Value& returned);
  // The reply: `out` and the next batch of the current rows; code 100 when it is the last.
  ReplyOut withRows(listvalue::ListWriter& out, Held& h, const BatchLimits& limits);
  ReplyOut withRows(listvalue::ListWriter& out, Held& h) { return withRows(out, h, limits_); }
  // Procedures: flags, column and parameter descriptions; then output values and rows or count.
  void writeCallDescription(listvalue::ListWriter& out, const Held& h);
  ReplyOut callResult(listvalue::ListWriter& out, Held& h, const model::Value& returned, std::int64_t count);
  // The uploaded value an element names by its handle, taken out of the uploads.
  std::optional<model::Value> uploadedValue(const listvalue::Element& e);
  // The statement text of an execute or prepare request, in the element or uploaded before.
  std::string statementText(const listvalue::Element& e);
  // Uploads serve the execution request after them, and that one only.
  ReplyOut forgettingUploads(ReplyOut reply);
  void refuseUnreadable(const Held& h, std::size_t parameter, const model::Value& value) const;
  void bindSet(model::Statement& st, const std::vector<model::Value>& set);
  RowContext rowContext(Held& h) { return {encoding_, &h.streams}; }
  void refuseWrites(const model::Statement& st) const;
  // The schema version of each data file: it changes with every schema change, by any connection.
  std::vector<std::int64_t> schemaVersions();

  model::Database& db_;
  std::function<void()> beginWork_;
  Encoding encoding_;
  BatchLimits limits_;
  bool readOnly_ = false;
  // Before the held statements: their rows give their bytes back to it when they go.
  ResultBudget budget_;
  std::map<std::uint32_t, std::unique_ptr<Held>> held_;
  BlobColumns blobColumns_;
  std::vector<model::Statement> schemaVersionQueries_;
  std::uint64_t clock_ = 0;
  // Long parameter data by handle; used by the next execution that names the handle.
  // Text comes as Windows-1252 (SM) or UTF-16LE (SW) chunks; once one is UTF-16, all of it is.
  enum class UploadForm { Ansi, Wide, Binary };
  struct Upload {
    std::string bytes;
    UploadForm form = UploadForm::Ansi;
    bool used = false;  // named by the request being read
  };
  std::map<std::uint32_t, Upload> uploads_;
  // Handles start high, so that an ordinary small number is not taken for one.
  std::uint32_t nextUpload_ = 0x3FFFFFFF;
  std::size_t uploadBytes_ = 0;
  // After the held statements: it reads their rows until it is gone.
  ReadAhead reader_;
};

}  // namespace kesto::server::odbc
