/*
 * Tests the database layer against real files in a temporary folder. It covers object rows
 * addressed by class and id, refused writes with their error codes, nested transaction levels,
 * bound query parameters and the seeding of a data folder. It also covers file settings, the texts
 * for a full disk or a reached size limit, interrupts, and the shared limit on pages that idle
 * sessions keep cached. FullDisk fakes a full disk by redirecting SQLite's writes past a byte
 * budget to /dev/full.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "TempFolder.h"
#include "model/Classes.h"
#include "model/Database.h"
#include "model/ServerError.h"

using namespace kesto::server::model;

namespace {

// Each test gets a fresh folder and database. folder is declared before db, so the folder exists
// when the database opens and outlives it, since members are destroyed in reverse order.
class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override { createClassTables(db, catalog); }

  const ClassDef& units() { return *catalog.find("FRX.ParEinh"); }

  // A row of the unit class. As the tests show, its id joins Firma and Code with "||", so code
  // "SA" gives "1||SA".
  Row unit(const char* code, const char* name) {
    Row r;
    r.set("Firma", Value::text("1"));
    r.set("Code", Value::text(code));
    r.set("Name", Value::text(name));
    return r;
  }

  // Returns the caught code, or 0 after recording a failure when f throws nothing. Other exception
  // types propagate and fail the test.
  int expectError(int code, const std::function<void()>& f) {
    try {
      f();
    } catch (const ServerError& e) {
      EXPECT_EQ(e.code(), code) << e.what();
      return e.code();
    }
    ADD_FAILURE() << "no error";
    return 0;
  }

  TempFolder folder;
  Catalog catalog = applicationClasses();
  Database db{folder.path()};
};

}  // namespace

TEST_F(DatabaseTest, ObjectRowsByClassAndId) {
  EXPECT_EQ(db.insert(units(), unit("SA", "Sack")), "1||SA");
  auto row = db.load(units(), "1||SA");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->find("name")->toText(), "Sack");

  Row change;
  change.set("Name", Value::text("Säcke"));
  db.update(units(), "1||SA", change);
  EXPECT_EQ(db.load(units(), "1||SA")->find("Name")->toText(), "Säcke");

  // Both a code that was never stored and an id lacking its Code part find no row.
  EXPECT_FALSE(db.load(units(), "1||XX"));
  EXPECT_FALSE(db.load(units(), "1"));
  // The first removal reports true, the second false because the row is already gone.
  EXPECT_TRUE(db.remove(units(), "1||SA"));
  EXPECT_FALSE(db.remove(units(), "1||SA"));
}

TEST_F(DatabaseTest, WrongWritesAreRefused) {
  db.insert(units(), unit("SA", "Sack"));
  expectError(errc::DuplicateKey, [&] { db.insert(units(), unit("SA", "Sack")); });
  expectError(errc::MissingField, [&] { db.insert(units(), unit("", "Leer")); });
  Row key;
  key.set("Code", Value::text("XX"));
  // Changing a key column through update is refused as a bad value.
  expectError(errc::BadValue, [&] { db.update(units(), "1||SA", key); });
  Row name;
  name.set("Name", Value::text("x"));
  expectError(errc::NoSuchObject, [&] { db.update(units(), "1||ZZ", name); });
  expectError(errc::SqlError, [&] { db.exec("SELECT * FROM nichtda"); });
}

TEST_F(DatabaseTest, TransactionLevels) {
  db.transactionStart();
  db.transactionStart();
  EXPECT_EQ(db.transactionLevel(), 2);
  db.insert(units(), unit("SA", "Sack"));
  // Committing the inner level only lowers the count; the insert stays uncommitted until level 0.
  db.transactionCommit();
  EXPECT_EQ(db.transactionLevel(), 1);
  db.transactionRollback();  // everything since the first start
  EXPECT_EQ(db.transactionLevel(), 0);
  EXPECT_FALSE(db.load(units(), "1||SA"));

  db.transactionCommit();  // at level 0 nothing happens
  db.transactionStart();
  db.insert(units(), unit("L", "Liter"));
  db.transactionCommit();
  // A second connection on the same folder sees the row, so the commit at level 1 really wrote it.
  Database other(folder.path());
  EXPECT_TRUE(other.load(units(), "1||L"));
}

// SQLite ends a transaction itself on some errors (a full disk): rolling back at the
// session's end then has nothing to undo and does not fail.
TEST_F(DatabaseTest, ARollbackAfterSQLiteEndedTheTransactionItselfTriesNone) {
  db.transactionStart();
  db.insert(units(), unit("SA", "Sack"));
  db.exec("ROLLBACK");  // as SQLite does on its own
  // The session's level still says 1 although SQLite has no open transaction. transactionRollback
  // must cope with that, and the next start must open a fresh transaction.
  ASSERT_EQ(db.transactionLevel(), 1);
  EXPECT_NO_THROW(db.transactionRollback());
  EXPECT_EQ(db.transactionLevel(), 0);
  db.transactionStart();
  db.insert(units(), unit("L", "Liter"));
  db.transactionCommit();
  EXPECT_TRUE(db.load(units(), "1||L"));
  EXPECT_FALSE(db.load(units(), "1||SA"));
}

TEST_F(DatabaseTest, ClassQueriesBindTheirParameters) {
  db.insert(units(), unit("SA", "Sack"));
  QueryDef q{"Q", "SELECT Name FROM FRX.ParEinh WHERE Firma = ?1 AND Code = ?2", {}, {}, 0};
  // A quote in a value is data, never SQL.
  std::vector<Value> params{Value::text("1"), Value::text("SA' OR '1'='1")};
  Statement st = db.run(q, params);
  // The quote stays part of the compared text, so no code matches and the row is not found.
  EXPECT_FALSE(st.step());
  params[1] = Value::text("SA");
  Statement again = db.run(q, params);
  ASSERT_TRUE(again.step());
  EXPECT_EQ(again.column(0).toText(), "Sack");
  Statement missing = db.run(q, std::vector<Value>{Value::text("1")});  // unset ones are ""
  EXPECT_FALSE(missing.step());
}

TEST(PrepareFolder, SeedsOnceAndAgainOnReset) {
  TempFolder folder;
  int seeded = 0;
  auto seed = [&](Database& db) {
    ++seeded;
    db.exec("CREATE TABLE main.T (x INTEGER)");
  };
  // The second call finds the folder already seeded; passing true as the third argument seeds it
  // again.
  prepareFolder(folder.path() / "neu", seed, false);
  prepareFolder(folder.path() / "neu", seed, false);
  EXPECT_EQ(seeded, 1);
  prepareFolder(folder.path() / "neu", seed, true);
  EXPECT_EQ(seeded, 2);

  // A seed that fails leaves nothing behind; the next start seeds again.
  auto failing = [&](Database& db) {
    db.exec("CREATE TABLE main.T (x INTEGER)");
    throw ServerError(errc::SqlError, {"kaputt"});
  };
  // After the throw, the next call with a working seed runs it, raising the count to 3.
  EXPECT_THROW(prepareFolder(folder.path() / "f", failing, false), ServerError);
  prepareFolder(folder.path() / "f", seed, false);
  EXPECT_EQ(seeded, 3);
}

namespace {

TEST(DatabaseFiles, UseAWriteAheadLogWithoutAFlushPerCommit) {
  TempFolder folder;
  Database db(folder.path());
  for (const char* schema : {"main", "FRX"}) {
    // Both the main and the FRX schema must use WAL mode with synchronous 1.
    EXPECT_EQ(db.scalar(std::string("PRAGMA ") + schema + ".journal_mode")->toText(), "wal") << schema;
    EXPECT_EQ(db.scalar(std::string("PRAGMA ") + schema + ".synchronous")->asInteger(), 1)
        << schema;  // NORMAL
  }
}

TEST(DatabaseFiles, AWriteBeyondTheSizeLimitFailsWithAClearText) {
  TempFolder folder;
  // The limit is set only while this database opens and is reset right after. The first insert
  // fails through the limit it opened with, while the global setting is 0.
  setDataFileLimit(1024 * 1024);
  Database db(folder.path());
  setDataFileLimit(0);
  db.exec("CREATE TABLE Gross (T TEXT)");
  // 100000 rows of 100 characters are about 10 MB, far past 1 MiB. With the global limit back at
  // 0, fullText can only return SQLite's own text, so the check looks for "full" alone.
  try {
    db.exec(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100000) "
        "INSERT INTO Gross SELECT printf('%0100d', x) FROM n");
    ADD_FAILURE() << "the insert went beyond the limit";
  } catch (const ServerError& e) {
    EXPECT_NE(std::string(e.what()).find("full"), std::string::npos) << e.what();
  }
  Statement st = db.prepare(
      "INSERT INTO Gross SELECT printf('%0100d', x) FROM (WITH RECURSIVE n(x) AS "
      "(SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100000) SELECT x FROM n)");
  // Setting the limit again before the step makes fullText, which reads it when the step fails,
  // name 1 MiB.
  setDataFileLimit(1024 * 1024);
  try {
    st.step();
    ADD_FAILURE() << "the insert went beyond the limit";
  } catch (const ServerError& e) {
    EXPECT_NE(std::string(e.what()).find("size limit of 1 MiB"), std::string::npos) << e.what();
  }
  setDataFileLimit(0);
}

// Writes that reach past `budget` bytes of a file go to /dev/full instead: the disk of the
// data folder is full while the size limit is far away.
class FullDisk {
 public:
  explicit FullDisk(off_t budget) : vfs_(sqlite3_vfs_find(nullptr)) {
    s_budget = budget;
    s_devFull = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    for (const char* name : kNames) {
      saved_.push_back(vfs_->xGetSystemCall(vfs_, name));
      if (!saved_.back()) continue;
      const bool positioned = std::string_view(name) != "write";
      (positioned ? s_positioned : s_plain) = saved_.back();
      vfs_->xSetSystemCall(vfs_, name,
                           positioned ? reinterpret_cast<sqlite3_syscall_ptr>(&positionedWrite)
                                      : reinterpret_cast<sqlite3_syscall_ptr>(&plainWrite));
    }
  }
  ~FullDisk() {
    for (std::size_t i = 0; i < std::size(kNames); ++i)
      if (saved_[i]) vfs_->xSetSystemCall(vfs_, kNames[i], saved_[i]);
    ::close(s_devFull);
  }

 private:
  static constexpr const char* kNames[] = {"write", "pwrite", "pwrite64"};
  using Plain = ssize_t (*)(int, const void*, size_t);
  using Positioned = ssize_t (*)(int, const void*, size_t, off_t);
  // A plain write carries no offset, so the file's current position tells where the write ends.
  static ssize_t plainWrite(int fd, const void* data, size_t size) {
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    // Writes ending past the budget go to /dev/full, where they fail with ENOSPC as on a full
    // disk; earlier ones reach the real file.
    return reinterpret_cast<Plain>(s_plain)(at + off_t(size) > s_budget ? s_devFull : fd, data, size);
  }
  static ssize_t positionedWrite(int fd, const void* data, size_t size, off_t at) {
    return reinterpret_cast<Positioned>(s_positioned)(at + off_t(size) > s_budget ? s_devFull : fd, data,
                                                      size, at);
  }
  // These are static because the replacement calls are plain function pointers with no room for
  // context, so only one instance may be alive at a time.
  static inline off_t s_budget = 0;
  static inline int s_devFull = -1;
  static inline sqlite3_syscall_ptr s_plain = nullptr;
  // pwrite and pwrite64 share this pointer, and the last one found is called for both.
  static inline sqlite3_syscall_ptr s_positioned = nullptr;
  sqlite3_vfs* vfs_;
  // One entry per name in kNames, null where the VFS lacks that call, so the destructor can
  // restore by index.
  std::vector<sqlite3_syscall_ptr> saved_;
};

TEST(DatabaseFiles, AFullDiskIsToldApartFromTheSizeLimit) {
  struct Case {
    const char* what;
    std::uint64_t limit;
    off_t disk;
    std::string expected;
  };
  TempFolder folder;
  // A 256 KiB disk budget fails long before a 2 GiB limit or none at all. A 1 MiB limit fails long
  // before a 1 TiB budget, so each case reaches only the cause it names.
  const std::vector<Case> cases = {
      {"full disk, default limit", 2048ull << 20, 256 * 1024,
       "The disk holding the data folder " + folder.path().string() + " is full"},
      {"full disk, no limit", 0, 256 * 1024,
       "The disk holding the data folder " + folder.path().string() + " is full"},
      {"limit reached", 1 << 20, off_t(1) << 40, "size limit of 1 MiB, set by --max-data-mb"},
  };
  int round = 0;
  for (const auto& c : cases) {
    setDataFileLimit(c.limit);
    Database db(folder.path());
    // Every round reopens the same folder, so each needs a table name of its own.
    const std::string table = "Gross" + std::to_string(++round);
    db.exec("CREATE TABLE " + table + " (T TEXT)");
    // Installed after the table exists and declared after db, so the writes are restored before
    // the database closes.
    FullDisk disk(c.disk);
    const std::string insert = "INSERT INTO " + table +
                               " SELECT printf('%0100d', x) FROM (WITH RECURSIVE n(x) AS "
                               "(SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100000) SELECT x FROM n)";
    // Both stepping a prepared statement and exec must give the explaining text while keeping
    // SQLite's own message.
    for (const bool throughExec : {false, true}) {
      try {
        if (throughExec)
          db.exec(insert);
        else
          db.prepare(insert).step();
        ADD_FAILURE() << c.what << ": the insert went through";
      } catch (const ServerError& e) {
        EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.what << ": " << e.what();
        EXPECT_NE(std::string(e.what()).find("database or disk is full"), std::string::npos) << e.what();
      }
    }
  }
  setDataFileLimit(0);
}

TEST(DatabaseFiles, AnInterruptCheckStopsARunningStatement) {
  TempFolder folder;
  Database db(folder.path());
  int asked = 0;
  // The check answers true from its fourth call on.
  db.setInterruptCheck([&] { return ++asked > 3; });
  Statement st =
      db.prepare("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT count(*) FROM n");
  try {
    st.step();
    ADD_FAILURE() << "the statement was not stopped";
  } catch (const ServerError& e) {
    EXPECT_NE(std::string(e.what()).find("stopped"), std::string::npos) << e.what();
  }
  // Once the check is removed, the same connection runs statements again.
  db.setInterruptCheck({});
  EXPECT_EQ(db.scalar("SELECT 1 + 1")->asInteger(), 2);
}

}  // namespace

// What sessions keep cached between requests stays within the limit for all of them, while
// one that read little keeps its pages.
TEST(DatabaseFiles, SessionsKeepTheirCachedPagesWithinOneLimitForAll) {
  TempFolder folder;
  {
    Database writer(folder.path());
    writer.exec(
        "CREATE TABLE Gross (x TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i "
        "< 1500) "
        "INSERT INTO Gross SELECT hex(zeroblob(1000)) FROM n");  // 3 MB: more than one session caches
  }
  const std::int64_t before = keptCache();
  std::vector<std::unique_ptr<Database>> sessions;
  // Each of 48 sessions reads the whole table and then finishes its request. After each one, what
  // all of them keep together stays within kKeptCacheLimit.
  for (int i = 0; i < 48; ++i) {
    sessions.push_back(std::make_unique<Database>(folder.path()));
    EXPECT_EQ(sessions.back()->scalar("SELECT count(*) FROM Gross WHERE x <> ''")->asInteger(), 1500);
    sessions.back()->requestDone();
    EXPECT_LE(keptCache() - before, kKeptCacheLimit);
  }
  EXPECT_GT(keptCache() - before, kKeptCacheLimit / 2);  // each kept what fitted
  sessions.clear();
  // Closing every session gives back all the pages it kept.
  EXPECT_EQ(keptCache(), before);
}
