// The undo history: taps taken back last first, down to none, and the move count's rule per mode.
#include <gtest/gtest.h>

#include <stdexcept>

#include "board/undo_history.h"

namespace {

using board::UndoHistory;

TEST(UndoHistory, TakesTapsBackLastFirstAndReturnsTheOnesBefore) {
  UndoHistory h;
  EXPECT_THROW(h.takeBack(), std::logic_error);
  // The first and last taps are equal: taking back must drop only the newest entry, so the first
  // result is "1,4 0,0", oldest first, and not "0,0".
  for (const char* t : {"1,4", "0,0", "1,4"}) h.record(rules::parseTap(t));
  EXPECT_EQ(rules::tapsText(h.takeBack()), "1,4 0,0");
  EXPECT_EQ(rules::tapsText(h.takeBack()), "1,4");
  EXPECT_EQ(rules::tapsText(h.takeBack()), "");
  EXPECT_TRUE(h.empty());
  EXPECT_THROW(h.takeBack(), std::logic_error) << "nothing is left to take back";

  // The history is already empty here, so without this tap the check after clear would pass even
  // if clear did nothing.
  h.record(rules::parseTap("2,2"));
  h.clear();
  EXPECT_TRUE(h.empty()) << "a load forgets every tap";
}

TEST(UndoHistory, AnUndoKeepsTheCountInChallengeModeAndLowersItInRelaxedMode) {
  const struct {
    int before;
    bool challenge;
    // Relaxed mode takes one off, 5 to 4, but stops at zero: plain subtraction would turn the last
    // case into -1.
    int after;
  } cases[] = {{5, true, 5}, {1, true, 1}, {5, false, 4}, {1, false, 0}, {0, false, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(UndoHistory::movesAfterUndo(c.before, c.challenge), c.after)
        << c.before << " moves, " << (c.challenge ? "challenge" : "relaxed");
}

}  // namespace
