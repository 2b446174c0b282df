// Opens the game's persistent key-value store in its data folder.
#include "engine/store/open_store.h"

#include <stdlib.h>

#include <cerrno>
#include <ctime>
#include <functional>
#include <string>
#include <system_error>

#include "engine/log.h"
#include "engine/store/folder_lock.h"
#include "engine/store/memory_key_value_store.h"
#include "engine/store/persistent_storage.h"
#include "engine/store/sqlite_key_value_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads every value of `file` in place without writing anything beside it. Throws SqliteError.
ValueTable readInPlace(const fs::path& file, SqliteConnection::Access access) {
  SqliteConnection db(file, access);
  ValueTable values;
  store_layout::readAll(db, values);
  return values;
}

// Reads every value of `file` from a copy of it and its write-ahead log in a fresh temporary folder:
// the way to the changes still in the log when the folder holds no shared-memory file and cannot be
// written to make one. Throws SqliteError or std::filesystem::filesystem_error.
ValueTable readCopy(const fs::path& file) {
  std::string pattern = (fs::temp_directory_path() / "pushers-progress-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw fs::filesystem_error("cannot make a folder", pattern, std::error_code(errno, std::generic_category()));
  const fs::path folder = pattern;
  struct Remove {
    fs::path folder;
    ~Remove() {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    }
  } remove{folder};
  const fs::path copy = folder / kStoreFileName;
  fs::copy_file(file, copy);
  if (fs::exists(file.string() + "-wal")) fs::copy_file(file.string() + "-wal", copy.string() + "-wal");
  return readInPlace(copy, SqliteConnection::Access::ReadWrite);
}

// Progress that cannot be kept in the data folder: the values of a readable progress file there are
// loaded read-only, else the session starts empty; either way nothing is saved, and the warning
// and the player's notice say so (`why` ends the notice when the folder itself is not to blame).
std::unique_ptr<KeyValueStore> inMemory(const fs::path& dataDir, const std::string& reason, const char* why = nullptr) {
  const fs::path file = dataDir / kStoreFileName;
  std::error_code ec;
  if (fs::is_regular_file(file, ec)) {
    std::string failures;
    // In place first; then a copy, to read the log too; last the file alone, without its log.
    const std::function<ValueTable()> ways[] = {
        [&] { return readInPlace(file, SqliteConnection::Access::ReadOnly); },
        [&] { return readCopy(file); },
        [&] { return readInPlace(file, SqliteConnection::Access::Immutable); },
    };
    for (const auto& read : ways) {
      try {
        ValueTable values = read();
        Log::warning("cannot save progress in the data folder " + dataDir.string() + " (" + reason +
                     "); the progress in " + file.string() +
                     " was loaded read-only, and changes will not be saved in this session");
        return std::make_unique<MemoryKeyValueStore>(std::string("Progress is read-only in this session: ") + (why ? why : "the data folder cannot be written"), std::move(values));
      } catch (const std::exception& error) {
        failures += std::string("; ") + error.what();
      }
    }
    Log::warning("the progress in " + file.string() + " cannot be read either" + failures);
  }
  Log::warning("cannot keep progress in the data folder " + dataDir.string() + " (" + reason +
               "); progress will not be saved in this session");
  return std::make_unique<MemoryKeyValueStore>(std::string("Progress will not be saved in this session: ") +
                                               (why ? why : "the data folder cannot be used"));
}

std::string timestampNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames `file` (and the WAL and shared-memory files that belong to it) to a free name next to
// it; returns the new name of the file. Throws std::filesystem::filesystem_error.
fs::path setAside(const fs::path& file) {
  const std::string base = file.string() + ".damaged-" + timestampNow();
  fs::path kept = base;
  for (int n = 2; fs::exists(kept) || fs::exists(kept.string() + "-wal"); ++n) kept = base + "-" + std::to_string(n);
  fs::rename(file, kept);
  for (const char* companion : {"-wal", "-shm"}) {
    const fs::path from = file.string() + companion;
    if (fs::exists(from)) fs::rename(from, kept.string() + companion);
  }
  return kept;
}

std::unique_ptr<SqliteKeyValueStore> openLocked(const fs::path& file, FolderLock& lock) {
  auto store = std::make_unique<SqliteKeyValueStore>(file);
  store->keepLock(std::move(lock));
  store->afterCommit(flushPersistentFiles);
  return store;
}

}  // namespace

std::unique_ptr<KeyValueStore> openPersistentStore(const fs::path& dataFolder) {
  const fs::path dataDir = persistentFolder(dataFolder);
  const fs::path file = dataDir / kStoreFileName;
  if (!persistentFolderUsable())
    return inMemory(dataDir, "the browser keeps no files for this page", "the browser keeps no files for it");
  if (persistentFolderTakenElsewhere())
    return inMemory(dataDir, "the game is open in another tab of this browser", "the game is open in another tab");
  FolderLock lock;
  try {
    fs::create_directories(dataDir);
    lock = FolderLock::acquire(dataDir / kStoreLockFileName);
  } catch (const FolderLockBusy&) {
    const std::string message = "the data folder " + dataDir.string() +
                                " is in use by another running game; close that one first or start this "
                                "one with another --data-dir";
    Log::error(message);
    throw StoreInUseError(message);
  } catch (const std::exception& error) {
    return inMemory(dataDir, error.what());
  }

  try {
    return openLocked(file, lock);
  } catch (const SqliteError& error) {
    if (!error.damagedFile()) return inMemory(dataDir, error.what());
    fs::path kept;
    try {
      kept = setAside(file);
      auto store = openLocked(file, lock);
      Log::warning("the progress file " + file.string() + " was not a valid database (" + error.what() +
                   "); it was kept as " + kept.string() + " and a fresh progress file was started");
      return store;
    } catch (const std::exception& again) {
      return inMemory(dataDir, std::string(error.what()) + "; then: " + again.what());
    }
  }
}

}  // namespace engine
