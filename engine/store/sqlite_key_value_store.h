// The persistent key-value store: one SQLite database file, loaded whole into memory at open.
//
// Reads are answered from memory. A write that leaves the stored value as it was does no I/O (the
// settings keys are written every frame). A changed value is committed before the call returns, in
// WAL mode with synchronous=NORMAL: a process killed at any instant after a write returned loses
// none of it; a power loss or system crash may lose the commits since the last checkpoint (they are
// in the WAL, not yet synced), but never leaves the file inconsistent. save() checkpoints, which
// syncs everything written so far.
//
// Not thread-safe: one thread (the game's main thread) uses a store.
#pragma once

#include <filesystem>

#include "engine/store/folder_lock.h"
#include "engine/store/key_value_store.h"
#include "engine/store/sqlite_database.h"
#include "engine/store/value_table.h"

namespace engine {

class SqliteKeyValueStore final : public KeyValueStore {
public:
  // Opens `file` (created when missing) and loads every value. Throws SqliteError; damagedFile()
  // tells a file that is not a sound database from one that cannot be opened or written.
  explicit SqliteKeyValueStore(const std::filesystem::path& file);

  std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override {
    return values_.getInt(key, fallback);
  }
  void setInt(std::string_view key, std::int32_t value) override {
    if (values_.setInt(key, value)) persist(key, value);
  }
  std::string getString(std::string_view key, std::string_view fallback = {}) const override {
    return values_.getString(key, fallback);
  }
  void setString(std::string_view key, std::string_view value) override {
    if (values_.setString(key, value)) persist(key, value);
  }
  bool hasKey(std::string_view key) const override { return values_.contains(key); }
  // Checkpoints the WAL into the database file, syncing both.
  void save() override;

  // Keeps `lock` until the store closes (after the database is closed).
  void keepLock(FolderLock lock) { lock_ = std::move(lock); }
  const std::filesystem::path& file() const { return db_.file(); }

private:
  void load();
  // Commits one changed value. A failure is logged (once until a write succeeds again) and the value
  // stays in memory: the game goes on rather than stop in the middle of a frame.
  void persist(std::string_view key, std::int32_t value);
  void persist(std::string_view key, std::string_view value);
  template <class V>
  void commit(std::string_view key, V value);
  void reportWriteFailure(const SqliteError& error);

  FolderLock lock_;  // declared first: released last
  SqliteConnection db_;
  SqliteStatement upsert_;
  ValueTable values_;
  bool writeFailing_ = false;
};

}  // namespace engine
