// The persistent key-value store on one SQLite database file.
#include "engine/store/sqlite_key_value_store.h"

#include "engine/log.h"
#include "engine/store/persistent_storage.h"

namespace engine {

SqliteKeyValueStore::SqliteKeyValueStore(const std::filesystem::path& file, StoreTiming timing)
    : db_(file), timing_(timing) {
  store_layout::prepare(db_);
  store_layout::readAll(db_, values_);
  begin_ = SqliteStatement(db_.handle(), "BEGIN IMMEDIATE");
  upsert_ = SqliteStatement(db_.handle(), store_layout::kUpsert);
  commit_ = SqliteStatement(db_.handle(), "COMMIT");
  // From here on the frame calls in: a lock held elsewhere is waited for only briefly.
  sqlite3_busy_timeout(db_.handle(), static_cast<int>(lockWait(timing_.lockWait).count()));
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
  if (pending_.empty()) return;
  sqlite3_busy_timeout(db_.handle(), static_cast<int>(lockWait(timing_.closingWait).count()));
  if (!commitPending())
    Log::error(std::to_string(pending_.size()) + " changed values could not be saved to " + db_.file().string() +
               " before the game closed");
}

void SqliteKeyValueStore::keep(std::string_view key, Value value) {
  if (auto found = pending_.find(key); found != pending_.end())
    found->second = std::move(value);
  else
    pending_.emplace(std::string(key), std::move(value));
  if (batchDepth_ > 0) return;
  // While commits fail, a new value joins the kept ones and waits for the retry time, so that a
  // frame with many writes does not wait on the lock once per write.
  if (!failingSince_ || Clock::now() - lastAttempt_ >= timing_.retryEvery) commitPending();
}

void SqliteKeyValueStore::endBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  if (!failingSince_ || Clock::now() - lastAttempt_ >= timing_.retryEvery) commitPending();
}

void SqliteKeyValueStore::retryPending() {
  if (pending_.empty() || batchDepth_ > 0 || Clock::now() - lastAttempt_ < timing_.retryEvery) return;
  commitPending();
}

bool SqliteKeyValueStore::commitPending() {
  if (pending_.empty()) return true;
  lastAttempt_ = Clock::now();
  try {
    begin_.step();
    begin_.reset();
    for (const auto& [key, value] : pending_) {
      upsert_.bind(1, key);
      std::visit([this](const auto& v) { upsert_.bind(2, v); }, value);
      upsert_.step();
      upsert_.reset();
    }
    commit_.step();
    commit_.reset();
  } catch (const SqliteError& error) {
    // A failed statement has reset itself; the transaction, if still open, goes back as a whole.
    if (sqlite3_get_autocommit(db_.handle()) == 0) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    reportWriteFailure(error);
    return false;
  }
  pending_.clear();
  committed();
  if (failingSince_) {
    Log::info("progress is being saved to " + db_.file().string() + " again");
    failingSince_.reset();
  }
  return true;
}

void SqliteKeyValueStore::reportWriteFailure(const SqliteError& error) {
  if (!failingSince_) {
    Log::error("progress could not be saved to " + db_.file().string() + ": " + error.what() +
               "; the game goes on, keeps the values in memory and tries again");
    failingSince_ = Clock::now();
  }
}

std::string SqliteKeyValueStore::problem() const {
  if (!failingSince_ || Clock::now() - *failingSince_ < timing_.tellAfter) return persistentFilesProblem();
  return "Progress cannot be saved right now; it is kept until the game closes";
}

void SqliteKeyValueStore::save() {
  if (batchDepth_ == 0) commitPending();
  int logFrames = 0;
  int checkpointed = 0;
  const int rc = sqlite3_wal_checkpoint_v2(db_.handle(), "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &checkpointed);
  // The values are in the WAL already: a checkpoint that cannot run now only delays the sync.
  if (rc != SQLITE_OK) {
    Log::warning(db_.error(rc, "checkpointing").what());
    return;
  }
  committed();
}

}  // namespace engine
