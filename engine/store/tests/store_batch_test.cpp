// Batches and kept writes on the real file: a batch reaches the file whole or not at all, and a
// write that cannot take the file's lock (held by another program) waits only briefly, stays in
// memory, is retried and tells the player once it keeps failing.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store/open_store.h"
#include "engine/store/persistent_storage.h"
#include "engine/store/sqlite_key_value_store.h"
#include "engine/store/tests/read_store_file.h"
#include "engine/store/tests/store_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Another program's connection to the same file.
class OutsideConnection {
public:
  explicit OutsideConnection(const fs::path& file) : file_(file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    sqlite3_busy_timeout(db_, 2000);
  }
  ~OutsideConnection() { sqlite3_close(db_); }
  // Takes the write lock and keeps it until release().
  void holdWriteLock() { ASSERT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK); }
  void release() { ASSERT_EQ(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK); }
  // The value under `key` in the file, "<absent>" when it has none.
  std::string read(const std::string& key) { return store_test::readStoreFile(file_, key); }
private:
  fs::path file_;
  sqlite3* db_ = nullptr;
};

class StoreBatchTest : public ::testing::Test {
protected:
  StoreBatchTest() { engine::Log::setEchoToStderr(false); }
  ~StoreBatchTest() override { engine::Log::setEchoToStderr(true); }

  store_test::TempFolder folder;
  fs::path file = folder.path() / "progress.db";
  // No waiting between retries, and a failure is the player's notice at once: the tests decide
  // when to retry.
  engine::StoreTiming now{.lockWait = 4ms, .retryEvery = 0ms, .tellAfter = 0ms, .closingWait = 0ms};
};

TEST_F(StoreBatchTest, ABatchReachesTheFileWholeWhenItsOutermostScopeEnds) {
  engine::SqliteKeyValueStore store(file);
  OutsideConnection outside(file);
  {
    engine::StoreBatch win(store);
    store.setInt("Gold", 250);
    {
      engine::StoreBatch inner(store);
      store.setInt("Beginner_1_status", 1);
      store.setString("YESTERDAY", "2026-12-24 10:00:00");
    }
    EXPECT_EQ(store.getInt("Gold"), 250) << "reads see a batch's writes at once";
    EXPECT_EQ(store.getInt("Beginner_1_status"), 1);
    EXPECT_EQ(outside.read("Beginner_1_status"), "<absent>") << "the inner batch's end committed";
    EXPECT_EQ(outside.read("Gold"), "<absent>");
    EXPECT_EQ(store.pendingWrites(), 3u);
  }
  EXPECT_EQ(outside.read("Gold"), "250");
  EXPECT_EQ(outside.read("Beginner_1_status"), "1");
  EXPECT_EQ(outside.read("YESTERDAY"), "2026-12-24 10:00:00");
  EXPECT_EQ(store.pendingWrites(), 0u);
  // A key written twice in a batch is committed with its last value.
  {
    engine::StoreBatch again(store);
    store.setInt("Gold", 1);
    store.setInt("Gold", 500);
  }
  EXPECT_EQ(outside.read("Gold"), "500");
}

TEST_F(StoreBatchTest, AWriteUnderAnOutsideLockWaitsBrieflyIsKeptAndRetriedAndToldOnce) {
  engine::LogCapture log;
  engine::SqliteKeyValueStore store(file, now);
  store.setInt("Gold", 100);
  OutsideConnection outside(file);
  outside.holdWriteLock();

  const auto started = std::chrono::steady_clock::now();
  {
    engine::StoreBatch win(store);
    store.setInt("Gold", 350);
    store.setInt("Beginner_1_status", 1);
  }
  store.setInt("SOUND", 1);
  const auto waited = std::chrono::steady_clock::now() - started;
  // Each of the two commits may wait lockWait; far from the two seconds SQLite would wait by default.
  EXPECT_LT(waited, 200ms);
  EXPECT_EQ(store.getInt("Gold"), 350) << "the game goes on with the values in memory";
  EXPECT_EQ(store.pendingWrites(), 3u);
  EXPECT_EQ(outside.read("Gold"), "100");
  EXPECT_EQ(outside.read("Beginner_1_status"), "<absent>");
  EXPECT_EQ(log.count("progress could not be saved"), 1) << "the failure is logged once";
  EXPECT_NE(store.problem(), "") << "writes that keep failing are the player's notice";
  for (int i = 0; i < 5; ++i) store.retryPending();
  EXPECT_EQ(log.count("progress could not be saved"), 1);

  outside.release();
  store.retryPending();
  EXPECT_EQ(store.pendingWrites(), 0u);
  EXPECT_EQ(outside.read("Gold"), "350");
  EXPECT_EQ(outside.read("Beginner_1_status"), "1");
  EXPECT_EQ(outside.read("SOUND"), "1");
  EXPECT_EQ(store.problem(), "");
  EXPECT_TRUE(log.contains("is being saved to"));
}

TEST_F(StoreBatchTest, TheEngineRetriesKeptWritesAtTheEndOfAFrameAndTheCloseMakesALastAttempt) {
  auto owned = std::make_unique<engine::SqliteKeyValueStore>(file, now);
  engine::SqliteKeyValueStore& store = *owned;
  engine::Engine e;
  e.setStore(std::move(owned));
  OutsideConnection outside(file);
  outside.holdWriteLock();
  store.setInt("Gold", 250);
  e.tick(1.0f / 60.0f);
  EXPECT_EQ(store.pendingWrites(), 1u);
  outside.release();
  e.tick(1.0f / 60.0f);
  EXPECT_EQ(store.pendingWrites(), 0u) << "the frame's end retried the kept write";
  EXPECT_EQ(outside.read("Gold"), "250");

  // A write still kept when the store closes is committed by the close.
  {
    engine::StoreTiming closing = now;
    closing.closingWait = 2000ms;
    engine::SqliteKeyValueStore last(folder.path() / "other.db", closing);
    OutsideConnection other(folder.path() / "other.db");
    other.holdWriteLock();
    last.setInt("HELP", 1);
    EXPECT_EQ(last.pendingWrites(), 1u);
    other.release();
  }
  OutsideConnection other(folder.path() / "other.db");
  EXPECT_EQ(other.read("HELP"), "1");
}

// Where files last only once flushed (a browser), each commit that reached the file is flushed
// exactly once, and nothing else is: not a write that changed nothing, not a batch before its end,
// not a commit that failed.
TEST_F(StoreBatchTest, EachCommitThatReachesTheFileIsFlushedOnce) {
  engine::SqliteKeyValueStore store(file, now);
  int flushes = 0;
  store.afterCommit([&] { ++flushes; });
  OutsideConnection outside(file);
  struct Step {
    const char* what;
    std::function<void()> act;
    int flushes;  // the count after the step
  };
  const Step steps[] = {
      {"a changed write", [&] { store.setInt("Gold", 250); }, 1},
      {"the same value again", [&] { store.setInt("Gold", 250); }, 1},
      {"a batch of three, nested",
       [&] {
         engine::StoreBatch win(store);
         store.setInt("Gold", 500);
         {
           engine::StoreBatch inner(store);
           store.setInt("Beginner_1_status", 1);
         }
         EXPECT_EQ(flushes, 1) << "the inner batch's end flushed";
         store.setString("YESTERDAY", "today");
       },
       2},
      {"a write under an outside lock", [&] { outside.holdWriteLock(); store.setInt("SOUND", 1); }, 2},
      {"a retry still under the lock", [&] { store.retryPending(); }, 2},
      {"the retry after the lock is gone", [&] { outside.release(); store.retryPending(); }, 3},
      {"a save (its checkpoint writes the database file)", [&] { store.save(); }, 4},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(flushes, step.flushes) << "after " << step.what;
  }
  EXPECT_EQ(outside.read("SOUND"), "1");
}

// The game's store, as opened from its data folder, flushes the platform's kept files per commit.
TEST_F(StoreBatchTest, TheOpenedStoreFlushesThePlatformsKeptFilesPerCommit) {
  const auto store = engine::openPersistentStore(folder.path() / "data");
  const std::uint64_t before = engine::persistentFlushes();
  store->setInt("Gold", 250);
  store->setInt("Gold", 250);
  {
    engine::StoreBatch win(*store);
    store->setInt("Gold", 500);
    store->setInt("Beginner_1_status", 1);
  }
  EXPECT_EQ(engine::persistentFlushes() - before, 2u);
  EXPECT_TRUE(fs::exists(folder.path() / "data" / "progress.db")) << "on the desktop the data folder keeps it";
}

}  // namespace
