// A key-value store for tests: keeps values in memory and records every write, in order.
#pragma once

#include <string>
#include <vector>

#include "engine/store/memory_key_value_store.h"

namespace progress_test {

class RecordingStore final : public engine::KeyValueStore {
public:
  std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override {
    return values.getInt(key, fallback);
  }
  void setInt(std::string_view key, std::int32_t value) override {
    writes.emplace_back(key);
    values.setInt(key, value);
  }
  std::string getString(std::string_view key, std::string_view fallback = {}) const override {
    return values.getString(key, fallback);
  }
  void setString(std::string_view key, std::string_view value) override {
    writes.emplace_back(key);
    values.setString(key, value);
  }
  bool hasKey(std::string_view key) const override { return values.hasKey(key); }
  void save() override {}

  engine::MemoryKeyValueStore values;
  std::vector<std::string> writes;  // the key of every write, in order
};

}  // namespace progress_test
