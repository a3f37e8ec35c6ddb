/*
 * Keeps the bytes of values given at execution in a few large reusable blocks, and tracks each
 * array row of one execution from being written to its final status. A request is opened with
 * beginChunk and filled with add. The oldest request in flight is then settled by chunkSucceeded,
 * chunkFailed or chunkNotRun, each of which removes it. rewind instead drops every request in
 * flight so that they are written again. publish copies the statuses out only when asked.
 */
#include "ParameterArray.h"

#include <algorithm>
#include <utility>

namespace kesto::odbc {

const SuppliedCell* SuppliedCells::find(SQLULEN row, std::size_t parameter) const {
  // Added in row order, parameters in order within a row.
  const auto key = std::make_pair(row, parameter);
  const auto keyOf = [](const SuppliedCell& c) { return std::make_pair(c.row, c.parameter); };
  // Example: after cells_[3] is found, hint_ is 4. A call for the key of cells_[4] then passes
  // both checks (cells_[3] is before it, cells_[4] is not before it) and skips the binary search.
  const bool hintFits = hint_ <= cells_.size() && (hint_ == 0 || keyOf(cells_[hint_ - 1]) < key) &&
                        (hint_ == cells_.size() || !(keyOf(cells_[hint_]) < key));
  if (!hintFits)
    hint_ = static_cast<std::size_t>(
        std::lower_bound(
            cells_.begin(), cells_.end(), key,
            [&](const SuppliedCell& c, const std::pair<SQLULEN, std::size_t>& k) { return keyOf(c) < k; }) -
        cells_.begin());
  // Moving the hint past the cell found prepares it for the next cell in order.
  if (hint_ < cells_.size() && keyOf(cells_[hint_]) == key) return &cells_[hint_++];
  return nullptr;
}

namespace {
constexpr std::size_t kBlock = 1 << 20;
constexpr std::size_t kKeptBlocks = 16;
}  // namespace

void SuppliedCells::clear() {
  cells_.clear();
  position_ = 0;
  hint_ = 0;
  // Blocks reserved beyond kBlock for one large value are dropped; the rest keep their capacity,
  // cleared, for reuse.
  std::erase_if(blocks_, [](const std::vector<std::uint8_t>& b) { return b.capacity() != kBlock; });
  if (blocks_.size() > kKeptBlocks) blocks_.resize(kKeptBlocks);
  for (std::vector<std::uint8_t>& b : blocks_) b.clear();
  blocksUsed_ = 0;
}

void SuppliedCells::append(const std::uint8_t* bytes, std::size_t n) {
  SuppliedCell* cell = current();
  if (!cell || !n) return;
  // A new cell, and a growing one that no longer fits its block, go to the end of a block
  // with room; a block's capacity is never exceeded, so that nothing kept moves.
  const bool fits = blocksUsed_ && blocks_[blocksUsed_ - 1].capacity() - blocks_[blocksUsed_ - 1].size() >= n;
  if (cell->size == 0 && fits) {
    cell->block = static_cast<std::uint32_t>(blocksUsed_ - 1);
    cell->offset = blocks_[blocksUsed_ - 1].size();
  } else if (!fits) {
    const std::size_t need = cell->size + n;
    // Example: a 900 KiB cell receiving 200 KiB needs 1100 KiB, more than a 1 MiB block, so a new
    // block of that size is inserted.
    if (blocksUsed_ == blocks_.size() || blocks_[blocksUsed_].capacity() < need) {
      std::vector<std::uint8_t> block;
      block.reserve(std::max(kBlock, need));
      blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(blocksUsed_), std::move(block));
    }
    std::vector<std::uint8_t>& next = blocks_[blocksUsed_++];
    if (cell->size) {
      std::vector<std::uint8_t>& old = blocks_[cell->block];
      next.insert(next.end(), old.begin() + static_cast<std::ptrdiff_t>(cell->offset), old.end());
      // Cutting at the cell's offset removes only its bytes, because nothing was written after
      // them in that block.
      old.resize(cell->offset);
    }
    cell->block = static_cast<std::uint32_t>(blocksUsed_ - 1);
    cell->offset = 0;
  }
  std::vector<std::uint8_t>& last = blocks_[blocksUsed_ - 1];
  last.insert(last.end(), bytes, bytes + n);
  cell->size += n;
}

const std::uint8_t* SuppliedCells::bytes(const SuppliedCell& cell) const {
  // An empty cell still gets a valid, non-null address.
  static constexpr std::uint8_t kNothing[2] = {};
  return cell.size ? blocks_[cell.block].data() + cell.offset : kNothing;
}

void ParameterArrayRun::start(SQLULEN sets, const SQLUSMALLINT* operations) {
  // Every row starts unused, so a row never written publishes as unused.
  status_.assign(sets, SQL_PARAM_UNUSED);
  truncated_.assign(sets, false);
  operations_ = operations;
  chunks_.clear();
  next_ = 0;
  failed_ = refused_ = false;
  failedRow_ = 0;
  failedCode_ = 0;
  failedText_.clear();
}

void ParameterArrayRun::beginChunk() { chunks_.push_back({next_, {}}); }

void ParameterArrayRun::rewind() {
  if (chunks_.empty()) return;
  const SQLULEN first = chunks_.front().first;
  next_ = first;
  for (const Chunk& c : chunks_)
    for (SQLULEN row : c.rows) truncated_[row] = false;
  chunks_.clear();
  // A refusal is forgotten only when its row is among those to be written again; a row refused
  // before them still ends the run.
  if (refused_ && failedRow_ >= first) {
    failed_ = refused_ = false;
    failedText_.clear();
  }
}

void ParameterArrayRun::add(SQLULEN row, bool truncated) {
  chunks_.back().rows.push_back(row);
  truncated_[row] = truncated;
  next_ = row + 1;
}

void ParameterArrayRun::refuseRow(SQLULEN row, int code, std::string text) {
  failed_ = refused_ = true;
  failedRow_ = row;
  failedCode_ = code;
  failedText_ = std::move(text);
  status_[row] = SQL_PARAM_ERROR;
}

void ParameterArrayRun::chunkSucceeded() {
  if (chunks_.empty()) return;
  for (SQLULEN row : chunks_.front().rows) status_[row] = ranStatus(row);
  chunks_.pop_front();
}

void ParameterArrayRun::chunkNotRun() {
  if (chunks_.empty()) return;
  for (SQLULEN row : chunks_.front().rows) status_[row] = SQL_PARAM_UNUSED;
  chunks_.pop_front();
}

void ParameterArrayRun::chunkFailed(SQLULEN failingSet, SQLULEN ran) {
  if (chunks_.empty()) return;
  const std::vector<SQLULEN>& chunk = chunks_.front().rows;
  for (SQLULEN i = 0; i < chunk.size(); ++i) {
    const SQLULEN row = chunk[i];
    // Example: rows {5,6,7,8}, failingSet 3, ran 2 give rows 5 and 6 their ran status, row 7 an
    // error and row 8 unused. failingSet 0 makes every row an error.
    if (failingSet == 0 || i + 1 == failingSet)
      status_[row] = SQL_PARAM_ERROR;
    else if (i < ran && i + 1 < failingSet)
      status_[row] = ranStatus(row);
    else
      status_[row] = SQL_PARAM_UNUSED;
  }
  chunks_.pop_front();
  // Nothing after a failed request runs; a row refused while writing is not reached.
  if (refused_) status_[failedRow_] = SQL_PARAM_UNUSED;
  failed_ = true;
  // Moving next_ to the end makes more() false.
  next_ = size();
}

void ParameterArrayRun::inFlightUnknown() {
  while (!chunks_.empty()) {
    // A request without rows is dropped without chunkFailed, so a row refused while writing keeps
    // its error.
    if (chunks_.front().rows.empty())
      chunks_.pop_front();
    else
      chunkFailed(0, 0);
  }
}

bool ParameterArrayRun::rowOfSet(SQLULEN set, SQLULEN& row) const {
  if (chunks_.empty() || set == 0 || set > chunks_.front().rows.size()) return false;
  row = chunks_.front().rows[set - 1];
  return true;
}

void ParameterArrayRun::publish(SQLUSMALLINT* status, SQLULEN* processed) const {
  SQLULEN through = 0;
  for (SQLULEN row = 0; row < size(); ++row) {
    if (status) status[row] = status_[row];
    // Example: statuses success, unused, error, unused give a processed count of 3.
    if (status_[row] != SQL_PARAM_UNUSED) through = row + 1;
  }
  if (processed) *processed = through;
}

}  // namespace kesto::odbc
