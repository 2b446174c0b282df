// Which parts of the window two frames' steps say may differ: steps kept in order are left alone,
// everything else is covered where it was and where it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frontend/dirty_areas.h"

namespace {

using engine::frontend::changedAreas;
using engine::frontend::DrawnStep;
using engine::frontend::PixelRect;

// Steps far apart so that no two rectangles merge: step k sits at x = 1000 k.
DrawnStep at(std::uint64_t key, int slot) { return {key, {1000 * slot, 0, 1000 * slot + 10, 10}}; }

bool covers(const std::vector<PixelRect>& areas, const PixelRect& r) {
  for (const PixelRect& a : areas)
    if (a.x0 <= r.x0 && a.y0 <= r.y0 && a.x1 >= r.x1 && a.y1 >= r.y1) return true;
  return false;
}

struct Case {
  std::string name;
  std::vector<DrawnStep> before, after;
  std::vector<int> dirtySlots;  // the slots that must be covered; nothing else may be
};

TEST(DirtyAreas, CoverWhatChangedAndNothingElse) {
  const std::vector<Case> cases = {
      {"unchanged", {at(1, 0), at(2, 1), at(3, 2)}, {at(1, 0), at(2, 1), at(3, 2)}, {}},
      {"one step moved", {at(1, 0), at(2, 1), at(3, 2)}, {at(1, 0), at(7, 3), at(3, 2)}, {1, 3}},
      {"one step's look changed in place", {at(1, 0), at(2, 1)}, {at(1, 0), at(9, 1)}, {1}},
      {"a step added in front keeps the rest", {at(1, 0), at(2, 1)}, {at(5, 4), at(1, 0), at(2, 1)}, {4}},
      {"a step removed", {at(1, 0), at(2, 1), at(3, 2)}, {at(1, 0), at(3, 2)}, {1}},
      // The two swap order: one of them must be drawn again, with whatever lies under it.
      {"two steps swap order", {at(1, 0), at(2, 1), at(3, 2)}, {at(1, 0), at(3, 2), at(2, 1)}, {-1}},
      {"equal steps are matched one for one", {at(4, 0), at(4, 0)}, {at(4, 0)}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<PixelRect> areas = changedAreas(c.before, c.after);
    if (c.dirtySlots == std::vector<int>{-1}) {
      EXPECT_TRUE(covers(areas, at(0, 1).bounds) || covers(areas, at(0, 2).bounds));
      EXPECT_FALSE(covers(areas, at(0, 0).bounds));
      continue;
    }
    for (int slot : c.dirtySlots) EXPECT_TRUE(covers(areas, at(0, slot).bounds)) << "slot " << slot;
    std::int64_t area = 0;
    for (const PixelRect& a : areas) area += a.area();
    EXPECT_EQ(area, 100 * static_cast<std::int64_t>(c.dirtySlots.size())) << "more than the changes";
  }
}

TEST(DirtyAreas, NearbyRectanglesMergeAndFarOnesStayApart) {
  // A block moved by a few pixels: its two places become one rectangle.
  const auto near = changedAreas({{1, {100, 100, 180, 180}}}, {{2, {104, 101, 184, 181}}});
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0], (PixelRect{100, 100, 184, 181}));
  // A piece on the board and a label at the top of the window stay two rectangles.
  const auto far = changedAreas({{1, {100, 600, 180, 680}}, {3, {20, 20, 300, 60}}},
                                {{2, {104, 600, 184, 680}}, {4, {20, 20, 320, 60}}});
  EXPECT_EQ(far.size(), 2u);
}

}  // namespace
