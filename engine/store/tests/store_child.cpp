// A small game stand-in for the store tests: it opens the store in a data folder the way the game
// does and then, by its first argument,
//   write DIR FIRST  makes changed writes for ever (values FIRST, FIRST+1, ...), writing each value
//                    to stdout once its write has returned; the test kills it at a random moment;
//   wins DIR FIRST   makes wins for ever, as the game records one: in one batch the solved mark
//                    "solved_N" = 1 and 250 more "Gold"; writes N to stdout once the batch ended;
//   fill DIR OUT     on a small file system at DIR: sets a ballast file beside the store, then
//                    makes wins (batches of "win_N" = N and a 2 KB text) until three could not be
//                    saved ("saved N" / "kept N" each), checks that memory holds all ("memory
//                    whole"), says how many failures were logged ("logged N"), removes the
//                    ballast and retries ("saved again" / "still kept"), closes the store and
//                    copies its file to OUT ("closed");
//   show DIR KEY     writes "KEY <integer under KEY>", then "problem <the store's problem()>";
//   hold DIR         writes "ready", waits for stdin to close, then writes key "after" = 1;
//   try DIR          exits at once.
// Exit codes: 0 done, 3 the folder is in use by another process, 2 bad arguments.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <string_view>

#include "engine/log.h"
#include "engine/store/key_value_store.h"
#include "engine/store/open_store.h"
#include "engine/store/sqlite_key_value_store.h"
#include "engine/store/tests/write_pattern.h"

namespace {

void report(std::string_view line) {
  // One write() per line: a line is in the pipe whole or not at all when the process dies.
  const std::string text = std::string(line) + "\n";
  if (::write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::_Exit(4);
}

int fill(std::unique_ptr<engine::KeyValueStore> store, const std::filesystem::path& dir,
         const std::filesystem::path& out) {
  auto* file = dynamic_cast<engine::SqliteKeyValueStore*>(store.get());
  if (!file) return 5;
  engine::LogCapture log;
  const std::filesystem::path ballast = dir / "ballast";
  std::ofstream(ballast, std::ios::binary) << std::string(64 * 1024, 'b');
  const std::string pad(2000, 'p');
  long long n = 1;
  for (int kept = 0; kept < 3 && n < 100000; ++n) {
    {
      engine::StoreBatch win(*store);
      store->setInt("win_" + std::to_string(n), static_cast<std::int32_t>(n));
      store->setString("pad_" + std::to_string(n), pad);
    }
    if (file->pendingWrites() == 0) {
      report("saved " + std::to_string(n));
    } else {
      ++kept;
      report("kept " + std::to_string(n));
    }
  }
  for (long long i = 1; i < n; ++i)
    if (store->getInt("win_" + std::to_string(i)) != i) return 6;
  report("memory whole");
  report("logged " + std::to_string(log.count("progress could not be saved")));
  std::filesystem::remove(ballast);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  store->retryPending();
  report(file->pendingWrites() == 0 ? "saved again" : "still kept");
  store.reset();
  for (const char* part : {"", "-wal"})
    if (std::filesystem::exists(dir / (std::string(engine::kStoreFileName) + part)))
      std::filesystem::copy_file(dir / (std::string(engine::kStoreFileName) + part),
                                 out.string() + part, std::filesystem::copy_options::overwrite_existing);
  report("closed");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string_view mode = argv[1];
  engine::Log::setEchoToStderr(false);
  std::unique_ptr<engine::KeyValueStore> store;
  try {
    store = engine::openPersistentStore(argv[2]);
  } catch (const engine::StoreInUseError&) {
    return 3;
  }
  if (mode == "write" && argc == 4) {
    for (long long i = std::atoll(argv[3]);; ++i) {
      store_test::applyWrite(*store, i);
      report(std::to_string(i));
    }
  }
  if (mode == "wins" && argc == 4) {
    for (long long i = std::atoll(argv[3]);; ++i) {
      {
        engine::StoreBatch win(*store);
        store->setInt("solved_" + std::to_string(i), 1);
        store->setInt("Gold", store->getInt("Gold") + 250);
      }
      report(std::to_string(i));
    }
  }
  if (mode == "fill" && argc == 4) return fill(std::move(store), argv[2], argv[3]);
  if (mode == "show" && argc == 4) {
    report(std::string(argv[3]) + " " + std::to_string(store->getInt(argv[3])));
    report("problem " + store->problem());
    return 0;
  }
  if (mode == "hold") {
    report("ready");
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) {}
    store->setInt("after", 1);
    return 0;
  }
  return mode == "try" ? 0 : 2;
}
