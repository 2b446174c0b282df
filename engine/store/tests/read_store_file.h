// What a progress file holds under one key, read by a connection of its own that never saw the
// store's memory: the tests' view of what reached the disk.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace store_test {

// The value under `key` as text; "<absent>" when the file holds none.
inline std::string readStoreFile(const std::filesystem::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::string value = "<absent>";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM store WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return value;
}

}  // namespace store_test
