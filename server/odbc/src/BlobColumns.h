// Which columns of a result hold a blob in rows the server has not read yet: a column that
// holds any blob is described as binary, and the description goes out before those rows.
#pragma once

#include <model/Value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace kesto::server::odbc {

class BlobColumns {
 public:
  // Runs `sql` (a query with `columnCount` columns) again with `values` and looks through its
  // rows for blobs in the columns `wanted` names; the answer marks those found. Call it while
  // the statement being answered stands on a row: both then read the same snapshot. A text
  // that cannot be looked through so (not a plain query) gives no marks.
  // `before` is what dataBefore() said before the statement began to read: with it, an answer
  // found for the same text and values in any session serves while nothing was committed.
  std::vector<bool> find(sqlite3* db, const std::string& sql, int columnCount,
                         const std::vector<model::Value>& values, const std::vector<bool>& wanted,
                         const std::optional<std::uint64_t>& before = std::nullopt);

  // Asked before a statement's first step: the commits counted, when the statement's rows
  // will be what they left (the connection is in no transaction yet, no commit under way).
  static std::optional<std::uint64_t> dataBefore(sqlite3* db);

 private:
  // Answers of the last few look-ups, valid while nothing in the data files changed.
  struct Known {
    std::string sql;
    std::vector<model::Value> values;
    std::vector<bool> wanted;
    std::vector<std::uint32_t> dataVersions;
    std::int64_t changes = 0;
    std::vector<bool> found;
  };
  static constexpr std::size_t kKnownAtMost = 8;
  std::vector<Known> known_;
};

}  // namespace kesto::server::odbc
