// A key-value store that lives in memory only: the engine's default, the fallback when the data
// folder cannot be used, and the store of most tests.
#pragma once

#include <string>
#include <utility>

#include "engine/store/key_value_store.h"
#include "engine/store/value_table.h"

namespace engine {

class MemoryKeyValueStore final : public KeyValueStore {
public:
  MemoryKeyValueStore() = default;
  // A store standing in for one that cannot be saved: `problem` is the player's notice.
  explicit MemoryKeyValueStore(std::string problem, ValueTable values = {})
      : values_(std::move(values)), problem_(std::move(problem)) {}

  std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override {
    return values_.getInt(key, fallback);
  }
  void setInt(std::string_view key, std::int32_t value) override { values_.setInt(key, value); }
  std::string getString(std::string_view key, std::string_view fallback = {}) const override {
    return values_.getString(key, fallback);
  }
  void setString(std::string_view key, std::string_view value) override { values_.setString(key, value); }
  bool hasKey(std::string_view key) const override { return values_.contains(key); }
  std::uint64_t version() const override { return values_.version(); }
  // Nothing to save: the values end with the process.
  void save() override {}
  std::string problem() const override { return problem_; }

private:
  ValueTable values_;
  std::string problem_;
};

}  // namespace engine
