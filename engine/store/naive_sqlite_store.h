// A key-value store that asks SQLite on every call: no copy in memory, every write executed even
// when it changes nothing. It is the yardstick of the store benchmark (what a simple store would
// do) and is not used by the game. Same file layout and modes as SqliteKeyValueStore.
#pragma once

#include <filesystem>

#include "engine/store/key_value_store.h"
#include "engine/store/sqlite_database.h"

namespace engine {

class NaiveSqliteStore final : public KeyValueStore {
public:
  // Opens `file` (created when missing). Throws SqliteError.
  explicit NaiveSqliteStore(const std::filesystem::path& file);

  std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override;
  void setInt(std::string_view key, std::int32_t value) override;
  std::string getString(std::string_view key, std::string_view fallback = {}) const override;
  void setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) const override;
  void save() override;

private:
  // Runs the lookup for `key` and hands the value column's type to `read`, or -1 when absent.
  template <class Read>
  auto lookup(std::string_view key, Read read) const;

  SqliteConnection db_;
  mutable SqliteStatement selectOne_;
  SqliteStatement upsert_;
};

}  // namespace engine
