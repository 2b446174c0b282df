// A win and a skip reach the progress file in one commit: stars, solved mark, record, gold and
// totals (and a skip's price) together or not at all, so that a kill or a full disk between two of
// them can never leave a reward paid for a puzzle that is still unsolved. The scene writes to a real
// progress file through a journal of its writes and batches.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "board/tests/scene_fixture.h"
#include "engine/store/sqlite_key_value_store.h"
#include "engine/store/tests/read_store_file.h"

namespace board_test {
namespace {

namespace fs = std::filesystem;

// Passes every call to the real store and notes each changed write with the batch depth it was
// made at, and each outermost batch end.
class JournalStore final : public engine::KeyValueStore {
public:
  explicit JournalStore(std::unique_ptr<engine::SqliteKeyValueStore> real) : real_(std::move(real)) {}
  std::int32_t getInt(std::string_view key, std::int32_t fallback) const override { return real_->getInt(key, fallback); }
  void setInt(std::string_view key, std::int32_t value) override {
    if (!real_->hasKey(key) || real_->getInt(key, value + 1) != value) note(key);
    real_->setInt(key, value);
  }
  std::string getString(std::string_view key, std::string_view fallback) const override {
    return real_->getString(key, fallback);
  }
  void setString(std::string_view key, std::string_view value) override {
    if (real_->getString(key, "\x01") != value) note(key);
    real_->setString(key, value);
  }
  bool hasKey(std::string_view key) const override { return real_->hasKey(key); }
  void save() override { real_->save(); }
  void beginBatch() override {
    ++depth_;
    real_->beginBatch();
  }
  void endBatch() override {
    real_->endBatch();
    if (--depth_ == 0) journal.push_back("commit");
  }
  void retryPending() override { real_->retryPending(); }

  // "key" for a write outside any batch (its own commit), "batch:key" inside one, "commit" at the
  // end of an outermost batch.
  std::vector<std::string> journal;

private:
  void note(std::string_view key) { journal.push_back((depth_ > 0 ? "batch:" : "") + std::string(key)); }
  std::unique_ptr<engine::SqliteKeyValueStore> real_;
  int depth_ = 0;
};

class WinCommitTest : public SceneTest {
protected:
  WinCommitTest() {
    char pattern[] = "/tmp/pushers-win-commit-XXXXXX";
    folder = ::mkdtemp(pattern);
    // Kept writes are retried at every frame's end rather than every half second.
    engine::StoreTiming timing;
    timing.retryEvery = std::chrono::milliseconds(0);
    auto real = std::make_unique<engine::SqliteKeyValueStore>(folder / "progress.db", timing);
    auto wrapper = std::make_unique<JournalStore>(std::move(real));
    journal = &wrapper->journal;
    engine.setStore(std::move(wrapper));
  }
  ~WinCommitTest() override {
    engine.setStore(nullptr);
    fs::remove_all(folder);
  }
  std::string inFile(const std::string& key) { return store_test::readStoreFile(folder / "progress.db", key); }
  // The journal from the first entry after `from` on.
  std::vector<std::string> since(std::size_t from) const {
    return {journal->begin() + static_cast<std::ptrdiff_t>(from), journal->end()};
  }

  fs::path folder;
  std::vector<std::string>* journal = nullptr;
};

TEST_F(WinCommitTest, AFirstSolveIsCommittedAsOneBatch) {
  serve("Beginner", 1, oneTapWin(3));
  open();
  const std::size_t before = journal->size();
  winIn(1);
  const std::vector<std::string> expected{"batch:Beginner2isunlock",
                                          "batch:Beginner_1level_Star", "batch:Gold",          "batch:Beginner_Star",
                                          "batch:STARALLGAME",          "batch:Beginner_1_status", "batch:SOLVEDALLGAME",
                                          "batch:Beginner_1",           "commit"};
  EXPECT_EQ(since(before), expected);
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"Gold", "250"}, {"Beginner_1_status", "1"}, {"Beginner_1level_Star", "3"}, {"Beginner_1", "1"},
           {"Beginner_Star", "3"}, {"STARALLGAME", "3"}, {"SOLVEDALLGAME", "1"}})
    EXPECT_EQ(inFile(key), value) << key;
}

TEST_F(WinCommitTest, ASkipCommitsItsPriceAndItsWinAsOneBatch) {
  store().SetGold(board::kSkipPrice + 40);
  serve("Beginner", 1, oneTapWin(3));
  open();
  ASSERT_TRUE(click("btnPassit"));
  const std::size_t before = journal->size();
  ASSERT_TRUE(click("Passitpanel/btnConfirm"));
  const std::vector<std::string> writes = since(before);
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes.back(), "commit");
  for (std::size_t i = 0; i + 1 < writes.size(); ++i)
    EXPECT_EQ(writes[i].rfind("batch:", 0), 0u) << writes[i] << " was committed on its own";
  EXPECT_EQ(inFile("Gold"), std::to_string(40 + 250));
  EXPECT_EQ(inFile("Beginner_1_status"), "1");
  EXPECT_EQ(inFile("Beginner_Solved"), "1");
}

TEST_F(WinCommitTest, AWinThatCannotTakeTheFilesLockIsKeptWholeAndCommittedLater) {
  serve("Beginner", 1, oneTapWin(3));
  open();
  sqlite3* outside = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "progress.db").c_str(), &outside), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(outside, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  winIn(1);
  EXPECT_EQ(store().GetGold(), 250) << "play goes on with the values in memory";
  EXPECT_EQ(inFile("Gold"), "<absent>");
  EXPECT_EQ(inFile("Beginner_1_status"), "<absent>");
  ASSERT_EQ(sqlite3_exec(outside, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(outside);
  frame();
  EXPECT_EQ(inFile("Gold"), "250");
  EXPECT_EQ(inFile("Beginner_1_status"), "1");
  EXPECT_EQ(inFile("SOLVEDALLGAME"), "1");
}

}  // namespace
}  // namespace board_test
