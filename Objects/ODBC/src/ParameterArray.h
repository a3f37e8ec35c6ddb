// What one execution with an array of parameter sets has done so far: the rows written into
// the requests in flight (the one whose answer is awaited, and the one sent after it before
// that answer was read), and each row's outcome. The outcomes reach the application only when
// the execution ends, all at once, so that it never sees a row reported before the server
// answered for it.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace kesto::odbc {

// A value of one row of an array given at execution (SQLParamData, SQLPutData), kept until
// the execution ends: its request is built once its row is whole, and may be built again
// (a statement the server no longer holds).
struct SuppliedCell {
  SQLULEN row = 0;
  std::size_t parameter = 0;  // index in the statement's parameter list
  // Where its bytes are kept (SuppliedCells::bytes).
  std::size_t offset = 0;
  std::size_t size = 0;
  std::uint32_t block = 0;
  bool null = false;
  bool given = false;  // a SQLPutData call came for it
};

// The cells of an execution, asked for row after row, parameter after parameter. Their bytes
// share large blocks: an array of many short values costs no allocation a value.
class SuppliedCells {
 public:
  void clear();
  void reserve(std::size_t cells) { cells_.reserve(cells); }
  void add(SQLULEN row, std::size_t parameter) { cells_.push_back({row, parameter}); }
  bool empty() const { return cells_.empty(); }
  // The next cell to ask for, or null when all are given.
  SuppliedCell* advance() { return position_ < cells_.size() ? &cells_[position_++] : nullptr; }
  // The cell being given now (after advance), or null.
  SuppliedCell* current() { return position_ ? &cells_[position_ - 1] : nullptr; }
  const SuppliedCell* find(SQLULEN row, std::size_t parameter) const;
  // Appends a piece to the current cell's bytes.
  void append(const std::uint8_t* bytes, std::size_t n);
  // A cell's bytes, `size` of them (none: a valid address all the same).
  const std::uint8_t* bytes(const SuppliedCell& cell) const;

 private:
  std::vector<SuppliedCell> cells_;
  // Filled in order: only the current cell grows, at the end of the last block in use. A
  // few blocks stay for the next execution, so that it writes to pages it has already.
  std::vector<std::vector<std::uint8_t>> blocks_;
  std::size_t blocksUsed_ = 0;
  std::size_t position_ = 0;
  // Where find looks first: sets are written in order, so the next cell asked for is mostly
  // the one after the last found.
  mutable std::size_t hint_ = 0;
};

class ParameterArrayRun {
 public:
  // A new execution of `sets` rows; rows whose operation entry says SQL_PARAM_IGNORE are
  // never sent.
  void start(SQLULEN sets, const SQLUSMALLINT* operations);
  SQLULEN size() const { return static_cast<SQLULEN>(status_.size()); }
  bool ignored(SQLULEN row) const { return operations_ && operations_[row] == SQL_PARAM_IGNORE; }

  // The request being built: rows are added as they are written.
  void beginChunk();
  // Back to the start of the oldest request in flight, to write it again (a re-send); the
  // requests after it are written again too.
  void rewind();
  bool inFlight() const { return !chunks_.empty(); }
  std::size_t requestsInFlight() const { return chunks_.size(); }
  void add(SQLULEN row, bool truncated);
  // The next row to write, and whether any is left (none after a row that failed).
  SQLULEN next() const { return next_; }
  void skipTo(SQLULEN row) { next_ = row; }
  bool more() const { return next_ < size() && !failed_; }
  // The rows of the request being built.
  const std::vector<SQLULEN>& chunk() const { return chunks_.empty() ? kNone : chunks_.back().rows; }

  // A row whose values could not be written: it is the last row of the execution.
  void refuseRow(SQLULEN row, int code, std::string text);
  bool refused() const { return refused_; }
  int refusedCode() const { return failedCode_; }
  const std::string& refusedText() const { return failedText_; }

  // The outcome of the oldest request in flight. The server ran every row of it:
  void chunkSucceeded();
  // The server failed it: at set `failingSet` (1-based within the request) after running
  // the `ran` sets before it; 0 when it could not say (the link broke, a query). The rows of
  // the request it did not name are errors when unknown, unused when not run.
  void chunkFailed(SQLULEN failingSet, SQLULEN ran);
  // The server ran none of it (a request after a failed one), or it was never sent.
  void chunkNotRun();
  // What became of the requests still in flight is not known (the link broke): their rows
  // are errors; a request without rows leaves a row refused while writing as it is.
  void inFlightUnknown();
  // The array row of the oldest request's n-th set (1-based), when there is one.
  bool rowOfSet(SQLULEN set, SQLULEN& row) const;

  // Hands the outcomes to the application's status array and processed count (either may
  // be null): every row a status, the count through the last row that was not unused.
  void publish(SQLUSMALLINT* status, SQLULEN* processed) const;

 private:
  // The status of a row the server ran.
  SQLUSMALLINT ranStatus(SQLULEN row) const {
    return truncated_[row] ? SQL_PARAM_SUCCESS_WITH_INFO : SQL_PARAM_SUCCESS;
  }

  struct Chunk {
    SQLULEN first = 0;  // the next row when it was begun
    std::vector<SQLULEN> rows;
  };
  static inline const std::vector<SQLULEN> kNone;

  std::vector<SQLUSMALLINT> status_;
  std::vector<bool> truncated_;
  const SQLUSMALLINT* operations_ = nullptr;
  std::deque<Chunk> chunks_;  // oldest first
  SQLULEN next_ = 0;
  bool failed_ = false;   // nothing more is written
  bool refused_ = false;  // because failedRow_ could not be written
  SQLULEN failedRow_ = 0;
  int failedCode_ = 0;
  std::string failedText_;
};

}  // namespace kesto::odbc
