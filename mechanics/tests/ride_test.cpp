// Rides through the real physics: a shoved piece lands on the cell before what stands ahead of it
// at any frame rate, never counts on a target it only passes over, and a target never hides what
// stands beyond it from a probe.
#include <gtest/gtest.h>

#include "board/target.h"
#include "board/tests/scene_fixture.h"

namespace board_test {
namespace {

struct Ride {
  const char* name;
  std::vector<Row> rows;
  Cell pusher;
  Cell lands;
  Cell passes;  // a target on the way, which the piece must not count
  const char* tag = "BLOCK";
};
void PrintTo(const Ride& r, std::ostream* out) { *out << r.name; }

struct Rate {
  const char* name;
  float frame;
};

void PrintTo(const Rate& r, std::ostream* out) { *out << r.name; }

class Rides : public SceneTest, public ::testing::WithParamInterface<std::tuple<Ride, Rate>> {};

// Mend: blocks check their way at every physics step, so that at 0.25 s per frame (twelve steps
// and more) a riding block still stops in the cell before its obstacle.
TEST_P(Rides, LandExactlyOnTheCellBeforeTheObstacleAndPassTargetsBy) {
  const auto& [ride, rate] = GetParam();
  serve("Beginner", 1, levelText(3, ride.rows, {ride.passes}));
  frameTime = rate.frame;
  open();
  ASSERT_TRUE(tap(ride.pusher));
  const engine::GameObject* piece = pieceAt(ride.tag, ride.lands);
  ASSERT_NE(piece, nullptr) << "nothing landed on " << ride.lands << "; " << ride.tag << " at "
                            << ::testing::PrintToString(cellsOf(ride.tag));
  EXPECT_EQ(piece->position().x, static_cast<float>(ride.lands.x)) << "not snapped";
  EXPECT_EQ(piece->position().y, static_cast<float>(ride.lands.y)) << "not snapped";
  EXPECT_EQ(piece->parent(), nullptr) << "still riding";
  EXPECT_FALSE(controller().isWin) << "the target passed over counted the piece";
  EXPECT_FALSE(part<Target>(pieceAt("Target", ride.passes)).isfinish());
}

INSTANTIATE_TEST_SUITE_P(
    AtEveryFrameRate, Rides,
    ::testing::Combine(
        ::testing::Values(Ride{"right_to_the_border", {{0, "> T . . . ."}}, {0, 0}, {5, 0}, {3, 0}},
                          Ride{"right_to_a_wall", {{0, "> T . . @ ."}}, {0, 0}, {3, 0}, {2, 0}},
                          Ride{"up_to_the_border", {{1, ". . T . . ."}, {0, ". . ^ . . ."}}, {2, 0}, {2, 7}, {2, 5}},
                          Ride{"down_to_a_block",
                               {{7, ". v . . . ."}, {6, ". T . . . ."}, {1, ". T . . . ."}},
                               {1, 7},
                               {1, 2},
                               {1, 4}},
                          Ride{"left_to_a_pusher", {{5, ". > . . T <"}}, {5, 5}, {2, 5}, {3, 5}},
                          Ride{"a_pusher_right_to_a_wall", {{3, "> v . . . @"}}, {0, 3}, {4, 3}, {2, 3}, "MACHINE"}),
        ::testing::Values(Rate{"60_fps", 1.0f / 60.0f}, Rate{"4_fps", 0.25f})),
    [](const ::testing::TestParamInfo<std::tuple<Ride, Rate>>& p) {
      return std::string(std::get<0>(p.param).name) + "_at_" + std::get<1>(p.param).name;
    });

// Mend: targets lie on a layer of their own, which probes never look at. Here the target cell
// (2,1) holds an arm body first; once the arm is back, the block beside the target must see the
// cell as free again, or it could never be pushed onto it.
class TargetsAndProbes : public SceneTest {};

TEST_F(TargetsAndProbes, ABlockBesideAFreedTargetCellCanBePushedOntoIt) {
  serve("Beginner", 1, levelText(3, {{1, "> T . @ . ."}, {0, ". . ^ . . ."}}, {{2, 1}}));
  open();
  ASSERT_TRUE(tap({2, 0}));  // the arm crosses the target cell
  ASSERT_TRUE(armAt({2, 0}).pushed);
  auto& block = part<ControlBlock>(pieceAt("BLOCK", {1, 1}));
  EXPECT_FALSE(block.CanRight) << "the arm body beside the block";
  ASSERT_TRUE(tap({2, 0}));  // and back
  EXPECT_TRUE(block.CanRight) << "the target cell hid the freed cell from the block's probe";
  ASSERT_TRUE(tap({0, 1}));
  EXPECT_NE(pieceAt("BLOCK", {2, 1}), nullptr);
  EXPECT_TRUE(controller().isWin);
}

}  // namespace
}  // namespace board_test
