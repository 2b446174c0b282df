// A key-value store that asks SQLite on every call (the benchmark's yardstick).
#include "engine/store/naive_sqlite_store.h"

#include <limits>

namespace engine {

// Runs a prepared statement for each read or write, straight against the database file. The reads
// share selectOne_ through lookup, the writes share upsert_, and save moves logged commits into
// the main file.
NaiveSqliteStore::NaiveSqliteStore(const std::filesystem::path& file) : db_(file) {
  store_layout::prepare(db_);
  // SQLite compiles a statement against the existing schema, so prepare must have created the
  // table first.
  selectOne_ = SqliteStatement(db_.handle(), store_layout::kSelectOne);
  upsert_ = SqliteStatement(db_.handle(), store_layout::kUpsert);
}

template <class Read>
auto NaiveSqliteStore::lookup(std::string_view key, Read read) const {
  selectOne_.bind(1, key);
  const auto result = read(selectOne_.step() ? selectOne_.columnType(0) : -1);
  // Column text is no longer valid after the reset, so read must return a copy, as getString does.
  selectOne_.reset();
  return result;
}

std::int32_t NaiveSqliteStore::getInt(std::string_view key, std::int32_t fallback) const {
  return lookup(key, [&](int type) {
    if (type != SQLITE_INTEGER) return fallback;
    const std::int64_t value = selectOne_.columnInt(0);
    // A stored 3000000000 gives the fallback, where a bare cast would wrap to -1294967296.
    const bool fits = value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
    return fits ? static_cast<std::int32_t>(value) : fallback;
  });
}

std::string NaiveSqliteStore::getString(std::string_view key, std::string_view fallback) const {
  return lookup(key, [&](int type) {
    return type == SQLITE_TEXT ? std::string(selectOne_.columnText(0)) : std::string(fallback);
  });
}

bool NaiveSqliteStore::hasKey(std::string_view key) const {
  return lookup(key, [](int type) { return type != -1; });
}

void NaiveSqliteStore::setInt(std::string_view key, std::int32_t value) {
  upsert_.bind(1, key);
  upsert_.bind(2, value);
  upsert_.step();
  upsert_.reset();
}

void NaiveSqliteStore::setString(std::string_view key, std::string_view value) {
  upsert_.bind(1, key);
  upsert_.bind(2, value);
  upsert_.step();
  upsert_.reset();
}

void NaiveSqliteStore::save() {
  // PASSIVE waits for no reader or writer, so an OK result can still leave part of the log
  // uncopied.
  if (const int rc = sqlite3_wal_checkpoint_v2(db_.handle(), "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      rc != SQLITE_OK)
    db_.fail(rc, "checkpointing");
}

}  // namespace engine
