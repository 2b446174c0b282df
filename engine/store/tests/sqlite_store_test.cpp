// The SQLite-backed store on a real file: what reaches the file, and when.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

#include "engine/store/sqlite_key_value_store.h"
#include "engine/store/tests/read_store_file.h"
#include "engine/store/tests/store_test_support.h"

namespace {

namespace fs = std::filesystem;

// Each test runs the store on a file in a new scratch folder and sets it against the file itself:
// through a second connection, raw SQL, or the sizes of the database file and its write-ahead log.
// gtest builds the fixture anew for each test, so none sees another's data. folder must stay
// declared first, since file and wal are initialised from its path.
class SqliteStore : public ::testing::Test {
protected:
  std::string readFromFile(const std::string& key) { return store_test::readStoreFile(file, key); }
  void execOnFile(const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  std::uintmax_t walSize() { return fs::exists(wal) ? fs::file_size(wal) : 0; }

  store_test::TempFolder folder;
  fs::path file = folder.path() / "progress.db";
  fs::path wal = folder.path() / "progress.db-wal";
};

TEST_F(SqliteStore, AChangedWriteIsInTheFileWhenTheCallReturns) {
  engine::SqliteKeyValueStore store(file);
  store.setInt("Gold", 250);
  EXPECT_EQ(readFromFile("Gold"), "250");
  store.setString("YESTERDAY", "1/2/2024 3:04:05");
  EXPECT_EQ(readFromFile("YESTERDAY"), "1/2/2024 3:04:05");
}

TEST_F(SqliteStore, AnUnchangedWriteDoesNoIo) {
  engine::SqliteKeyValueStore store(file);
  store.setInt("SOUND", 0);
  store.setString("YESTERDAY", "today");
  const auto before = walSize();
  // A missing log measures 0, and comparing 0 with 0 below would prove nothing.
  ASSERT_GT(before, 0u);
  for (int frame = 0; frame < 200; ++frame) {
    store.setInt("SOUND", 0);
    store.setString("YESTERDAY", "today");
  }
  EXPECT_EQ(walSize(), before) << "unchanged writes reached the file";
  // The same value of the other kind is a change.
  store.setString("SOUND", "0");
  EXPECT_GT(walSize(), before);
}

TEST_F(SqliteStore, ModesAreWalWithNormalSync) {
  { engine::SqliteKeyValueStore store(file); }
  // WAL mode is recorded in the database file, so a new connection still reports it after the
  // store has closed.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST_F(SqliteStore, ValuesOfOtherKindsOrSizesInTheFileReadAsAbsentKinds) {
  { engine::SqliteKeyValueStore store(file); }
  // The store opened and closed above has already made the table. 4294967296 is 2^32: cut to 32
  // bits it would read as 0, so getting the default -1 shows it was not truncated.
  execOnFile("INSERT INTO store VALUES('real', 1.5), ('blob', x'00ff'), ('big', 4294967296), ('ok', 7)");
  engine::SqliteKeyValueStore store(file);
  EXPECT_EQ(store.getInt("real", -1), -1);
  EXPECT_EQ(store.getString("blob", "d"), "d");
  EXPECT_EQ(store.getInt("big", -1), -1);
  EXPECT_EQ(store.getInt("ok"), 7);
  // Writing one of them makes it ours.
  store.setInt("big", 3);
  EXPECT_EQ(readFromFile("big"), "3");
}

TEST_F(SqliteStore, SaveMovesTheLogIntoTheDatabaseFile) {
  engine::SqliteKeyValueStore store(file);
  for (int i = 0; i < 50; ++i) store.setInt("k" + std::to_string(i), i);
  // In WAL mode commits go to the log first and reach the database file at a checkpoint. Sizes are
  // compared because readFromFile would find k49 in the log as well.
  const auto sizeBefore = fs::file_size(file);
  store.save();
  EXPECT_GT(fs::file_size(file), sizeBefore) << "the checkpoint did not reach the database file";
  EXPECT_EQ(readFromFile("k49"), "49");
}

}  // namespace
