// The second look through a result for blobs in rows the server has not read: which columns,
// on the texts clients send (a comment or a semicolon at the end, markers), and none for a
// text that is not a plain query.
#include "BlobColumns.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace kesto::server::odbc {
namespace {

class BlobColumnsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db,
                     "CREATE TABLE t (id INTEGER, a VARCHAR(9), b VARCHAR(9), c);"
                     "INSERT INTO t VALUES (1, 'x', 'y', 1), (2, 'x', x'00ff', 2.5), (3, 'x', 'z', 'ß');",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
  }
  void TearDown() override { sqlite3_close(db); }
  sqlite3* db = nullptr;
  BlobColumns blobs;
};

TEST_F(BlobColumnsTest, MarksTheColumnsHoldingABlob) {
  struct Case {
    const char* sql;
    std::vector<model::Value> values;
    std::vector<bool> found;
  };
  const Case cases[] = {
      {"SELECT a, b, c FROM t", {}, {false, true, false}},
      {"SELECT a, b, c FROM t ORDER BY id; ", {}, {false, true, false}},
      {"SELECT a, b, c FROM t -- the rows", {}, {false, true, false}},
      {"SELECT a, b, c FROM t WHERE id <> ?", {model::Value::integer(2)}, {false, false, false}},
      {"WITH u AS (SELECT * FROM t) SELECT a, b, CASE WHEN id = 3 THEN x'' ELSE c END FROM u",
       {},
       {false, true, true}},
      {"VALUES (1, x'01', 'a')", {}, {false, true, false}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(blobs.find(db, c.sql, 3, c.values, {true, true, true}), c.found) << c.sql;
}

TEST_F(BlobColumnsTest, LooksOnlyAtTheColumnsAsked) {
  EXPECT_EQ(blobs.find(db, "SELECT a, b, c FROM t", 3, {}, {true, false, true}),
            (std::vector<bool>{false, false, false}));
}

TEST_F(BlobColumnsTest, AKnownAnswerHoldsOnlyWhileTheDataIsUnchanged) {
  const std::vector<bool> all{true, true, true};
  EXPECT_EQ(blobs.find(db, "SELECT a, b, c FROM t", 3, {}, all), (std::vector<bool>{false, true, false}));
  ASSERT_EQ(sqlite3_exec(db, "UPDATE t SET b = 'y', a = x'01' WHERE id = 2", nullptr, nullptr, nullptr),
            SQLITE_OK);
  EXPECT_EQ(blobs.find(db, "SELECT a, b, c FROM t", 3, {}, all), (std::vector<bool>{true, false, false}));
}

TEST_F(BlobColumnsTest, ATextThatIsNoPlainQueryMarksNone) {
  EXPECT_EQ(blobs.find(db, "PRAGMA table_info(t)", 6, {}, std::vector<bool>(6, true)),
            std::vector<bool>(6, false));
}

}  // namespace
}  // namespace kesto::server::odbc
