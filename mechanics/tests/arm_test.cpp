// The pusher arm's geometry through the real physics: where the tip settles against a wall, a
// block or a carried pusher, the arm body it lays, and the retraction by a tenth of the way per
// physics step back to the rest point.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "board/tests/scene_fixture.h"
#include "engine/physics/collider.h"
#include "engine/templates.h"
#include "engine/ui/animator.h"
#include "engine/ui/line_renderer.h"

namespace board_test {
namespace {

using Type = DrawLine::TypeMachine;

engine::Vec2 axis(Type t) {
  switch (t) {
    case Type::Left: return {-1, 0};
    case Type::Right: return {1, 0};
    case Type::Up: return {0, 1};
    case Type::Down: return {0, -1};
  }
  return {};
}

// The angle difference folded into (-pi, pi].
float angleBetween(float a, float b) { return std::remainder(a - b, 2.0f * std::numbers::pi_v<float>); }

struct Settle {
  const char* name;
  std::vector<Row> rows;
  Cell pusher;
  float tip;               // the tip's coordinate along the arm's axis once the arm rests
  std::optional<Cell> lands;  // where the shoved piece ends
  const char* landingTag = "BLOCK";
};
void PrintTo(const Settle& s, std::ostream* out) { *out << s.name; }

class TipSettles : public SceneTest, public ::testing::WithParamInterface<Settle> {};

TEST_P(TipSettles, AtItsGapFromWhatStoppedIt) {
  const Settle& c = GetParam();
  serve("Beginner", 1, levelText(3, c.rows));
  open();
  ASSERT_TRUE(tap(c.pusher));
  if (c.lands) {
    ASSERT_NE(pieceAt(c.landingTag, *c.lands), nullptr) << "the shoved piece is not on " << *c.lands;
  }
  // A carried pusher has moved: find the arm by the pusher that did not.
  DrawLine* arm = nullptr;
  for (DrawLine* a : engine.findObjectsOfType<DrawLine>())
    if (a->pushed) arm = a;
  ASSERT_NE(arm, nullptr) << "no arm is out";
  const engine::Vec3 p = arm->gameObject().position();
  const engine::Vec2 along = axis(arm->MachineType);
  if (along.x != 0.0f) {
    EXPECT_NEAR(p.x, c.tip, kNear);
    EXPECT_NEAR(p.y, static_cast<float>(c.pusher.y), kNear) << "the tip left its row";
  } else {
    EXPECT_NEAR(p.y, c.tip, kNear);
    EXPECT_NEAR(p.x, static_cast<float>(c.pusher.x), kNear) << "the tip left its column";
  }
  EXPECT_EQ(p.z, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    WallsBlocksAndCarriedPushers, TipSettles,
    ::testing::Values(
        // Against a wall or a block: 0.55 short of its centre, 0.60 facing up.
        Settle{"right_wall", {{0, "> . . @ . ."}}, {0, 0}, 3 - 0.55f, std::nullopt},
        Settle{"down_border", {{7, ". . v . . ."}}, {2, 7}, -1 + 0.55f, std::nullopt},
        Settle{"up_wall", {{0, ". . ^ . . ."}, {3, ". . @ . . ."}}, {2, 0}, 3 - 0.60f, std::nullopt},
        Settle{"right_block", {{0, "> T . . @ ."}}, {0, 0}, 3 - 0.55f, Cell{3, 0}},
        Settle{"left_block", {{3, ". @ . . T <"}}, {5, 3}, 2 + 0.55f, Cell{2, 3}},
        Settle{"up_block", {{0, ". . ^ . . ."}, {1, ". . T . . ."}, {4, ". . @ . . ."}}, {2, 0}, 3 - 0.60f, Cell{2, 3}},
        Settle{"down_block", {{7, ". . v . . ."}, {6, ". . T . . ."}, {3, ". . @ . . ."}}, {2, 7}, 4 + 0.55f, Cell{2, 4}},
        // A carried pusher settles the tip at the same gap, and the arm's own settling backs it off
        // 0.15 more: 0.70, or 0.75 facing up.
        Settle{"right_pusher", {{0, "> ^ . . @ ."}}, {0, 0}, 3 - 0.70f, Cell{3, 0}, "MACHINE"},
        Settle{"left_pusher", {{3, ". @ . . v <"}}, {5, 3}, 2 + 0.70f, Cell{2, 3}, "MACHINE"},
        Settle{"up_pusher", {{0, ". . ^ . . ."}, {1, ". . > . . ."}, {4, ". . @ . . ."}}, {2, 0}, 3 - 0.75f, Cell{2, 3},
               "MACHINE"},
        Settle{"down_pusher", {{7, ". . v . . ."}, {6, ". . < . . ."}, {3, ". . @ . . ."}}, {2, 7}, 4 + 0.70f,
               Cell{2, 4}, "MACHINE"}),
    [](const ::testing::TestParamInfo<Settle>& p) { return std::string(p.param.name); });

struct Body {
  Type type;
  std::vector<Row> rows;
  Cell pusher;
  float angle;  // of the arm body about z
};
void PrintTo(const Body& b, std::ostream* out) { *out << "facing " << static_cast<int>(b.type); }

class ArmBody : public SceneTest, public ::testing::WithParamInterface<Body> {};

// The arm body is (L - 0.65) x 1.0 for an arm of length L from its start point to its tip, centred
// 0.15 beyond the arm's midpoint towards the tip and turned along the arm; a trigger tagged "PLUM"
// on the tip.
TEST_P(ArmBody, IsShorterThanTheArmAndSitsBeyondItsMidpoint) {
  const Body& c = GetParam();
  serve("Beginner", 1, levelText(3, c.rows));
  open();
  ASSERT_TRUE(tap(c.pusher));
  DrawLine& arm = armAt(c.pusher);
  ASSERT_TRUE(arm.pushed);
  const auto bodies = engine.findObjectsWithTag("PLUM");
  ASSERT_EQ(bodies.size(), 1u);
  const engine::GameObject& body = *bodies[0];
  EXPECT_EQ(body.name(), "Collider");
  EXPECT_EQ(body.parent(), &arm.gameObject());
  const auto& box = part<engine::Collider>(&body);
  EXPECT_TRUE(box.isTrigger);

  const engine::Vec3 from = arm.origin->position();
  const engine::Vec3 to = arm.gameObject().position();
  const float length = engine::distance(from, to);
  EXPECT_NEAR(box.size.x, length - 0.65f, kNear);
  EXPECT_NEAR(box.size.y, 1.0f, kNear);
  const engine::Vec2 along = axis(c.type);
  EXPECT_NEAR(body.position().x, (from.x + to.x) / 2 + 0.15f * along.x, kNear);
  EXPECT_NEAR(body.position().y, (from.y + to.y) / 2 + 0.15f * along.y, kNear);
  EXPECT_EQ(body.position().z, 0.0f);
  EXPECT_NEAR(angleBetween(body.rotation(), c.angle), 0.0f, kNear);
}

constexpr float kPi = std::numbers::pi_v<float>;
INSTANTIATE_TEST_SUITE_P(FourDirections, ArmBody,
                         ::testing::Values(Body{Type::Right, {{0, "> . . @ . ."}}, {0, 0}, -kPi},
                                           Body{Type::Left, {{2, ". . @ . . <"}}, {5, 2}, kPi},
                                           Body{Type::Up, {{0, ". ^ . . . ."}, {5, ". @ . . . ."}}, {1, 0}, kPi / 2},
                                           Body{Type::Down, {{7, ". . . v . ."}}, {3, 7}, -kPi / 2}));

class Retraction : public SceneTest {};

// Called back, the arm body goes at the first returning step and the tip covers a tenth of what is
// left at every physics step, until it touches its own pusher and the arm is idle again.
TEST_F(Retraction, CoversATenthOfTheWayPerStepAndEndsWhereTheTipTouchesItsBody) {
  serve("Beginner", 1, levelText(3, {{0, "> . . . @ ."}}));
  open();
  DrawLine& arm = armAt({0, 0});
  const engine::Vec3 idle = arm.gameObject().position();
  EXPECT_NEAR(idle.x, board::kTipRest, kNear);
  EXPECT_NEAR(arm.restPoint().x, board::kTipRest - 0.05f, kNear) << "the rest point lies 0.05 nearer the body";
  ASSERT_TRUE(tap({0, 0}));
  ASSERT_NEAR(arm.gameObject().position().x, 4 - 0.55f, kNear);
  const engine::Animator& animator = part<engine::Animator>(arm.gameObject().parent());
  EXPECT_TRUE(animator.isSet("rotate"));

  pointerDown({0, 0});
  frame(0.0f);  // the tap is read; no physics step runs
  ASSERT_TRUE(arm.machineReturn);
  const engine::Vec3 rest = arm.restPoint();
  float left = engine::distance(arm.gameObject().position(), rest);
  int steps = 0;
  while (arm.pushed) {
    ASSERT_LT(++steps, 200) << "the arm never got back";
    frame(engine.time().fixedDeltaTime);  // exactly one physics step
    if (steps == 1) {
      EXPECT_TRUE(engine.findObjectsWithTag("PLUM").empty()) << "the arm body outlived the first returning step";
      EXPECT_TRUE(animator.isSet("return"));
      EXPECT_FALSE(animator.isSet("rotate"));
    }
    const float now = engine::distance(arm.gameObject().position(), rest);
    EXPECT_NEAR(now / left, 0.9f, 1e-3f) << "step " << steps;
    left = now;
  }
  EXPECT_FALSE(arm.machineReturn);
  EXPECT_FALSE(animator.isSet("return"));
  const engine::Vec3 stopped = arm.gameObject().position();
  EXPECT_GT(stopped.x, rest.x);
  runSteps(30);
  EXPECT_EQ(arm.gameObject().position().x, stopped.x) << "an idle tip moved";

  // The tip rests clear of the next cell: a block put there is met by a fresh contact and carried.
  engine.templates().instantiate("other/Block 1", {1, 0, 0});
  runSteps(3);
  EXPECT_TRUE(tap({0, 0}));
  EXPECT_NE(pieceAt("BLOCK", {3, 0}), nullptr) << "the block in the next cell was not carried";
}

}  // namespace
}  // namespace board_test

namespace board_test {
namespace {

// Mend: the gate holds back an arm's start and its extension only. A wall put into the cell ahead
// of a pusher while its arm is out beyond it closes the gate under the extending arm: the arm
// stops and settles there, and is called back as usual, instead of hanging part-way out and,
// counting as extending for ever, refusing every later tap on every pusher.
class WayClosingUnderAnArm : public SceneTest {};

TEST_F(WayClosingUnderAnArm, StopsTheArmWhichSettlesAndComesBack) {
  serve("Beginner", 1, levelText(3, {{2, ". . . . . ^"}, {0, "> . . . . ."}}));
  open();
  DrawLine& arm = armAt({0, 0});
  pointerDown({0, 0});
  frame();
  for (int i = 0; i < 600 && arm.gameObject().position().x < 2.0f; ++i) frame(engine.time().fixedDeltaTime);
  ASSERT_TRUE(arm.pushing && arm.ispush) << "the arm is not extending";
  engine.templates().instantiate("other/Wall_outsize 1", {1, 0, 0});
  settle();
  EXPECT_TRUE(atRest());
  EXPECT_TRUE(arm.pushed);
  EXPECT_FALSE(arm.pushing);
  EXPECT_LT(arm.gameObject().position().x, 2.5f) << "the arm went on after its way closed";
  EXPECT_TRUE(tap({5, 2})) << "a tap on another pusher was refused";
  EXPECT_TRUE(tap({0, 0})) << "the arm could not be called back";
  EXPECT_FALSE(arm.pushed || arm.machineReturn);
}

}  // namespace
}  // namespace board_test

namespace board_test {
namespace {

// On a board at rest a piece keeps its probes' answers and an arm its world positions for as long
// as nothing has changed. Here each time one thing moves on its own (a probe point or an arm's
// start point, neither of which has a body, or an arm's tip): the next step must see it.
class AtRest : public SceneTest {};

TEST_F(AtRest, AProbeFollowsItsPointMovedOnItsOwn) {
  serve("Beginner", 1, levelText(3, {{1, ". T @ . . ."}}));
  open();
  auto& block = part<ControlBlock>(pieceAt("BLOCK", {1, 1}));
  ASSERT_FALSE(block.CanRight) << "the wall beside the block";
  runSteps(3);
  block.PointRight->setLocalPosition({board::kProbeOffset, 1.0f, 0.0f});  // looks along the free row above
  runSteps(1);
  EXPECT_TRUE(block.CanRight) << "a probe answered from before its point moved";
  block.PointRight->setLocalPosition({board::kProbeOffset, 0.0f, 0.0f});
  runSteps(1);
  EXPECT_FALSE(block.CanRight);
}

TEST_F(AtRest, AnIdleArmFollowsItsStartPointAndTipMovedOnTheirOwn) {
  serve("Beginner", 1, levelText(3, {{0, "> . . . @ ."}}));
  open();
  DrawLine& arm = armAt({0, 0});
  const auto& line = part<engine::LineRenderer>(&arm.gameObject());
  runSteps(3);
  arm.origin->setLocalPosition({0.0f, 0.25f, 0.0f});
  arm.origin->setRotation(1.0f);
  runSteps(1);
  EXPECT_NEAR(line.position(0).y, 0.25f, kNear) << "the line starts where its start point stood before";
  EXPECT_NEAR(arm.origin->rotation(), 0.0f, kNear) << "the start point was not turned back to the facing";
  arm.gameObject().setLocalPosition({0.3f, 0.0f, 0.0f});
  runSteps(1);
  EXPECT_NEAR(line.position(1).x, 0.3f, kNear) << "the line ends where the tip stood before";
  EXPECT_NEAR(arm.restPoint().x, 0.25f, kNear) << "the rest point of a tip that stood elsewhere";
}

TEST_F(AtRest, AnIdleArmPutsBackItsLineAndFollowsANewFacingWithNothingMoved) {
  // None of these moves a body, so the edit count stands still across them.
  serve("Beginner", 1, levelText(3, {{0, "> . . . @ ."}}));
  open();
  DrawLine& arm = armAt({0, 0});
  auto& line = part<engine::LineRenderer>(&arm.gameObject());
  runSteps(3);
  const engine::Vec3 start = line.position(0);
  const engine::Vec3 end = line.position(1);
  line.setPosition(0, {3.0f, 3.0f, 0.0f});
  line.setPosition(1, {4.0f, 4.0f, 0.0f});
  runSteps(1);
  EXPECT_EQ(line.position(0), start) << "the line's start was left where something else put it";
  EXPECT_EQ(line.position(1), end) << "the line's end was left where something else put it";
  arm.MachineType = DrawLine::TypeMachine::Up;
  runSteps(1);
  EXPECT_NEAR(arm.origin->rotation(), originAngleOf(DrawLine::TypeMachine::Up), kNear) << "not turned to the facing";
  EXPECT_NEAR(arm.restPoint().y, arm.gameObject().position().y - 0.05f, kNear) << "a rest point along the old axis";
}

TEST_F(AtRest, APusherFollowsANeighbourRetaggedInPlace) {
  // A tag change moves no body: what a probe met must still be told apart again.
  serve("Beginner", 1, levelText(3, {{0, "> @ . . . ."}}));
  open();
  DrawLine& arm = armAt({0, 0});
  ASSERT_FALSE(arm.CanpushRight) << "the wall ahead";
  engine::GameObject* wall = pieceAt("WALL", {1, 0});
  ASSERT_NE(wall, nullptr);
  runSteps(3);
  wall->setTag("Untagged");  // an object of another kind leaves the gate as it stands
  arm.CanpushRight = true;
  runSteps(1);
  EXPECT_TRUE(arm.CanpushRight) << "the gate was kept from a wall that is no longer one";
  wall->setTag("WALL");
  runSteps(1);
  EXPECT_FALSE(arm.CanpushRight);
}

}  // namespace
}  // namespace board_test
