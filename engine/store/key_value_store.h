// The platform's persistent key-value store: 32-bit integers and texts under text keys, with
// defaults for absent keys, a has-key test and a save.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
public:
  virtual ~KeyValueStore() = default;

  // The integer under `key`; `fallback` when the key is absent or holds a text.
  virtual std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const = 0;
  virtual void setInt(std::string_view key, std::int32_t value) = 0;
  // The text under `key`; `fallback` when the key is absent or holds an integer.
  virtual std::string getString(std::string_view key, std::string_view fallback = {}) const = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual bool hasKey(std::string_view key) const = 0;
  // Makes every earlier write durable as far as the store can.
  virtual void save() = 0;
};

}  // namespace engine
