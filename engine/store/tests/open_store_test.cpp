// Opening the store in a data folder: the good path and each bad condition, on real files and,
// for a second game, a real second process.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "engine/store/memory_key_value_store.h"
#include "engine/store/open_store.h"
#include "engine/store/sqlite_key_value_store.h"
#include "engine/store/tests/store_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using engine::LogLevel;

constexpr const char* kNotSaved = "progress will not be saved";

void writeFile(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Files in `folder` whose name starts with `prefix`.
std::vector<fs::path> filesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
  return out;
}

class OpenStore : public ::testing::Test {
protected:
  void SetUp() override { engine::Log::setEchoToStderr(false); }
  void TearDown() override { engine::Log::setEchoToStderr(true); }

  store_test::TempFolder scratch;
  fs::path dataDir = scratch.path() / "data" / "pushers";
  engine::LogCapture log;
};

TEST_F(OpenStore, CreatesTheFolderOnFirstUseAndKeepsValuesAcrossRuns) {
  {
    auto store = engine::openPersistentStore(dataDir);
    EXPECT_NE(dynamic_cast<engine::SqliteKeyValueStore*>(store.get()), nullptr);
    store->setInt("Gold", 40);
  }
  EXPECT_TRUE(fs::exists(dataDir / engine::kStoreFileName));
  auto store = engine::openPersistentStore(dataDir);
  EXPECT_EQ(store->getInt("Gold"), 40);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

TEST_F(OpenStore, AFolderThatCannotBeMadeGivesAMemoryStoreAndOneMessage) {
  // A folder below a regular file cannot be created, even by root.
  writeFile(scratch.path() / "plain-file", "x");
  const fs::path impossible = scratch.path() / "plain-file" / "pushers";
  auto store = engine::openPersistentStore(impossible);
  ASSERT_NE(dynamic_cast<engine::MemoryKeyValueStore*>(store.get()), nullptr);
  for (int i = 0; i < 100; ++i) store->setInt("Gold", i);
  EXPECT_EQ(store->getInt("Gold"), 99);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
  EXPECT_NE(log.lines()[0].text.find(kNotSaved), std::string::npos) << log.lines()[0].text;
  EXPECT_NE(log.lines()[0].text.find(impossible.string()), std::string::npos) << log.lines()[0].text;
}

TEST_F(OpenStore, AFileThatCannotBeCreatedGivesAMemoryStoreAndOneMessage) {
  fs::create_directories(dataDir / engine::kStoreFileName);  // a folder where the file should be
  auto store = engine::openPersistentStore(dataDir);
  ASSERT_NE(dynamic_cast<engine::MemoryKeyValueStore*>(store.get()), nullptr);
  store->setInt("Gold", 5);
  EXPECT_EQ(store->getInt("Gold"), 5);
  EXPECT_EQ(log.count(kNotSaved), 1);
  EXPECT_EQ(log.lines().size(), 1u);
}

// A readable progress file in a folder mounted read-only is loaded read-only, whatever state the
// last game left it in: closed cleanly, or killed with the newest values still in its write-ahead
// log (with or without the log's shared-memory file).
TEST_F(OpenStore, AReadableFileInAReadOnlyFolderIsLoadedReadOnly) {
  if (std::system("unshare --mount --propagation private true 2>/dev/null") != 0)
    GTEST_SKIP() << "cannot mount a folder read-only here (it needs root and a mount namespace)";
  struct Case {
    const char* name;
    bool killed;        // the values still in the -wal, as a killed game leaves them
    bool sharedMemory;  // the -shm file still beside it
  };
  for (const Case c : {Case{"closed cleanly", false, false}, Case{"killed", true, true},
                       Case{"killed, -shm gone", true, false}}) {
    SCOPED_TRACE(c.name);
    const fs::path folder = scratch.path() / (std::string("ro-") + std::to_string(c.killed) + std::to_string(c.sharedMemory));
    fs::create_directories(folder);
    if (!c.killed) {
      engine::SqliteKeyValueStore(folder / engine::kStoreFileName).setInt("Gold", 14500);
    } else {
      // A second folder's store, its files copied while it is open and its log not yet checkpointed.
      const fs::path live = folder.string() + "-live";
      fs::create_directories(live);
      engine::SqliteKeyValueStore store(live / engine::kStoreFileName);
      store.setInt("Gold", 14500);
      for (const char* part : {"", "-wal", "-shm"})
        if (std::string_view(part) != "-shm" || c.sharedMemory)
          fs::copy_file(live / (std::string(engine::kStoreFileName) + part),
                        folder / (std::string(engine::kStoreFileName) + part));
      ASSERT_GT(fs::file_size(folder / "progress.db-wal"), 0u);
    }
    store_test::ChildProcess child({"show", folder.string(), "Gold"},
                                   {"unshare", "--mount", "--propagation", "private", "sh", "-c",
                                    "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" && exec \"$@\"",
                                    folder.string()});
    child.wait();
    const std::vector<std::string> lines = child.takeLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Gold 14500") << "the stored gold was not loaded";
    EXPECT_EQ(lines[1], "problem Progress is read-only in this session: the data folder cannot be written");
  }
}

// Damaged files: each is set aside under a timestamped name with its bytes intact, and a fresh
// store that works and persists takes its place.
struct Damage {
  const char* name;
  void (*make)(const fs::path& file);
};

void garbage(const fs::path& file) { writeFile(file, std::string(3000, '#') + " not a database"); }

void scribbledPages(const fs::path& file) {
  {
    engine::SqliteKeyValueStore store(file);
    for (int i = 0; i < 2000; ++i) store.setString("key" + std::to_string(i), std::string(40, 'v'));
    store.save();
  }
  // Keep the header, wreck the pages behind it.
  std::string bytes = readFile(file);
  ASSERT_GT(bytes.size(), 3 * 4096u);
  for (std::size_t i = 4096 + 100; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
  writeFile(file, bytes);
}

class DamagedFile : public OpenStore, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, IsKeptAsideAndAFreshStoreStarts) {
  fs::create_directories(dataDir);
  const fs::path file = dataDir / engine::kStoreFileName;
  GetParam().make(file);
  const std::string damagedBytes = readFile(file);
  log.clear();

  {
    auto store = engine::openPersistentStore(dataDir);
    ASSERT_NE(dynamic_cast<engine::SqliteKeyValueStore*>(store.get()), nullptr);
    EXPECT_FALSE(store->hasKey("key1"));
    store->setInt("Gold", 77);
  }
  const auto kept = filesStartingWith(dataDir, std::string(engine::kStoreFileName) + ".damaged-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(readFile(kept[0]), damagedBytes);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
  EXPECT_NE(log.lines()[0].text.find(kept[0].string()), std::string::npos) << log.lines()[0].text;

  auto reopened = engine::openPersistentStore(dataDir);
  EXPECT_EQ(reopened->getInt("Gold"), 77);
  EXPECT_EQ(log.lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFile,
                         ::testing::Values(Damage{"Garbage", garbage}, Damage{"ScribbledPages", scribbledPages}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(OpenStore, ASecondOpenInTheSameFolderIsRefusedAndTheFirstGoesOn) {
  auto first = engine::openPersistentStore(dataDir);
  first->setInt("Gold", 1);
  EXPECT_THROW(engine::openPersistentStore(dataDir), engine::StoreInUseError);
  EXPECT_EQ(log.count("in use by another running game"), 1);
  first->setInt("Gold", 2);
  first.reset();
  auto again = engine::openPersistentStore(dataDir);
  EXPECT_EQ(again->getInt("Gold"), 2);
}

TEST_F(OpenStore, ASecondGameProcessIsRefusedWhileThisOneRuns) {
  auto mine = engine::openPersistentStore(dataDir);
  mine->setInt("Gold", 10);
  store_test::ChildProcess other({"try", dataDir.string()});
  const int status = other.wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3) << "the second process was not refused";
  mine->setInt("Gold", 11);
  EXPECT_EQ(mine->getInt("Gold"), 11);
  mine.reset();
  EXPECT_EQ(engine::openPersistentStore(dataDir)->getInt("Gold"), 11);
}

TEST_F(OpenStore, ThisGameIsRefusedWhileAnotherProcessRunsAndItsFileStaysWhole) {
  {
    auto store = engine::openPersistentStore(dataDir);
    store->setInt("Gold", 10);
  }
  store_test::ChildProcess other({"hold", dataDir.string()});
  ASSERT_EQ(other.readLine(20s), "ready");
  EXPECT_THROW(engine::openPersistentStore(dataDir), engine::StoreInUseError);
  other.closeStdin();  // the other game writes "after" and ends
  const int status = other.wait();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  auto store = engine::openPersistentStore(dataDir);
  EXPECT_NE(dynamic_cast<engine::SqliteKeyValueStore*>(store.get()), nullptr);
  EXPECT_EQ(store->getInt("Gold"), 10);
  EXPECT_EQ(store->getInt("after"), 1);
}

}  // namespace
