// Taps on pushers through the real scene: which taps count a move and play which sound, one arm
// extending at a time, blocked ways that still cost a move, sound off, paused play, taps on
// anything but a pusher, and an extension request whose way closes before the arm starts.
#include <gtest/gtest.h>

#include "board/tests/scene_fixture.h"

namespace board_test {
namespace {

class TouchTest : public SceneTest {
protected:
  // Runs frames of one physics step each until `done` holds (at most `cap` frames).
  template <class Done>
  bool stepUntil(Done done, int cap = 600) {
    for (int i = 0; i < cap; ++i) {
      if (done()) return true;
      frame(engine.time().fixedDeltaTime);
    }
    return done();
  }
  static bool idle(const DrawLine& a) { return !a.ispush && !a.pushing && !a.pushed && !a.machineReturn; }
};

TEST_F(TouchTest, OneArmExtendsAtATimeWhileAnotherMayRetract) {
  // A's arm crosses the whole bottom row; B faces up elsewhere.
  serve("Beginner", 1, levelText(3, {{3, ". . . ^ . ."}, {0, "> . . . . ."}}));
  open();
  DrawLine& a = armAt({0, 0});
  DrawLine& b = armAt({3, 3});

  pointerDown({0, 0});
  ASSERT_TRUE(stepUntil([&] { return a.pushing; }));
  ASSERT_EQ(moves(), 1);
  pointerDown({3, 3});
  frame();
  EXPECT_FALSE(b.ispush) << "B extended while A was extending";
  pointerDown({0, 0});
  frame();
  EXPECT_EQ(moves(), 1) << "taps during A's extension were counted";
  settle();
  ASSERT_TRUE(a.pushed);

  pointerDown({0, 0});
  ASSERT_TRUE(stepUntil([&] { return a.machineReturn; }));
  frame();
  EXPECT_EQ(moves(), 2);
  pointerDown({0, 0});
  frame();
  EXPECT_EQ(moves(), 2) << "a second tap during the retraction was counted";
  ASSERT_TRUE(a.machineReturn) << "the retraction ended too soon for this test";
  pointerDown({3, 3});
  frame();
  EXPECT_EQ(moves(), 3) << "B was refused while A retracted";
  EXPECT_TRUE(b.ispush);
  settle();
  EXPECT_TRUE(idle(a));
  EXPECT_TRUE(b.pushed);
  EXPECT_EQ(sounds().count("machine_sound"), 2);
  EXPECT_EQ(sounds().count("machine_sound2"), 1);
}

// A pusher tapped while the arm in its way is called back counts the move at once and extends once
// that arm is in, as if tapped at rest after it: the request waits for a still board and reads its
// gate then. Here B is tapped before any physics step has run since A was called back, so B's
// gate still sees A's arm body in front of it.
TEST_F(TouchTest, AnExtensionTappedWhileTheArmInItsWayReturnsStartsOnceThatArmIsIn) {
  serve("Beginner", 1, levelText(3, {{1, ". . v . . ."}, {0, "> . . . . ."}}));
  open();
  DrawLine& a = armAt({0, 0});
  DrawLine& b = armAt({2, 1});
  ASSERT_TRUE(tap({0, 0}));
  ASSERT_FALSE(b.CanpushDown) << "A's arm body should shut B's way";

  const std::int64_t steps = engine.time().physicsStepCount;
  pointerDown({0, 0});
  frame(1e-4f);
  ASSERT_TRUE(a.machineReturn);
  pointerDown({2, 1});
  frame(1e-4f);
  ASSERT_EQ(engine.time().physicsStepCount, steps) << "a physics step ran between the taps";
  ASSERT_FALSE(b.CanpushDown);
  EXPECT_EQ(moves(), 3) << "the tap on B was not counted";
  EXPECT_TRUE(b.ispush);
  EXPECT_FALSE(b.pushing) << "B started while A's arm was on its way back";
  settle();
  EXPECT_TRUE(idle(a));
  EXPECT_TRUE(b.pushed) << "B stayed in although its way was free once A's arm was in";
  EXPECT_EQ(sounds().count("machine_sound"), 2);
}

struct Blocked {
  const char* name;
  std::vector<Row> rows;
  Cell pusher;
  std::vector<Cell> before;  // taps that set the board up
};
void PrintTo(const Blocked& b, std::ostream* out) { *out << b.name; }

class BlockedWay : public TouchTest, public ::testing::WithParamInterface<Blocked> {};

// A tap on a pusher whose way is blocked plays "machine_sound" and costs a move, and nothing moves.
TEST_P(BlockedWay, CostsAMoveAndMovesNothing) {
  const Blocked& c = GetParam();
  serve("Beginner", 1, levelText(3, c.rows));
  open();
  for (Cell t : c.before) ASSERT_TRUE(tap(t));
  const int moved = moves();
  const int sounded = sounds().count("machine_sound");
  const auto blocks = cellsOf("BLOCK");
  const auto pushers = cellsOf("MACHINE");
  DrawLine& arm = armAt(c.pusher);
  const engine::Vec3 tip = arm.gameObject().position();

  EXPECT_TRUE(tap(c.pusher));
  EXPECT_EQ(moves(), moved + 1);
  EXPECT_EQ(sounds().count("machine_sound"), sounded + 1);
  EXPECT_TRUE(idle(arm));
  EXPECT_EQ(arm.gameObject().position().x, tip.x);
  EXPECT_EQ(arm.gameObject().position().y, tip.y);
  EXPECT_EQ(cellsOf("BLOCK"), blocks);
  EXPECT_EQ(cellsOf("MACHINE"), pushers);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, BlockedWay,
    ::testing::Values(Blocked{"wall", {{0, "> @ . . . ."}}, {0, 0}, {}},
                      Blocked{"border", {{3, ". . . . . >"}}, {5, 3}, {}},
                      Blocked{"block_then_wall", {{0, "> T @ . . ."}}, {0, 0}, {}},
                      Blocked{"block_then_block", {{0, "> T T . . ."}}, {0, 0}, {}},
                      Blocked{"pusher_then_block", {{0, "> ^ T . . ."}}, {0, 0}, {}},
                      Blocked{"pusher_with_its_arm_out", {{0, "> ^ . . . ."}}, {0, 0}, {{1, 0}}},
                      Blocked{"arm_body", {{2, "> . . . . ."}, {0, ". ^ . . . ."}}, {0, 2}, {{1, 0}}},
                      Blocked{"arm_end", {{7, "> . . . . ."}, {0, ". ^ . . . ."}}, {0, 7}, {{1, 0}}}),
    [](const ::testing::TestParamInfo<Blocked>& p) { return std::string(p.param.name); });

TEST_F(TouchTest, WithSoundOffEveryKindOfTapStillCountsAndPlaysNothing) {
  store().setOffSound(1);
  serve("Beginner", 1, levelText(3, {{2, "> . . . @ ."}, {0, "< . . . . ."}}));
  open();
  EXPECT_TRUE(tap({0, 2}));  // extends
  EXPECT_TRUE(tap({0, 2}));  // retracts
  EXPECT_TRUE(tap({0, 0}));  // blocked
  EXPECT_EQ(moves(), 3);
  EXPECT_EQ(sounds().count("machine_sound"), 0);
  EXPECT_EQ(sounds().count("machine_sound2"), 0);
}

TEST_F(TouchTest, TapsWhilePlayIsPausedDoNothing) {
  serve("Beginner", 1, levelText(3, {{2, "> . . . @ ."}}));
  open();
  ASSERT_TRUE(click("btnPassit"));
  ASSERT_EQ(timeScale(), 0.0f);
  pointerDown({0, 2});
  frames(5);
  EXPECT_EQ(moves(), 0);
  EXPECT_TRUE(idle(armAt({0, 2})));
  EXPECT_EQ(sounds().count("machine_sound"), 0);
  ASSERT_TRUE(click("Passitpanel/btnCancel"));
  EXPECT_TRUE(tap({0, 2}));
}

TEST_F(TouchTest, TapsOnAnythingButAPusherDoNothing) {
  serve("Beginner", 1, levelText(3, {{2, "T . @ . . ."}, {0, "> . . . @ ."}}));
  open();
  ASSERT_TRUE(tap({0, 0}));
  DrawLine& arm = armAt({0, 0});
  ASSERT_TRUE(arm.pushed);
  const int moved = moves();
  const struct {
    const char* what;
    engine::Vec3 at;
  } cases[] = {{"an empty cell", {4, 5, 0}},      {"a block", {0, 2, 0}},
               {"a wall", {2, 2, 0}},             {"an arm body", {1, 0, 0}},
               {"the arm body's far end", {3, 0, 0}}, {"the arm tip", arm.gameObject().position()}};
  for (const auto& c : cases) {
    pointerDownAt(c.at);
    frame();
    settle();
    EXPECT_EQ(moves(), moved) << c.what;
    EXPECT_TRUE(arm.pushed && !arm.machineReturn) << c.what;
  }
  EXPECT_EQ(sounds().count("machine_sound2"), 0);
}

// Mend: an extension requested while the way looked free waits for the board to be still, and is
// withdrawn when its gate has closed by then. Left pending, the arm would start by itself the
// moment the way opened; started at once, it would judge its way by a stale gate. The gate is
// stale here because it copies the neighbour's flag of the step before: M's arm comes to rest in
// the very step before the tap on A, so M can no longer be shoved, but A's gate still says it can.
TEST_F(TouchTest, ARequestWhoseWayClosesBeforeTheArmStartsIsWithdrawn) {
  serve("Beginner", 1, levelText(3, {{0, "> ^ . . . ."}}));
  open();
  DrawLine& a = armAt({0, 0});
  DrawLine& m = armAt({1, 0});
  const engine::Vec3 tip = a.gameObject().position();

  pointerDown({1, 0});
  ASSERT_TRUE(stepUntil([&] { return m.pushed && m.pushing; })) << "M's arm never stopped";
  pointerDown({0, 0});
  frame(engine.time().fixedDeltaTime);  // M's arm settles; then the tap on A is read
  ASSERT_EQ(moves(), 2);
  ASSERT_TRUE(a.ispush) << "A's gate no longer lags a step, so this board does not set the case up";

  bool moved = false;
  const bool withdrawn = stepUntil([&] {
    moved = moved || a.pushing || a.gameObject().position().x != tip.x;
    return !a.ispush;
  }, 10);
  EXPECT_TRUE(withdrawn) << "the request was left pending";
  EXPECT_FALSE(moved) << "the arm started on a stale gate";

  ASSERT_TRUE(tap({1, 0}));  // M's arm comes back: A's way is free again
  ASSERT_TRUE(idle(m));
  runSteps(60);
  EXPECT_TRUE(idle(a)) << "A extended without a tap";
  EXPECT_EQ(a.gameObject().position().x, tip.x);
  EXPECT_EQ(moves(), 3);
}

}  // namespace
}  // namespace board_test
