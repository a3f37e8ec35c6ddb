// The second look through a result for blobs in rows the server has not read: which columns,
// on the texts clients send (a comment or a semicolon at the end, markers), and none for a
// text that is not a plain query.
#include "BlobColumns.h"

#include <model/Database.h>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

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

// Sessions on one data folder, each with its own look-ups, whose statement calls a function
// that counts the rows the connection computed.
class SharedLookTest : public ::testing::Test {
 protected:
  struct Session {
    std::unique_ptr<model::Database> db;
    BlobColumns blobs;
    int rows = 0;
    // The statement's first step, then the look, as a query's execution runs them.
    std::vector<bool> query(const char* sql) {
      const auto before = BlobColumns::dataBefore(db->handle());
      model::Statement st = db->prepare(sql);
      EXPECT_TRUE(st.step());
      return blobs.find(db->handle(), sql, 2, {}, {true, true}, before);
    }
  };
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "blob-look-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    folder = pattern;
    for (auto& s : sessions) {
      s.db = std::make_unique<model::Database>(folder);
      sqlite3_create_function(
          s.db->handle(), "counted", 1, SQLITE_UTF8, &s.rows,
          [](sqlite3_context* c, int, sqlite3_value** v) {
            ++*static_cast<int*>(sqlite3_user_data(c));
            sqlite3_result_value(c, v[0]);
          },
          nullptr, nullptr);
    }
    sessions[0].db->exec(
        "CREATE TABLE t (a VARCHAR(9), b VARCHAR(9)); INSERT INTO t VALUES ('x', 'y'), ('z', 'w')");
  }
  void TearDown() override {
    for (auto& s : sessions) s.db.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path folder;
  Session sessions[2];
};

constexpr const char* kCounted = "SELECT a, counted(b) FROM t";

TEST_F(SharedLookTest, AnotherSessionsAnswerSavesTheSecondRun) {
  EXPECT_EQ(sessions[0].query(kCounted), (std::vector<bool>{false, false}));
  EXPECT_EQ(sessions[0].rows, 1 + 2);  // its first row, then the look through all
  EXPECT_EQ(sessions[1].query(kCounted), (std::vector<bool>{false, false}));
  EXPECT_EQ(sessions[1].rows, 1);  // its first row only: the statement ran once
}

TEST_F(SharedLookTest, ACommitInBetweenMakesTheLookRunAgain) {
  sessions[0].query(kCounted);
  sessions[0].db->exec("UPDATE t SET b = x'00ff' WHERE a = 'z'");
  EXPECT_EQ(sessions[1].query(kCounted), (std::vector<bool>{false, true}));
  EXPECT_GT(sessions[1].rows, 1);  // looked again
}

// Its answer neither goes to the others nor outlives a rollback.
TEST_F(SharedLookTest, ASessionsOwnUncommittedChangeIsSeenByItAlone) {
  sessions[0].query(kCounted);
  sessions[1].db->transactionStart();
  sessions[1].db->exec("UPDATE t SET b = x'00ff' WHERE a = 'x'");
  EXPECT_EQ(sessions[1].query(kCounted), (std::vector<bool>{false, true}));
  EXPECT_EQ(sessions[0].query(kCounted), (std::vector<bool>{false, false}));
  sessions[1].db->transactionRollback();
  EXPECT_EQ(sessions[1].query(kCounted), (std::vector<bool>{false, false}));
}

}  // namespace
}  // namespace kesto::server::odbc
