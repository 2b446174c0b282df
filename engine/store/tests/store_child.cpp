// A small game stand-in for the store tests: it opens the store in a data folder the way the game
// does and then, by its first argument,
//   write DIR FIRST  makes changed writes for ever (values FIRST, FIRST+1, ...), writing each value
//                    to stdout once its write has returned; the test kills it at a random moment;
//   wins DIR FIRST   makes wins for ever, as the game records one: in one batch the solved mark
//                    "solved_N" = 1 and 250 more "Gold"; writes N to stdout once the batch ended;
//   hold DIR         writes "ready", waits for stdin to close, then writes key "after" = 1;
//   try DIR          exits at once.
// Exit codes: 0 done, 3 the folder is in use by another process, 2 bad arguments.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "engine/store/key_value_store.h"
#include "engine/store/open_store.h"
#include "engine/store/tests/write_pattern.h"

namespace {

void report(std::string_view line) {
  // One write() per line: a line is in the pipe whole or not at all when the process dies.
  const std::string text = std::string(line) + "\n";
  if (::write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::_Exit(4);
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
  if (mode == "hold") {
    report("ready");
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) {}
    store->setInt("after", 1);
    return 0;
  }
  return mode == "try" ? 0 : 2;
}
