// Opens the game's persistent key-value store in its data folder, coping with the bad cases.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "engine/store/key_value_store.h"

namespace engine {

// Another running game process uses the data folder. The message has been logged already; the
// caller should exit (the other process keeps working, and the file is not touched).
class StoreInUseError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// File names inside the data folder.
inline constexpr const char* kStoreFileName = "progress.db";
inline constexpr const char* kStoreLockFileName = "progress.lock";

// Opens (creating the folder and file on first use) the store at dataDir/progress.db, holding
// dataDir/progress.lock for the store's life. Never fails for a bad folder or file, each case
// logged in one line:
//   - the folder or file cannot be created, opened or written: an in-memory store is returned,
//     holding the values of the progress file when one can be read there (loaded read-only), and
//     one warning says that progress will not be saved; the store's problem() is the player's
//     notice;
//   - the file is not a valid database: it is renamed aside next to itself with a timestamp
//     (progress.db.damaged-YYYYMMDD-HHMMSS, with its -wal/-shm companions), never deleted, and a
//     fresh store starts; the warning names the kept file.
// Throws StoreInUseError when another process holds the lock. In a browser the folder is the page's
// kept folder instead of dataDir (persistent_storage.h), and every commit is flushed there; when
// the browser gives the page no storage, or the game is open in another tab, the store is in memory
// with its notice, as above (holding the progress kept so far, read-only, in the second case).
std::unique_ptr<KeyValueStore> openPersistentStore(const std::filesystem::path& dataDir);

}  // namespace engine
