// The persistent key-value store: one SQLite database file, loaded whole into memory at open.
//
// Reads are answered from memory. A write that leaves the stored value as it was does no I/O (the
// settings keys are written every frame). A changed value is committed before the call returns, in
// WAL mode with synchronous=NORMAL: a process killed at any instant after a write returned loses
// none of it; a power loss or system crash may lose the commits since the last checkpoint (they are
// in the WAL, not yet synced), but never leaves the file inconsistent. save() checkpoints, which
// syncs everything written so far.
//
// Inside a batch (StoreBatch) changed values wait in memory and are committed in one transaction
// when the outermost batch ends: all of them or none.
//
// A commit never waits long for a lock that another program holds on the file (at most
// StoreTiming::lockWait, well inside a frame). A commit that cannot be made (the lock, a full disk,
// an I/O error) keeps its values in memory, where the game goes on with them; they are committed
// together with any later changes by retryPending(), by the next changed write outside a batch
// once the retry time has come, by save() and at close. The first failure is logged once; writes
// that keep failing for StoreTiming::tellAfter become the player's notice (problem()).
//
// Not thread-safe: one thread (the game's main thread) uses a store.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "engine/store/folder_lock.h"
#include "engine/store/key_value_store.h"
#include "engine/store/sqlite_database.h"
#include "engine/store/value_table.h"

namespace engine {

// How long a store waits and retries; the defaults suit the game, tests shorten them.
struct StoreTiming {
  std::chrono::milliseconds lockWait{4};        // longest wait for another program's lock, per commit
  std::chrono::milliseconds retryEvery{500};    // between retries of kept writes
  std::chrono::milliseconds tellAfter{2000};    // failing this long becomes the player's notice
  std::chrono::milliseconds closingWait{1000};  // the wait for a lock at close, off the frame
};

class SqliteKeyValueStore final : public KeyValueStore {
public:
  // Opens `file` (created when missing) and loads every value. Throws SqliteError; damagedFile()
  // tells a file that is not a sound database from one that cannot be opened or written.
  explicit SqliteKeyValueStore(const std::filesystem::path& file, StoreTiming timing = {});
  // Makes a last attempt (waiting up to closingWait) to commit values still kept in memory.
  ~SqliteKeyValueStore() override;

  std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override {
    return values_.getInt(key, fallback);
  }
  void setInt(std::string_view key, std::int32_t value) override {
    if (values_.setInt(key, value)) keep(key, value);
  }
  std::string getString(std::string_view key, std::string_view fallback = {}) const override {
    return values_.getString(key, fallback);
  }
  void setString(std::string_view key, std::string_view value) override {
    if (values_.setString(key, value)) keep(key, std::string(value));
  }
  bool hasKey(std::string_view key) const override { return values_.contains(key); }
  std::uint64_t version() const override { return values_.version(); }
  // Commits what is kept in memory, then checkpoints the WAL into the database file, syncing both.
  void save() override;
  void beginBatch() override { ++batchDepth_; }
  void endBatch() override;
  void retryPending() override;
  std::string problem() const override;

  // Called after each commit that reached the file (a changed write, a batch, a retry, a save's
  // checkpoint); where files last only once flushed, it flushes them.
  void afterCommit(std::function<void()> flush) { afterCommit_ = std::move(flush); }
  // Keeps `lock` until the store closes (after the database is closed).
  void keepLock(FolderLock lock) { lock_ = std::move(lock); }
  const std::filesystem::path& file() const { return db_.file(); }
  // Changed values not yet committed to the file.
  std::size_t pendingWrites() const { return pending_.size(); }

private:
  using Clock = std::chrono::steady_clock;
  using Value = std::variant<std::int32_t, std::string>;

  void keep(std::string_view key, Value value);
  // Commits every kept value in one transaction; false (values still kept) when it cannot.
  bool commitPending();
  void reportWriteFailure(const SqliteError& error);
  void committed() const {
    if (afterCommit_) afterCommit_();
  }

  FolderLock lock_;  // declared first: released last
  SqliteConnection db_;
  StoreTiming timing_;
  SqliteStatement begin_;
  SqliteStatement upsert_;
  SqliteStatement commit_;
  ValueTable values_;
  std::map<std::string, Value, std::less<>> pending_;
  int batchDepth_ = 0;
  std::optional<Clock::time_point> failingSince_;  // set while commits fail
  Clock::time_point lastAttempt_{};
  std::function<void()> afterCommit_;
};

}  // namespace engine
