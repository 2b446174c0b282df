// The aids to play through the real scene: undo from the bar, hints paid or free with nothing
// recorded, the dead-end notice with its Undo, and the watched solution that stores nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "board/dead_end_notice.h"
#include "board/hint_control.h"
#include "board/puzzle_undo.h"
#include "board/solution_watch.h"
#include "board/tap_marker.h"
#include "board/tests/scene_fixture.h"
#include "engine/ui/text.h"
#include "mechanics/rules/level_text.h"
#include "mechanics/rules/picture.h"

namespace board_test {
namespace {

// The block reaches the target at (3,0) only against the arm of (4,1), put out first; shoving it
// first sends it to the corner, from where no win is left. Its stored solution: "4,1 0,0".
std::string stopFirst(bool withSolution = true) {
  const std::vector<rules::Tap> solution = withSolution ? rules::parseTaps("4,1 0,0") : std::vector<rules::Tap>{};
  return rules::writeLevel(2, rules::parsePicture(". . . . v .\n> T . .o . ."), "aids test", solution);
}
constexpr Cell kStop{4, 1};
constexpr Cell kShove{0, 0};

class PlayAidsTest : public SceneTest {
protected:
  template <class T>
  T& aid() {
    auto* t = engine.findObjectOfType<T>();
    if (!t) throw std::runtime_error("no such aid in the scene");
    return *t;
  }
  // Runs frames until `done` holds; false when it did not within 10 s. The solver answers from
  // its own thread in real time, so each frame leaves it a moment.
  bool runUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      frame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  std::optional<rules::Cell> markerOf() {
    for (board::TapMarker* m : engine.findObjectsOfType<board::TapMarker>(true)) return m->marked();
    return std::nullopt;
  }
  engine::GameObject* canvasPart(std::string_view path) { return engine.findObject("Canvas")->find(path); }
  // Nothing of the puzzle's record was written.
  void expectNothingRecorded() {
    EXPECT_EQ(store().GetRecordInMap("Beginner", 1), 0);
    EXPECT_EQ(store().getStarInLevel("Beginner", 1), 0);
    EXPECT_FALSE(engine.store().hasKey("Beginner_1_status"));
    EXPECT_FALSE(engine.store().hasKey("Beginner_1_Relax_status"));
  }
};

TEST_F(PlayAidsTest, UndoFromTheBarTakesBackTapsAndRestartForgetsThem) {
  serve("Beginner", 1, stopFirst());
  open();
  EXPECT_FALSE(aid<board::PuzzleUndo>().canUndo()) << "nothing to take back yet";
  ASSERT_TRUE(tap(kShove));
  ASSERT_TRUE(tap(kStop));
  ASSERT_TRUE(click("btnUndo"));
  ASSERT_TRUE(runUntil([&] { return !aid<board::PuzzleUndo>().restoring(); }));
  settle();
  EXPECT_EQ(cellsOf("BLOCK"), (std::vector<Cell>{{5, 0}})) << "the shove stays";
  EXPECT_FALSE(armAt(kStop).pushed) << "the arm put out last is back in";
  EXPECT_EQ(moves(), 2) << "challenge mode keeps the count";
  EXPECT_EQ(aid<board::PuzzleUndo>().history().size(), 1u);

  // Ctrl+Z and Backspace do the same; a plain Z does nothing.
  ASSERT_TRUE(tap(kStop));
  press(engine::Key::Z);
  frames(5);
  EXPECT_EQ(aid<board::PuzzleUndo>().history().size(), 2u);
  press(engine::Key::Z, true);
  ASSERT_TRUE(runUntil([&] { return !aid<board::PuzzleUndo>().restoring(); }));
  settle();
  EXPECT_EQ(aid<board::PuzzleUndo>().history().size(), 1u);
  press(engine::Key::Backspace);
  ASSERT_TRUE(runUntil([&] { return !aid<board::PuzzleUndo>().restoring(); }));
  settle();
  EXPECT_TRUE(aid<board::PuzzleUndo>().history().empty());
  EXPECT_EQ(cellsOf("BLOCK"), (std::vector<Cell>{{1, 0}})) << "back at the start";
  EXPECT_EQ(moves(), 3);

  ASSERT_TRUE(tap(kStop));
  ASSERT_TRUE(click("btnRestart"));
  frames(5);
  EXPECT_TRUE(aid<board::PuzzleUndo>().history().empty()) << "a restart forgets the taps";
  EXPECT_FALSE(aid<board::PuzzleUndo>().canUndo());
}

TEST_F(PlayAidsTest, AHintInChallengeModeCosts25GoldMarksTheNextTapAndRecordsNothing) {
  store().SetGold(100);
  serve("Beginner", 1, stopFirst());
  open();
  ASSERT_TRUE(click("btnHint"));
  ASSERT_TRUE(runUntil([&] { return markerOf().has_value(); })) << "no hint marked";
  EXPECT_EQ(*markerOf(), (rules::Cell{kStop.x, kStop.y}));
  EXPECT_EQ(store().GetGold(), 100 - board::HintControl::kHintPrice);
  EXPECT_EQ(controller().txtGoldInstantSubOrAdd->text, "-");
  EXPECT_EQ(controller().TxtGoldInstantPanel->text, "25");
  expectNothingRecorded();
  EXPECT_EQ(moves(), 0) << "a hint is not a move";

  ASSERT_TRUE(click("btnHint"));
  frames(10);
  EXPECT_EQ(store().GetGold(), 75) << "the hint on the board is not paid twice";

  // The hint's tap: the mark goes, and the next hint names the tap after it.
  ASSERT_TRUE(tap(kStop));
  frames(2);
  EXPECT_FALSE(markerOf().has_value());
  ASSERT_TRUE(click("btnHint"));
  ASSERT_TRUE(runUntil([&] { return markerOf().has_value(); }));
  EXPECT_EQ(*markerOf(), (rules::Cell{kShove.x, kShove.y}));
  EXPECT_EQ(store().GetGold(), 50);
}

TEST_F(PlayAidsTest, AHintWithTooLittleGoldShowsTheNotEnoughPanelAndRelaxedHintsAreFree) {
  store().SetGold(board::HintControl::kHintPrice - 1);
  serve("Beginner", 1, stopFirst());
  open();
  ASSERT_TRUE(click("btnHint"));
  frames(20);
  EXPECT_TRUE(shown(controller().NotEnoughpanel));
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_EQ(store().GetGold(), 24);
  EXPECT_FALSE(markerOf().has_value());
  ASSERT_TRUE(click("NotEnoughpanel/btnClose"));
  EXPECT_EQ(timeScale(), 1.0f);

  serve("Beginner", 2, stopFirst());
  Opening relaxed;
  relaxed.puzzle = 2;
  relaxed.challenge = false;
  open(relaxed);
  press(engine::Key::H);
  ASSERT_TRUE(runUntil([&] { return markerOf().has_value(); }));
  EXPECT_EQ(store().GetGold(), 24) << "free in relaxed mode";
  EXPECT_FALSE(shown(controller().NotEnoughpanel));
}

TEST_F(PlayAidsTest, ADeadEndIsNoticedOnceAtRestAndItsUndoMendsIt) {
  serve("Beginner", 1, stopFirst());
  open();
  engine::GameObject* notice = canvasPart("DeadEndNotice");
  ASSERT_TRUE(tap(kStop));
  ASSERT_TRUE(runUntil([&] { return aid<board::DeadEndNotice>().decided(); }));
  EXPECT_FALSE(shown(notice)) << "a win is still possible";

  ASSERT_TRUE(tap(kStop));   // the stop back in
  ASSERT_TRUE(tap(kShove));  // the block to the corner
  ASSERT_TRUE(runUntil([&] { return shown(notice); })) << "no dead-end notice";
  EXPECT_TRUE(aid<board::DeadEndNotice>().shown());

  ASSERT_TRUE(click("DeadEndNotice/btnUndo"));
  EXPECT_FALSE(shown(notice)) << "the notice goes with the board it spoke of";
  ASSERT_TRUE(runUntil([&] { return !aid<board::PuzzleUndo>().restoring(); }));
  settle();
  ASSERT_TRUE(runUntil([&] { return aid<board::DeadEndNotice>().decided(); }));
  EXPECT_FALSE(shown(notice));
  EXPECT_EQ(cellsOf("BLOCK"), (std::vector<Cell>{{1, 0}}));

  ASSERT_TRUE(tap(kShove));
  ASSERT_TRUE(runUntil([&] { return shown(notice); }));
  ASSERT_TRUE(click("DeadEndNotice/btnRestart"));
  frames(30);
  EXPECT_FALSE(shown(notice));
  EXPECT_EQ(cellsOf("BLOCK"), (std::vector<Cell>{{1, 0}}));
}

TEST_F(PlayAidsTest, TheSolutionOfASolvedPuzzlePlaysTapByTapMarkedFirstAndStoresNothing) {
  serve("Beginner", 1, stopFirst());
  open();
  frames(2);
  EXPECT_FALSE(shown(canvasPart("btnSolution"))) << "offered only once the puzzle is solved or skipped";

  // Solved in challenge mode once, watched in relaxed mode.
  store().isChalengerMode = true;
  store().setSoldvedInMap("Beginner", 2, 1);
  store().SetGold(40);
  serve("Beginner", 2, stopFirst());
  Opening relaxed;
  relaxed.puzzle = 2;
  relaxed.challenge = false;
  open(relaxed);
  frames(2);
  ASSERT_TRUE(click("btnSolution"));
  EXPECT_EQ(sounds().count("click"), 1);

  // Each tap is marked on its pusher before it lands.
  std::vector<rules::Cell> markedTaps;
  std::vector<int> movesWhenMarked;
  ASSERT_TRUE(runUntil([&] {
    const auto m = markerOf();
    if (m && (markedTaps.empty() || !(markedTaps.back() == *m))) {
      markedTaps.push_back(*m);
      movesWhenMarked.push_back(moves());
    }
    return !aid<board::SolutionWatch>().suppressesWins() || (markedTaps.size() == 2 && !markerOf() && atRest() &&
                                                            moves() == 2);
  }));
  EXPECT_EQ(markedTaps, (std::vector<rules::Cell>{{4, 1}, {0, 0}}));
  EXPECT_EQ(movesWhenMarked, (std::vector<int>{0, 1}));
  settle();
  EXPECT_EQ(cellsOf("BLOCK"), (std::vector<Cell>{{3, 0}})) << "the solution covers the target";
  EXPECT_FALSE(controller().isWin) << "a watched solution is not a win";
  EXPECT_FALSE(shown(controller().WinPanel));
  EXPECT_EQ(store().GetGold(), 40);
  EXPECT_EQ(store().getStarInLevel("Beginner", 2), 0);
  EXPECT_FALSE(engine.store().hasKey("Beginner_2_Relax_status"));
}

}  // namespace
}  // namespace board_test
