// Result sets as the server hands them out: in batches of whole rows, long values kept
// aside and read back piece by piece.
#pragma once

#include "ExpressionTypes.h"
#include "SqlTypes.h"
#include "Values.h"

#include <model/Database.h>
#include <listvalue/ListValue.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kesto::server::odbc {

// Long values of the rows sent last, by reference "S<n>"; the reference's number is also
// the handle a client quotes for the next piece.
class StreamStore {
 public:
  std::string keep(const Cell& cell, int sqlType);
  std::size_t bytesKept() const { return bytesKept_; }
  bool empty() const { return streams_.empty(); }

  struct Piece {
    bool found = false;
    bool null = false;
    std::uint32_t continuation = 0;  // 0 = nothing left after this piece
    std::uint32_t length = 0;        // bytes left before this piece
    std::string data;
  };
  // handle 0 starts at the beginning of the value named by `reference`.
  Piece read(std::uint32_t handle, std::uint32_t wanted, std::string_view reference);
  void closeOpen();  // forgets the value being read
  void clear();

 private:
  struct Stream {
    std::optional<std::string> bytes;
    std::size_t offset = 0;
  };
  std::map<std::uint32_t, Stream> streams_;
  std::uint32_t next_ = 0;
  std::uint32_t open_ = 0;
  std::size_t bytesKept_ = 0;
};

// How big a batch may grow: encoded row bytes, and bytes of long values kept for it.
struct BatchLimits {
  std::size_t rowBytes = 60000;
  std::size_t longBytes = 16u * 1024u * 1024u;
};

struct RowContext {
  Encoding encoding;
  StreamStore* streams = nullptr;
};

class ResultRows {
 public:
  virtual ~ResultRows() = default;
  const std::vector<ColumnInfo>& columns() const { return columns_; }
  void retype(std::vector<ColumnInfo> columns) { columns_ = std::move(columns); }
  // Writes whole rows (at least one when any is left) until a limit is reached; true when
  // no row is left after those written.
  virtual bool writeBatch(listvalue::ListWriter& out, const RowContext& context,
                          const BatchLimits& limits) = 0;

 protected:
  std::vector<ColumnInfo> columns_;
};

using Row = std::vector<model::Value>;

// Rows stepped from a running SQLite statement, one row ahead, after the rows read ahead.
class LiveRows : public ResultRows {
 public:
  // The statement has been stepped; `onRow` is what the last step said; `ahead` are the rows
  // before that one, read already.
  LiveRows(model::Statement& statement, std::vector<ColumnInfo> columns, bool onRow,
           std::vector<Row> ahead = {});
  bool writeBatch(listvalue::ListWriter& out, const RowContext& context, const BatchLimits& limits) override;

 private:
  model::Statement& statement_;
  bool onRow_;
  std::vector<Row> ahead_;
  std::size_t nextAhead_ = 0;
};

// Bytes of rows read ahead to type the columns that their values type.
inline constexpr std::size_t kLookAheadBytes = 16u * 1024u * 1024u;
// Bytes of rows read ahead of a result whose columns are declared: about one batch.
inline constexpr std::size_t kGlanceBytes = 64u * 1024u;

// Reads the rows from the one the statement stands on (when `onRow`) until the statement
// ends or `capBytes` are read; `onRow` then says whether the statement stands on an unread row.
std::vector<Row> readAhead(model::Statement& statement, bool& onRow, std::size_t capBytes);

// The columns typed by their values, typed by the widest of the values in `rows`: BIGINT for
// integers, DOUBLE when a real is among them, VARBINARY for bytes, VARCHAR when a text is among
// them or the kinds are mixed (and for integers a double cannot hold beside reals). Any other
// column that holds a blob, in `rows` or as `bytesAfter` marks it in rows after them, is binary.
std::vector<ColumnInfo> typedByValues(std::vector<ColumnInfo> columns, const std::vector<Row>& rows,
                                      const std::vector<bool>& bytesAfter = {});
// Columns not binary: the ones a blob would make binary.
std::vector<bool> notBinary(const std::vector<ColumnInfo>& columns);
// True when the columns have the same SQL types, sizes and scales.
bool sameTypes(const std::vector<ColumnInfo>& a, const std::vector<ColumnInfo>& b);

// Bytes of result rows a connection may hold at once, shared by its statements.
struct ResultBudget {
  std::size_t limit = 0;  // 0 = none
  std::size_t used = 0;
};

// Rows held in memory: static cursors, catalog results, several parameter sets.
class StaticRows : public ResultRows {
 public:
  using Row = odbc::Row;
  StaticRows(std::vector<ColumnInfo> columns, std::vector<Row> rows, ResultBudget* budget = nullptr);
  ~StaticRows() override;
  StaticRows(const StaticRows&) = delete;
  StaticRows& operator=(const StaticRows&) = delete;
  // Steps `statement` to its end, appending its rows; throws RequestError past the budget.
  void appendAll(model::Statement& statement);
  bool writeBatch(listvalue::ListWriter& out, const RowContext& context, const BatchLimits& limits) override;
  std::size_t size() const { return rows_.size(); }
  const std::vector<Row>& rows() const { return rows_; }
  // Rows first..first+count-1 (0-based), whole.
  void writeRange(listvalue::ListWriter& out, const RowContext& context, std::size_t first,
                  std::size_t count) const;

 private:
  void writeRow(listvalue::ListWriter& out, const RowContext& context, const Row& row) const;
  std::vector<Row> rows_;
  std::size_t next_ = 0;
  ResultBudget* budget_ = nullptr;
  std::size_t held_ = 0;  // bytes counted against the budget
};

// Describes every column of a prepared statement that has been stepped once; `markers` types
// the parameters by their values (see selectListTypes).
std::vector<ColumnInfo> describeColumns(sqlite3* db, model::Statement& statement, bool onRow,
                                        const std::vector<ExpressionType>& markers = {});

}  // namespace kesto::server::odbc
