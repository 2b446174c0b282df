// The writes that the durability test's child makes: write number i changes one of a few integer
// and text keys to a value that names i, so the same keys change again and again.
#pragma once

#include <cstdint>
#include <string>

#include "engine/store/key_value_store.h"

namespace store_test {

inline bool isTextWrite(long long i) { return i % 5 == 0; }

inline std::string keyOfWrite(long long i) {
  return isTextWrite(i) ? "text_" + std::to_string(i % 7) : "int_" + std::to_string(i % 13);
}

inline void applyWrite(engine::KeyValueStore& store, long long i) {
  if (isTextWrite(i))
    store.setString(keyOfWrite(i), "v" + std::to_string(i));
  else
    store.setInt(keyOfWrite(i), static_cast<std::int32_t>(i));
}

// The value write i left under its key, as text: "v<i>" for texts, "<i>" for integers.
inline std::string valueOfWrite(long long i) { return isTextWrite(i) ? "v" + std::to_string(i) : std::to_string(i); }

}  // namespace store_test
