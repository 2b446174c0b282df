// The progress store's operations on a real engine and store: the keys, the record rule, solved
// marks per mode, counts and sums, gold, unlocking, and that nothing is cached.
#include <gtest/gtest.h>

#include <functional>

#include "engine/store/memory_key_value_store.h"
#include "progress/tests/store_fixture.h"
#include "util/date_time_text.h"

namespace {

using progress_test::RecordingStore;
using Strings = std::vector<std::string>;

class StorageLocalTest : public progress_test::StoreFixture {};

// Every persisted key, with the operation that writes it and the one that reads it back.
struct KeyCase {
  // Spelled out in full and not composed, so a change in how the pieces are joined makes the case
  // fail.
  const char* key;
  bool challenge;                               // the mode during the call
  std::function<void(StorageLocal&)> write;     // writes 2 (or raises an empty counter to 1)
  std::int32_t written;
  std::function<std::int32_t(StorageLocal&)> read;  // empty: no reader exists
};

// Each case runs in two halves on two separate stores: the first sees which key the operation
// writes, the second holds a value under that key alone and asks the reader for it.
TEST_F(StorageLocalTest, EachOperationUsesItsComposedKey) {
  using S = StorageLocal;
  // The joins are irregular: stars have no underscore before "level", unlock flags none around the
  // number, and the relaxed count has an extra "All". Making them uniform would orphan values
  // already saved. Solved marks are written as 2 because a mark of 1 also raises the game total,
  // which would add a second key to the writes.
  const KeyCase cases[] = {
      {"Beginner_12", true, [](S& s) { s.SetRecordInMap(2, "Beginner", 12); }, 2,
       [](S& s) { return s.GetRecordInMap("Beginner", 12); }},
      {"Beginner_12_status", true, [](S& s) { s.setSoldvedInMap("Beginner", 12, 2); }, 2,
       [](S& s) { return s.getSoldvedInMap("Beginner", 12); }},
      {"Beginner_12_Relax_status", false, [](S& s) { s.setSoldvedInMap("Beginner", 12, 2); }, 2,
       [](S& s) { return s.getSoldvedInMap("Beginner", 12); }},
      {"Beginner_12level_Star", true, [](S& s) { s.setStarInLevel("Beginner", 12, 2); }, 2,
       [](S& s) { return s.getStarInLevel("Beginner", 12); }},
      {"Beginner12isunlock", true, [](S& s) { s.setLockLevelinMode("Beginner", 12, 2); }, 2,
       [](S& s) { return s.getLockLevelInMode("Beginner", 12); }},
      {"Beginner1isunlock", true, [](S& s) { s.setLockLevelinMode("Beginner", 1, 2); }, 2,
       [](S& s) { return s.getLockLevelInMode("Beginner", 1); }},
      {"Beginner11isunlock", true, [](S& s) { s.setLockLevelinMode("Beginner", 11, 2); }, 2,
       [](S& s) { return s.getLockLevelInMode("Beginner", 11); }},
      {"Beginner_Solved", true, [](S& s) { s.SetAllSolvedInMaps("Beginner", 2); }, 2, nullptr},
      {"BeginnerAll_Solved_Relax", false, [](S& s) { s.SetAllSolvedInMaps("Beginner", 2); }, 2,
       [](S& s) { return s.GetAllSolvedInMaps("Beginner", 1, 75); }},
      {"Beginner_islock", true, [](S& s) { s.SetLockSelectMode("Beginner", 2); }, 2,
       [](S& s) { return s.GetStateSelectModeisLock("Beginner"); }},
      {"Gold", true, [](S& s) { s.SetGold(2); }, 2, [](S& s) { return s.GetGold(); }},
      {"SOUND", true, [](S& s) { s.setOffSound(2); }, 2, [](S& s) { return s.getOffSound(); }},
      {"VIBRATION", true, [](S& s) { s.setOffVibration(2); }, 2, [](S& s) { return s.getOffVibration(); }},
      {"ANIMATION", true, [](S& s) { s.setOffAnimation(2); }, 2, [](S& s) { return s.getOffAnimation(); }},
      {"COUNTMOVEMODE", true, [](S& s) { s.CountUnLockModeNext(); }, 1,
       [](S& s) { return s.GetCoundUnLockModeNext(); }},
      {"COUNTWATCH", true, [](S& s) { s.setCoundWatch(2); }, 2, [](S& s) { return s.getCoundWatch(); }},
      {"STARALLGAME", true, [](S& s) { s.SetAllStar(2); }, 2, [](S& s) { return s.GetStarAllGame(); }},
      {"SOLVEDALLGAME", true, [](S& s) { s.SetAllSolved(2); }, 2, [](S& s) { return s.GetSolvedAllGame(); }},
      {"HELP", true, [](S& s) { s.setInstantHelpPanel(2); }, 2, [](S& s) { return s.getInstantHelpPanel(); }},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.key);
    // Writing touches exactly the key.
    auto fresh = std::make_unique<RecordingStore>();
    // The reference is taken before ownership moves to the engine; it is used only until the next
    // setStore() in this round.
    RecordingStore& written = *fresh;
    engine.setStore(std::move(fresh));
    // Set before the call, since the mode picks the key of solved marks and counts; the reader
    // below runs in the same mode.
    store().isChalengerMode = c.challenge;
    c.write(store());
    // The whole list is compared, so an extra key, or the same key written twice, fails as well.
    EXPECT_EQ(written.writes, Strings{c.key});
    EXPECT_EQ(written.getInt(c.key), c.written);
    // Reading reads exactly the key.
    if (!c.read) continue;
    auto other = std::make_unique<RecordingStore>();
    // 3 differs from the 2 or 1 written above, so a reader that still used the earlier store, or a
    // remembered value, would be caught.
    other->setInt(c.key, 3);
    engine.setStore(std::move(other));
    EXPECT_EQ(c.read(store()), 3);
  }
}

TEST_F(StorageLocalTest, TheDateTextGoesUnderYesterday) {
  EXPECT_EQ(store().GetYesterDay(), "");
  // Year, month, day: 4 May 2024 at 09:00 as a local time, with no time zone attached.
  const util::LocalDateTime t = std::chrono::local_days{std::chrono::year{2024} / 5 / 4} + std::chrono::hours{9};
  store().SetYesterDay(t);
  EXPECT_EQ(kv->writes, Strings{"YESTERDAY"});
  // The expected text comes from the same helper, so this checks the key and the round trip, not
  // the format of the text.
  EXPECT_EQ(kv->getString("YESTERDAY"), util::isoDateTimeText(t));
  EXPECT_EQ(store().GetYesterDay(), util::isoDateTimeText(t));
}

TEST_F(StorageLocalTest, APuzzleNeverPlayedHasNothing) {
  StorageLocal& s = store();
  EXPECT_EQ(s.GetRecordInMap("Expert", 40), 0);
  EXPECT_EQ(s.getStarInLevel("Expert", 40), 0);
  EXPECT_EQ(s.getSoldvedInMap("Expert", 40), 0);
  EXPECT_FALSE(s.isSoldedInOneLevel("Expert", 40));
  EXPECT_EQ(s.getLockLevelInMode("Expert", 40), 0);
  // Reading a missing key must not store its default.
  EXPECT_TRUE(kv->writes.empty());
}

TEST_F(StorageLocalTest, TheRecordKeepsTheBestMoveCount) {
  // 0 writes 0, which reads as no record: the next result is taken whatever it is.
  const struct {
    // The record carries over from step to step: 7 fills the empty record, 9 is worse and dropped,
    // 5 is better, a second 5 is no improvement and is not written, 0 is lower than 5 and is
    // written, and 12 is then taken because 0 counts as no record.
    std::int32_t moves;
    std::int32_t after;
    bool writes;
  } steps[] = {{7, 7, true}, {9, 7, false}, {5, 5, true}, {5, 5, false}, {0, 0, true}, {12, 12, true}};
  for (const auto& step : steps) {
    // Only the list of writes is cleared, not the stored record, so the count below belongs to
    // this step alone.
    kv->writes.clear();
    store().SetRecordInMap(step.moves, "Beginner", 4);
    EXPECT_EQ(store().GetRecordInMap("Beginner", 4), step.after) << "after " << step.moves;
    EXPECT_EQ(kv->writes.size(), step.writes ? 1u : 0u) << "after " << step.moves;
  }
}

TEST_F(StorageLocalTest, SolvedMarksAreKeptPerMode) {
  StorageLocal& s = store();
  s.isChalengerMode = true;
  s.setSoldvedInMap("Beginner", 3, 1);
  EXPECT_EQ(kv->getInt("Beginner_3_status"), 1);
  EXPECT_TRUE(s.isSoldedInOneLevel("Beginner", 3));
  s.isChalengerMode = false;
  EXPECT_FALSE(s.isSoldedInOneLevel("Beginner", 3));
  s.setSoldvedInMap("Beginner", 3, 1);
  EXPECT_TRUE(s.isSoldedInOneLevel("Beginner", 3));
  EXPECT_EQ(kv->getInt("Beginner_3_Relax_status"), 1);
  // Each mark of 1 counts once in the game total; other values do not.
  s.setSoldvedInMap("Beginner", 4, 0);
  s.setSoldvedInMap("Beginner", 5, 2);
  // The two come from puzzle 3, marked 1 once in each mode: both modes feed one game total, though
  // their marks have separate keys.
  EXPECT_EQ(s.GetSolvedAllGame(), 2);
  s.AddSolvedAllGame(10);
  EXPECT_EQ(s.GetSolvedAllGame(), 12);
}

TEST_F(StorageLocalTest, SolvedCountsRecountMarksInChallengeAndReadTheStoredCountInRelaxedMode) {
  StorageLocal& s = store();
  // Written straight to the store, so the count has to come from the marks themselves and not from
  // anything the progress store noted while setting them.
  for (int n : {1, 2, 40, 75}) kv->setInt("Beginner_" + std::to_string(n) + "_status", 1);
  kv->setInt("Beginner_10_status", 2);      // not exactly 1
  kv->setInt("Beginner_76_status", 1);      // outside the range
  kv->setInt("Practice_3_status", 1);       // another difficulty
  kv->setInt("Beginner_5_Relax_status", 1); // the other mode
  kv->setInt("BeginnerAll_Solved_Relax", 33);
  s.isChalengerMode = true;
  // Both ends belong to the range: 1, 2, 40 and 75 make 4, and the range 2 to 40 below makes 2.
  EXPECT_EQ(s.GetAllSolvedInMaps("Beginner", 1, 75), 4);
  EXPECT_EQ(s.GetAllSolvedInMaps("Beginner", 2, 40), 2);
  // A range whose first puzzle lies after its last is empty and counts 0.
  EXPECT_EQ(s.GetAllSolvedInMaps("Beginner", 75, 1), 0);
  s.isChalengerMode = false;
  // Only one relaxed mark exists, yet the answer is 33: relaxed mode returns the stored count
  // without looking at marks, which is why the reversed range below gives 33 too.
  EXPECT_EQ(s.GetAllSolvedInMaps("Beginner", 1, 75), 33);
  EXPECT_EQ(s.GetAllSolvedInMaps("Beginner", 75, 1), 33);
  // Practice has a challenge mark but no stored relaxed count, so it reads 0.
  EXPECT_EQ(s.GetAllSolvedInMaps("Practice", 1, 75), 0);
}

TEST_F(StorageLocalTest, StarsAreSummedOverTheRangeAndTotalsRunOn) {
  StorageLocal& s = store();
  s.setStarInLevel("Genius", 1, 3);
  s.setStarInLevel("Genius", 2, 1);
  s.setStarInLevel("Genius", 3, 2);
  s.setStarInLevel("Genius", 3, 1);  // a worse result replaces a better one
  s.setStarInLevel("Genius", 9, 3);
  // 3 + 1 + 1, puzzle 3 counting with its latest value. The wider range below adds the 3 of puzzle
  // 9 for 8, puzzles without stars adding 0.
  EXPECT_EQ(s.GetAllStarIndifficult("Genius", 1, 3), 5);
  EXPECT_EQ(s.GetAllStarIndifficult("Genius", 1, 750), 8);
  EXPECT_EQ(s.GetAllStarIndifficult("Genius", 4, 3), 0);
  // The difficulty's own total is replaced by each call, but the game total is added to: after 8
  // and then 9, Genius_Star holds 9 while the game total holds 17. Repeating a call therefore
  // counts its stars again.
  s.SetAllStarIndifficult("Genius", 8);
  s.SetAllStarIndifficult("Genius", 9);
  EXPECT_EQ(kv->getInt("Genius_Star"), 9);
  EXPECT_EQ(s.GetStarAllGame(), 17);
  s.AddStarAllGame(3);
  EXPECT_EQ(s.GetStarAllGame(), 20);
}

TEST_F(StorageLocalTest, GoldIsSpentOnlyWhenTheBalanceCoversIt) {
  StorageLocal& s = store();
  s.SetGold(100);
  kv->writes.clear();
  // A balance equal to the price is enough and leaves 0.
  EXPECT_TRUE(s.subGold(100));
  EXPECT_EQ(s.GetGold(), 0);
  s.SetGold(99);
  // Removes the write made by SetGold(99), so that the empty list below speaks for the refused
  // spend alone.
  kv->writes.clear();
  EXPECT_FALSE(s.subGold(100));
  EXPECT_EQ(s.GetGold(), 99);
  EXPECT_TRUE(kv->writes.empty()) << "a refused spend wrote";
  s.AddGold(500);
  EXPECT_EQ(s.GetGold(), 599);
}

TEST_F(StorageLocalTest, UnlockingTheFirstTenTwiceChangesNothingMore) {
  StorageLocal& s = store();
  s.setLockLevelinMode("Expert", 30, 1);
  s.UnLock10LevelFirst("Expert");
  Strings expected;
  for (int n = 1; n <= 10; ++n) expected.push_back("Expert" + std::to_string(n) + "isunlock");
  // The difficulty's own flag comes last, after its ten puzzles; the comparison below checks this
  // order too.
  expected.push_back("Expert_islock");
  // The first write is skipped because it is the unlock of puzzle 30 made above.
  EXPECT_EQ(Strings(kv->writes.begin() + 1, kv->writes.end()), expected);
  s.UnLock10LevelFirst("Expert");
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(s.getLockLevelInMode("Expert", n), 1) << n;
  EXPECT_EQ(s.getLockLevelInMode("Expert", 11), 0);
  // The unlock made beforehand lies outside the first ten and must survive both calls.
  EXPECT_EQ(s.getLockLevelInMode("Expert", 30), 1);
  EXPECT_EQ(s.GetStateSelectModeisLock("Expert"), 1);
  EXPECT_EQ(s.getLockLevelInMode("Beginner", 1), 0);
}

TEST_F(StorageLocalTest, HighestUnlockedPuzzleUsesTheStoresOwnDifficultyAndLastPuzzle) {
  StorageLocal& s = store();
  s.NameMode = "Beginner";
  s.MaxLevel = 75;
  EXPECT_EQ(s.GetLevelUnLockHighestInMode("Beginner", 1, 75), 0);
  for (int n = 1; n <= 75; ++n) s.setLockLevelinMode("Beginner", n, 1);
  EXPECT_EQ(s.GetLevelUnLockHighestInMode("Beginner", 1, 75), 75);
  // The arguments for the difficulty and the last puzzle are not consulted.
  EXPECT_EQ(s.GetLevelUnLockHighestInMode("Expert", 1, 10), 75);

  auto fresh = std::make_unique<RecordingStore>();
  for (int n = 1; n <= 12; ++n) fresh->setInt("Beginner" + std::to_string(n) + "isunlock", 1);
  fresh->setInt("Beginner80isunlock", 1);  // beyond MaxLevel
  // Puzzles 13 to 19 stay locked, so 20 is found only if the search does not stop at the first
  // gap.
  fresh->setInt("Beginner20isunlock", 5);  // anything but 0 counts
  engine.setStore(std::move(fresh));
  // The empty name and the last puzzle 0 have no effect: NameMode and MaxLevel, still 75, decide,
  // which also keeps puzzle 80 out.
  EXPECT_EQ(s.GetLevelUnLockHighestInMode("", 1, 0), 20);
  // The first puzzle is the one argument that does count: from 21 to 75 nothing is unlocked, hence
  // 0.
  EXPECT_EQ(s.GetLevelUnLockHighestInMode("", 21, 0), 0);
  s.MaxLevel = 15;
  // With the limit at 15, puzzle 20 drops out and 12 is the highest left.
  EXPECT_EQ(s.GetLevelUnLockHighestInMode("", 1, 0), 12);
}

TEST_F(StorageLocalTest, NothingIsCached) {
  StorageLocal& s = store();
  s.SetGold(10);
  kv->setInt("Gold", 25);  // written behind the store's back
  EXPECT_EQ(s.GetGold(), 25);
  // A replaced engine store is used from the next call on.
  auto fresh = std::make_unique<engine::MemoryKeyValueStore>();
  fresh->setInt("Gold", 3);
  engine.setStore(std::move(fresh));
  EXPECT_EQ(s.GetGold(), 3);
}

// The highest unlocked puzzle is asked every frame and kept between calls: it must follow every
// change of what it is worked out from, writes made behind the progress store's back included.
TEST_F(StorageLocalTest, HighestUnlockedPuzzleFollowsEveryChangeOfItsInputs) {
  StorageLocal& s = store();
  auto owned = std::make_unique<engine::MemoryKeyValueStore>();
  // Taken before ownership moves to the engine, for writing past the progress store; it must not
  // be used once another store is put in place below.
  engine::KeyValueStore* kept = owned.get();
  engine.setStore(std::move(owned));
  s.NameMode = "Expert";
  s.MaxLevel = 20;
  // Name and last puzzle are ignored, so the answer depends on NameMode, MaxLevel, the stored
  // flags and the first puzzle, here 1.
  const auto highest = [&] { return s.GetLevelUnLockHighestInMode("", 1, 0); };
  // Asked before anything is unlocked, so that an answer of 0 is already there to go stale when
  // the next write comes.
  EXPECT_EQ(highest(), 0);
  s.setLockLevelinMode("Expert", 7, 1);
  EXPECT_EQ(highest(), 7);
  EXPECT_EQ(highest(), 7);
  kept->setInt("Expert12isunlock", 1);
  EXPECT_EQ(highest(), 12) << "a write behind its back";
  kept->setInt("Expert12isunlock", 0);
  // The answer has to be able to fall as well: with 12 locked again, 7 is the highest, so raising
  // a kept maximum on each unlock would not be enough.
  EXPECT_EQ(highest(), 7) << "a lock set again";
  kept->setString("Expert7isunlock", "1");
  // The text "1" does not count as the number 1: the flag reads as locked, and no other puzzle is
  // unlocked.
  EXPECT_EQ(highest(), 0) << "a text where the flag was";
  kept->setInt("Expert7isunlock", 1);
  kept->setInt("Expert19isunlock", 1);
  // A flag of another difficulty must not change the answer for Expert; it is what the switch to
  // Master finds further down.
  kept->setInt("Master3isunlock", 1);
  EXPECT_EQ(highest(), 19);
  s.MaxLevel = 10;
  // Nothing is written here: the limit alone shuts out 19 and leaves 7. Starting from 8 below
  // leaves only 8 to 10, all locked.
  EXPECT_EQ(highest(), 7) << "a lower last puzzle";
  EXPECT_EQ(s.GetLevelUnLockHighestInMode("", 8, 0), 0) << "a higher first puzzle";
  s.NameMode = "Master";
  EXPECT_EQ(highest(), 3) << "another difficulty";

  // A store put in its place, holding other values, is read from the next call on.
  auto fresh = std::make_unique<engine::MemoryKeyValueStore>();
  // 5 and not 3, so an answer kept from the replaced store would show.
  fresh->setInt("Master5isunlock", 1);
  engine.setStore(std::move(fresh));
  EXPECT_EQ(highest(), 5);
  // An empty store has to bring the answer back to 0, although the difficulty and the limit are
  // unchanged.
  engine.setStore(std::make_unique<engine::MemoryKeyValueStore>());
  EXPECT_EQ(highest(), 0);
}

TEST_F(StorageLocalTest, InMemoryChoicesStartAtTheirInitialValues) {
  const StorageLocal& s = store();
  EXPECT_TRUE(s.isChalengerMode);
  EXPECT_EQ(s.NameMode, "");
  EXPECT_EQ(s.MinLevel, 0);
  EXPECT_EQ(s.MaxLevel, 0);
  EXPECT_EQ(s.MaxLevelInMode, 0);
  EXPECT_EQ(s.levelcurrent, 0);
  EXPECT_EQ(s.Moves(), 0);
  // Reading these choices stores nothing.
  EXPECT_TRUE(kv->writes.empty());
}

}  // namespace
