// Durability with the real file: a game process that is killed at a random moment, over and over,
// loses none of the writes that had returned, and leaves a file that opens cleanly.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <map>
#include <random>
#include <algorithm>
#include <cstdlib>
#include <thread>

#include "engine/log.h"
#include "engine/store/open_store.h"
#include "engine/store/sqlite_key_value_store.h"
#include "engine/store/tests/store_test_support.h"
#include "engine/store/tests/write_pattern.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// PRAGMA integrity_check on a fresh connection (which also recovers the WAL).
std::string integrityOf(const fs::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open";
  }
  sqlite3_stmt* st = nullptr;
  std::string result = "no result";
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return result;
}

// The value under `key` as the write pattern spells it, or "" when absent.
std::string stored(const engine::KeyValueStore& store, const std::string& key) {
  if (!store.hasKey(key)) return "";
  if (key.rfind("text_", 0) == 0) return store.getString(key);
  return std::to_string(store.getInt(key));
}

TEST(Durability, EveryReturnedWriteSurvivesAKillAtARandomMoment) {
  engine::Log::setEchoToStderr(false);
  store_test::TempFolder folder;
  const fs::path file = folder.path() / engine::kStoreFileName;
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));

  std::map<std::string, std::string> expected;  // key -> value the file must hold
  long long next = 1;
  long long totalReturned = 0;
  constexpr int kRuns = 100;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    store_test::ChildProcess child({"write", folder.path().string(), std::to_string(next)});
    // Most runs die in the middle of their writes; every fourth may die while still opening.
    std::vector<std::string> lines;
    if (run % 4 != 0) {
      const auto first = child.readLine(20s);
      ASSERT_TRUE(first) << "the child made no write";
      lines.push_back(*first);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 15000)(random)));
    child.kill();
    const int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;

    long long last = next - 1;  // the last write reported as returned
    for (const std::string& line : child.takeLines()) lines.push_back(line);
    for (const std::string& line : lines) {
      ASSERT_EQ(std::stoll(line), last + 1) << "reports out of order";
      last = std::stoll(line);
    }
    totalReturned += last - next + 1;
    for (long long i = next; i <= last; ++i) expected[store_test::keyOfWrite(i)] = store_test::valueOfWrite(i);

    // (A child killed while still opening may not have made the file yet.)
    if (fs::exists(file)) {
      ASSERT_EQ(integrityOf(file), "ok");
    }
    engine::LogCapture log;
    auto store = engine::openPersistentStore(folder.path());
    ASSERT_NE(dynamic_cast<engine::SqliteKeyValueStore*>(store.get()), nullptr);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    // The write in flight at the kill may or may not have landed; every earlier one must have.
    const long long inFlight = last + 1;
    for (const auto& [key, value] : expected) {
      const std::string actual = stored(*store, key);
      if (key == store_test::keyOfWrite(inFlight) && actual == store_test::valueOfWrite(inFlight)) continue;
      ASSERT_EQ(actual, value) << "key " << key << " lost a returned write";
    }
    if (stored(*store, store_test::keyOfWrite(inFlight)) == store_test::valueOfWrite(inFlight))
      expected[store_test::keyOfWrite(inFlight)] = store_test::valueOfWrite(inFlight);
    next = inFlight + 1;
  }
  // The runs must really have been cut in the middle of their writes.
  EXPECT_GT(totalReturned, kRuns * 5);
  engine::Log::setEchoToStderr(true);
}

TEST(Durability, AWinKilledAtARandomMomentIsInTheFileWholeOrNotAtAll) {
  engine::Log::setEchoToStderr(false);
  store_test::TempFolder folder;
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  long long next = 1;
  long long confirmed = 0;  // wins reported as recorded
  for (int run = 0; run < 30; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    store_test::ChildProcess child({"wins", folder.path().string(), std::to_string(next)});
    ASSERT_TRUE(child.readLine(20s)) << "the child recorded no win";
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 15000)(random)));
    child.kill();
    child.wait();
    long long last = next;
    for (const std::string& line : child.takeLines()) last = std::stoll(line);

    auto store = engine::openPersistentStore(folder.path());
    int solved = 0;
    for (long long i = 1; store->hasKey("solved_" + std::to_string(i)); ++i) ++solved;
    ASSERT_GE(solved, last) << "a confirmed win was lost";
    ASSERT_LE(solved, last + 1) << "more wins than were made";
    ASSERT_EQ(store->getInt("Gold"), 250 * solved) << "gold and solved marks disagree after the kill";
    confirmed = last;
    next = solved + 1;
  }
  EXPECT_GT(confirmed, 30);
  engine::Log::setEchoToStderr(true);
}

TEST(Durability, AFullDiskKeepsTheGameGoingSaysSoOnceAndLosesNothingCommitted) {
  engine::Log::setEchoToStderr(false);
  store_test::TempFolder folder;
  const fs::path small = folder.path() / "small";
  const fs::path copy = folder.path() / "copy.db";
  fs::create_directory(small);
  // A private mount namespace with a 320 KiB file system at `small`, for the child alone.
  if (std::system("unshare --mount --propagation private true 2>/dev/null") != 0)
    GTEST_SKIP() << "cannot mount a small file system here (it needs root and a mount namespace)";
  store_test::ChildProcess child(
      {"fill", small.string(), copy.string()},
      {"unshare", "--mount", "--propagation", "private", "sh", "-c",
       "mount -t tmpfs -o size=320k tmpfs \"$0\" && exec \"$@\"", small.string()});
  const int status = child.wait();
  std::vector<std::string> lines = child.takeLines();
  if (lines.empty() && WIFEXITED(status))
    GTEST_SKIP() << "cannot mount a small file system here (it needs root and a mount namespace)";
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed: status " << status;

  std::vector<long long> saved, kept;
  for (const std::string& line : lines) {
    if (line.rfind("saved ", 0) == 0 && line != "saved again") saved.push_back(std::stoll(line.substr(6)));
    if (line.rfind("kept ", 0) == 0) kept.push_back(std::stoll(line.substr(5)));
  }
  const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  ASSERT_FALSE(saved.empty()) << "nothing could be saved at all";
  ASSERT_EQ(kept.size(), 3u) << "the disk never filled";
  EXPECT_TRUE(has("memory whole")) << "a kept value went missing from memory";
  EXPECT_TRUE(has("logged 1")) << "the failure is to be logged once";
  EXPECT_TRUE(has("saved again")) << "the kept wins were not saved once space came back";
  ASSERT_TRUE(has("closed"));

  ASSERT_EQ(integrityOf(copy), "ok");
  engine::SqliteKeyValueStore after(copy);
  for (long long n = 1; n <= kept.back(); ++n) EXPECT_EQ(after.getInt("win_" + std::to_string(n)), n) << "win " << n;
  engine::Log::setEchoToStderr(true);
}

}  // namespace
