// Where the progress file lives and what makes a commit to it last, per platform.
//
// On the desktop any folder lasts and a committed write is in the file: the progress file sits in
// the data folder, and the flush does nothing. In a browser the files of the page live in memory;
// only the folder persistentFolder() is kept, in the browser's IndexedDB: it is loaded from there
// before main() runs (persistent_storage_load.js), and flushPersistentFiles() writes it back, so
// that a tab closed after a commit loses nothing committed. There file locks are not real (one
// page runs one game): the store takes its database exclusively and never waits for a lock.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// The folder of the progress file: `dataDir` on the desktop, the browser's kept folder there.
std::filesystem::path persistentFolder(const std::filesystem::path& dataDir);

// False when the platform's kept folder could not be loaded (a browser that refuses its storage to
// the page, as some private windows do): what is written there would not outlast the page.
bool persistentFolderUsable();

// True when another program holds the kept folder: in a browser, the game open in another tab of
// the same site (the desktop's lock file answers this there).
bool persistentFolderTakenElsewhere();

// Makes the files of persistentFolder() last after a commit to them. In a browser it starts one
// write-back (one runs at a time; commits made meanwhile are written by one more after it) and
// returns at once.
void flushPersistentFiles();

// One line for the player while the last flush failed (a browser's storage full or taken away);
// empty while all is well.
std::string persistentFilesProblem();

// Flushes asked for since the program started (tests).
std::uint64_t persistentFlushes();

// True where file locks hold between programs, and so are worth waiting for.
#ifdef __EMSCRIPTEN__
inline constexpr bool kFileLocksAreReal = false;
#else
inline constexpr bool kFileLocksAreReal = true;
#endif

// The write-ahead log's length, in pages, that starts a checkpoint: SQLite's own on the desktop; in a
// browser each flush copies every changed file whole into its storage, so the log is kept short.
#ifdef __EMSCRIPTEN__
inline constexpr int kLogPagesBeforeCheckpoint = 32;
#else
inline constexpr int kLogPagesBeforeCheckpoint = 1000;
#endif

// The longest wait for a lock held elsewhere: `wanted` where locks are real, none where they are
// not (a wait there would be a busy sleep that freezes the page).
constexpr std::chrono::milliseconds lockWait(std::chrono::milliseconds wanted) {
  return kFileLocksAreReal ? wanted : std::chrono::milliseconds(0);
}

}  // namespace engine
