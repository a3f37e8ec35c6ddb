#include "ParameterArray.h"

#include <algorithm>
#include <utility>

namespace kesto::odbc {

const SuppliedCell* SuppliedCells::find(SQLULEN row, std::size_t parameter) const {
  // Added in row order, parameters in order within a row.
  const auto key = std::make_pair(row, parameter);
  const auto keyOf = [](const SuppliedCell& c) { return std::make_pair(c.row, c.parameter); };
  const bool hintFits = hint_ <= cells_.size() && (hint_ == 0 || keyOf(cells_[hint_ - 1]) < key) &&
                        (hint_ == cells_.size() || !(keyOf(cells_[hint_]) < key));
  if (!hintFits)
    hint_ = static_cast<std::size_t>(
        std::lower_bound(
            cells_.begin(), cells_.end(), key,
            [&](const SuppliedCell& c, const std::pair<SQLULEN, std::size_t>& k) { return keyOf(c) < k; }) -
        cells_.begin());
  if (hint_ < cells_.size() && keyOf(cells_[hint_]) == key) return &cells_[hint_++];
  return nullptr;
}

void ParameterArrayRun::start(SQLULEN sets, const SQLUSMALLINT* operations) {
  status_.assign(sets, SQL_PARAM_UNUSED);
  truncated_.assign(sets, false);
  operations_ = operations;
  chunk_.clear();
  next_ = chunkFirst_ = 0;
  failed_ = false;
  failedRow_ = 0;
  failedCode_ = 0;
  failedText_.clear();
}

void ParameterArrayRun::beginChunk() {
  chunk_.clear();
  chunkFirst_ = next_;
}

void ParameterArrayRun::rewind() {
  next_ = chunkFirst_;
  for (SQLULEN row : chunk_) truncated_[row] = false;
  chunk_.clear();
  if (failed_ && failedRow_ >= chunkFirst_) {
    failed_ = false;
    failedText_.clear();
  }
}

void ParameterArrayRun::add(SQLULEN row, bool truncated) {
  chunk_.push_back(row);
  truncated_[row] = truncated;
  next_ = row + 1;
}

void ParameterArrayRun::refuseRow(SQLULEN row, int code, std::string text) {
  failed_ = true;
  failedRow_ = row;
  failedCode_ = code;
  failedText_ = std::move(text);
  status_[row] = SQL_PARAM_ERROR;
}

void ParameterArrayRun::chunkSucceeded() {
  for (SQLULEN row : chunk_) status_[row] = ranStatus(row);
  chunk_.clear();
}

void ParameterArrayRun::chunkFailed(SQLULEN failingSet, SQLULEN ran) {
  for (SQLULEN i = 0; i < chunk_.size(); ++i) {
    const SQLULEN row = chunk_[i];
    if (failingSet == 0 || i + 1 == failingSet)
      status_[row] = SQL_PARAM_ERROR;
    else if (i < ran && i + 1 < failingSet)
      status_[row] = ranStatus(row);
    else
      status_[row] = SQL_PARAM_UNUSED;
  }
  chunk_.clear();
  // Nothing after a failed request runs; a row refused while writing is not reached.
  if (failed_) status_[failedRow_] = SQL_PARAM_UNUSED;
  failed_ = true;
  next_ = size();
}

bool ParameterArrayRun::rowOfSet(SQLULEN set, SQLULEN& row) const {
  if (set == 0 || set > chunk_.size()) return false;
  row = chunk_[set - 1];
  return true;
}

void ParameterArrayRun::publish(SQLUSMALLINT* status, SQLULEN* processed) const {
  SQLULEN through = 0;
  for (SQLULEN row = 0; row < size(); ++row) {
    if (status) status[row] = status_[row];
    if (status_[row] != SQL_PARAM_UNUSED) through = row + 1;
  }
  if (processed) *processed = through;
}

}  // namespace kesto::odbc
