// The solved counts and star sums over a range of puzzles are kept between calls: after every kind
// of write, through the progress store or behind its back, on the real store file, they must be
// the numbers a recount of the stored marks gives.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/store/memory_key_value_store.h"
#include "engine/store/sqlite_key_value_store.h"
#include "progress/tests/store_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Range {
  const char* name;
  int first;
  int last;
};
// A name whose star keys outgrow a short key from puzzle 10 on.
constexpr const char* kLongName = "ExpertExpertExpertExpertExpertExpertExpertExpertExpe";
// Overlapping ranges of one difficulty, other difficulties whose names extend the first, an empty
// range and a long name.
constexpr Range kRanges[] = {{"Expert", 1, 20},   {"Expert", 5, 9},   {"Expert", 10, 10}, {"Expert_1", 1, 20},
                             {"Experts", 1, 20},  {"Expert", 9, 5},   {kLongName, 1, 20}};

class RangeTotalsTest : public progress_test::StoreFixture {
protected:
  RangeTotalsTest() {
    char pattern[] = "/tmp/pushers-range-totals-XXXXXX";
    folder = ::mkdtemp(pattern);
    auto real = std::make_unique<engine::SqliteKeyValueStore>(folder / "progress.db");
    file = real.get();
    engine.setStore(std::move(real));
  }
  ~RangeTotalsTest() override {
    engine.setStore(nullptr);
    fs::remove_all(folder);
  }

  // What the totals must be: the stored marks recounted, key by key.
  static int recountSolved(const engine::KeyValueStore& raw, const Range& r) {
    int solved = 0;
    for (int n = r.first; n <= r.last; ++n)
      if (raw.getInt(std::string(r.name) + "_" + std::to_string(n) + "_status", 0) == 1) ++solved;
    return solved;
  }
  static int recountStars(const engine::KeyValueStore& raw, const Range& r) {
    int stars = 0;
    for (int n = r.first; n <= r.last; ++n)
      stars += raw.getInt(std::string(r.name) + "_" + std::to_string(n) + "level_Star", 0);
    return stars;
  }
  // Asks every range's totals in challenge mode (so that they are kept), in the mode `s` was in.
  void askAll() {
    StorageLocal& s = store();
    const bool mode = s.isChalengerMode;
    s.isChalengerMode = true;
    for (const Range& r : kRanges) {
      s.GetAllSolvedInMaps(r.name, r.first, r.last);
      s.GetAllStarIndifficult(r.name, r.first, r.last);
    }
    s.isChalengerMode = mode;
  }
  void expectExact(const std::string& step) {
    StorageLocal& s = store();
    const bool mode = s.isChalengerMode;
    s.isChalengerMode = true;
    const engine::KeyValueStore& raw = engine.store();
    for (const Range& r : kRanges) {
      const std::string where = step + ": " + r.name + " " + std::to_string(r.first) + "-" + std::to_string(r.last);
      EXPECT_EQ(s.GetAllSolvedInMaps(r.name, r.first, r.last), recountSolved(raw, r)) << where;
      EXPECT_EQ(s.GetAllStarIndifficult(r.name, r.first, r.last), recountStars(raw, r)) << where;
    }
    s.isChalengerMode = mode;
  }

  fs::path folder;
  engine::SqliteKeyValueStore* file = nullptr;
};

TEST_F(RangeTotalsTest, TotalsFollowEveryWriteAtOnce) {
  using S = StorageLocal;
  struct Step {
    const char* what;
    std::function<void(S&, engine::KeyValueStore&)> write;
  };
  const Step steps[] = {
      {"a first solve", [](S& s, auto&) { s.setSoldvedInMap("Expert", 7, 1); }},
      {"stars for it", [](S& s, auto&) { s.setStarInLevel("Expert", 7, 3); }},
      {"a worse result replacing a better one", [](S& s, auto&) { s.setStarInLevel("Expert", 7, 1); }},
      {"the same stars again", [](S& s, auto&) { s.setStarInLevel("Expert", 7, 1); }},
      {"a range's edge", [](S& s, auto&) { s.setSoldvedInMap("Expert", 10, 1); s.setStarInLevel("Expert", 10, 2); }},
      {"a mark other than 1", [](S& s, auto&) { s.setSoldvedInMap("Expert", 7, 2); }},
      {"a mark set back to 0", [](S& s, auto&) { s.setSoldvedInMap("Expert", 10, 0); }},
      {"a relaxed-mode mark",
       [](S& s, auto&) {
         s.isChalengerMode = false;
         s.setSoldvedInMap("Expert", 5, 1);
         s.isChalengerMode = true;
       }},
      {"a longer difficulty name", [](S& s, auto&) { s.setSoldvedInMap("Expert_1", 5, 1); s.setStarInLevel("Expert_1", 5, 3); }},
      {"a long name",
       [](S& s, auto&) {
         s.setSoldvedInMap(kLongName, 9, 1);
         s.setStarInLevel(kLongName, 9, 2);
         s.setStarInLevel(kLongName, 12, 3);
       }},
      {"a puzzle outside every range", [](S& s, auto&) { s.setSoldvedInMap("Expert", 21, 1); s.setStarInLevel("Expert", 21, 3); }},
      {"gold, unlocks and counters", [](S& s, auto&) { s.AddGold(5); s.UnLock10LevelFirst("Expert"); s.AddStarAllGame(3); }},
      {"a difficulty's star total named like a puzzle's stars",
       [](S& s, auto&) { s.SetAllStarIndifficult("Expert_8level", 2); }},
      {"stars written behind the store's back", [](S&, auto& raw) { raw.setInt("Expert_6level_Star", 3); }},
      {"a mark written behind its back", [](S&, auto& raw) { raw.setInt("Expert_6_status", 1); }},
      {"a text where a mark was", [](S&, auto& raw) { raw.setString("Expert_7_status", "1"); }},
      {"stars over a text", [](S& s, auto& raw) { raw.setString("Expert_9level_Star", "x"); s.setStarInLevel("Expert", 9, 2); }},
      {"a mark over a text", [](S& s, auto&) { s.setSoldvedInMap("Expert", 7, 1); }},
      {"a batch of writes", [](S& s, auto& raw) {
         engine::StoreBatch batch(raw);
         s.setSoldvedInMap("Expert", 8, 1);
         s.setStarInLevel("Expert", 8, 3);
         s.SetGold(1);
       }},
  };
  expectExact("a new game");
  for (const Step& step : steps) {
    askAll();
    step.write(store(), engine.store());
    expectExact(step.what);
  }

  // What was written reached the file, and a reopened file gives the same totals.
  file->save();
  auto reopened = std::make_unique<engine::SqliteKeyValueStore>(folder / "progress.db");
  const int stars = store().GetAllStarIndifficult("Expert", 1, 20);
  engine.setStore(std::move(reopened));
  EXPECT_EQ(store().GetAllStarIndifficult("Expert", 1, 20), stars);
  expectExact("the file reopened");
}

TEST_F(RangeTotalsTest, AStorePutInPlaceIsCountedAfresh) {
  StorageLocal& s = store();
  s.setSoldvedInMap("Expert", 3, 1);
  s.setStarInLevel("Expert", 3, 3);
  askAll();
  // A reset: an empty store in place of the played one.
  engine.setStore(std::make_unique<engine::MemoryKeyValueStore>());
  EXPECT_EQ(s.GetAllSolvedInMaps("Expert", 1, 20), 0);
  EXPECT_EQ(s.GetAllStarIndifficult("Expert", 1, 20), 0);
  s.setStarInLevel("Expert", 4, 2);
  EXPECT_EQ(s.GetAllStarIndifficult("Expert", 1, 20), 2);
  expectExact("after a reset");
}

}  // namespace
