// The persistent key-value store on one SQLite database file.
#include "engine/store/sqlite_key_value_store.h"

#include <limits>

#include "engine/log.h"

namespace engine {

SqliteKeyValueStore::SqliteKeyValueStore(const std::filesystem::path& file) : db_(file) {
  store_layout::prepare(db_);
  load();
  upsert_ = SqliteStatement(db_.handle(), store_layout::kUpsert);
}

void SqliteKeyValueStore::load() {
  SqliteStatement all(db_.handle(), store_layout::kSelectAll);
  while (all.step()) {
    const std::string_view key = all.columnText(0);
    switch (all.columnType(1)) {
      case SQLITE_INTEGER: {
        const std::int64_t value = all.columnInt(1);
        // Only 32-bit integers are ever written; anything else is not ours and is left alone.
        if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
          values_.setInt(key, static_cast<std::int32_t>(value));
        break;
      }
      case SQLITE_TEXT: values_.setString(key, all.columnText(1)); break;
      default: break;
    }
  }
}

template <class V>
void SqliteKeyValueStore::commit(std::string_view key, V value) {
  try {
    upsert_.bind(1, key);
    upsert_.bind(2, value);
    upsert_.step();  // autocommit: the commit is done when this returns
    upsert_.reset();
    writeFailing_ = false;
  } catch (const SqliteError& error) {
    reportWriteFailure(error);
  }
}

void SqliteKeyValueStore::persist(std::string_view key, std::int32_t value) { commit(key, value); }
void SqliteKeyValueStore::persist(std::string_view key, std::string_view value) { commit(key, value); }

void SqliteKeyValueStore::reportWriteFailure(const SqliteError& error) {
  if (!writeFailing_)
    Log::error("progress could not be saved to " + db_.file().string() + ": " + error.what() +
               "; the game goes on and keeps the values in memory");
  writeFailing_ = true;
}

void SqliteKeyValueStore::save() {
  int logFrames = 0;
  int checkpointed = 0;
  const int rc = sqlite3_wal_checkpoint_v2(db_.handle(), "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &checkpointed);
  if (rc != SQLITE_OK) reportWriteFailure(db_.error(rc, "checkpointing"));
}

}  // namespace engine
