// Grid layouts: cell positions for the layouts the menus use, and their application to children.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/grid_layout.h"
#include "engine/ui/ui_rect.h"
#include "ui_fixture.h"

namespace {

using engine::Alignment;
using engine::GridSettings;
using engine::Vec2;
using ui_test::UiTest;

using Corner = GridSettings::Corner;
using Axis = GridSettings::Axis;
using Constraint = GridSettings::Constraint;

// A small grid in a 400 x 300 box pivoted at its centre: three 100 x 50 columns, gaps 10 x 20.
GridSettings smallGrid() {
  // Neighbouring cells lie 110 apart across (100 + 10) and 70 down (50 + 20). With the pivot in
  // the middle, the box's upper-left corner is at (-200, 150), so the first centre is at x = -200
  // + 5 + 50 = -145 and y = 150 - 5 - 25 = 120.
  GridSettings g;
  g.padding = {5, 5, 5, 5};
  g.cellSize = {100, 50};
  g.spacing = {10, 20};
  g.constraint = Constraint::FixedColumnCount;
  g.constraintCount = 3;
  return g;
}

TEST(GridCells, PlacesEachCellForTheLayoutsInUse) {
  // Centres are measured from the box's pivot with y pointing up, so a box pivoted at its
  // upper-left corner has its cells at negative y.
  struct Case {
    const char* what;
    GridSettings grid;
    Vec2 boxSize;
    Vec2 boxPivot;
    int count;
    std::vector<Vec2> centers;
  };
  // The first centre is at x = 160 + 250 = 410, y = -75. Rows step by 250 and columns by 560, so
  // the fifth cell opens the second column at (970, -75).
  GridSettings setList;  // four rows filled column by column, a left margin of 160
  setList.padding.left = 160;
  setList.cellSize = {500, 150};
  setList.spacing = {60, 100};
  setList.startAxis = Axis::Vertical;
  setList.constraint = Constraint::FixedRowCount;
  setList.constraintCount = 4;

  // The start corner changes the order within the block of cells, not where the block sits. Five
  // cells still fill two rows at the upper left, but the first one takes the block's lower-right
  // place, (75, 50).
  GridSettings lowerRight = smallGrid();
  lowerRight.startCorner = Corner::LowerRight;
  // Alignment works on the columns really used: two cells make a block 210 wide, not 320, so the
  // first centre is at -105 + 50 = -55.
  GridSettings centred = smallGrid();
  centred.childAlignment = Alignment::MiddleCenter;
  // The padding leaves 390 across. Three columns need 320 and four would need 430, so three fit
  // and the seventh cell starts a third row.
  GridSettings flexible = smallGrid();
  flexible.constraint = Constraint::Flexible;
  GridSettings columnsFirst = smallGrid();
  columnsFirst.startAxis = Axis::Vertical;  // 3 fixed columns of ceil(7 / 3) = 3 rows

  const Case cases[] = {
      {"set list, columns of four from the upper left", setList, {1000, 1000}, {0, 1}, 6,
       {{410, -75}, {410, -325}, {410, -575}, {410, -825}, {970, -75}, {970, -325}}},
      {"three fixed columns, row by row", smallGrid(), {400, 300}, {0.5f, 0.5f}, 5,
       {{-145, 120}, {-35, 120}, {75, 120}, {-145, 50}, {-35, 50}}},
      {"from the lower right corner", lowerRight, {400, 300}, {0.5f, 0.5f}, 5,
       {{75, 50}, {-35, 50}, {-145, 50}, {75, 120}, {-35, 120}}},
      {"two cells centred in the box", centred, {400, 300}, {0.5f, 0.5f}, 2, {{-55, 0}, {55, 0}}},
      {"flexible: as many columns as fit", flexible, {400, 300}, {0.5f, 0.5f}, 7,
       {{-145, 120}, {-35, 120}, {75, 120}, {-145, 50}, {-35, 50}, {75, 50}, {-145, -20}}},
      {"fixed columns filled column by column", columnsFirst, {400, 300}, {0.5f, 0.5f}, 7,
       {{-145, 120}, {-145, 50}, {-145, -20}, {-35, 120}, {-35, 50}, {-35, -20}, {75, 120}}},
      {"no cells", smallGrid(), {400, 300}, {0.5f, 0.5f}, 0, {}},
  };
  for (const Case& c : cases) {
    const std::vector<Vec2> got = engine::gridCellCenters(c.grid, c.boxSize, c.boxPivot, c.count);
    // A wrong count ends the test here, before the loop could index past the end of the expected
    // centres.
    ASSERT_EQ(got.size(), c.centers.size()) << c.what;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_FLOAT_EQ(got[i].x, c.centers[i].x) << c.what << ", cell " << i;
      EXPECT_FLOAT_EQ(got[i].y, c.centers[i].y) << c.what << ", cell " << i;
    }
  }
}

// The rows are fixed, so the columns run on past the box: 15 of them need 50 + 15 * 200 + 14 * 60
// = 3890, more than the 3109 given. Index 74 is 14 * 5 + 4, which is column 14, row 4, both
// counted from 0.
TEST(GridCells, SeventyFivePuzzlesInFiveRowsEndFifteenColumnsAlong) {
  GridSettings g;
  g.padding.left = 50;
  g.cellSize = {200, 120};
  g.spacing = {60, 75};
  g.startAxis = Axis::Vertical;
  g.constraint = Constraint::FixedRowCount;
  g.constraintCount = 5;
  const std::vector<Vec2> got = engine::gridCellCenters(g, {3109, 1000}, {0, 1}, 75);
  ASSERT_EQ(got.size(), 75u);
  EXPECT_FLOAT_EQ(got[5].x, 50 + 260 + 100) << "the sixth puzzle opens the second column";
  EXPECT_FLOAT_EQ(got[5].y, -60);
  EXPECT_FLOAT_EQ(got[74].x, 50 + 14 * 260 + 100);
  EXPECT_FLOAT_EQ(got[74].y, -(4 * 195 + 60));
}

using GridLayoutComponent = UiTest;

TEST_F(GridLayoutComponent, PlacesShownLiveChildrenEveryFrameAndSizesThemToTheCell) {
  engine::GameObject& content = make("ContainsContent");
  auto& box = content.addComponent<engine::UiRect>();
  box.sizeDelta = {400, 300};
  auto& grid = content.addComponent<engine::GridLayout>();
  // The cast assigns only the settings part of the component and leaves its component base, with
  // its tie to the object, untouched.
  static_cast<GridSettings&>(grid) = smallGrid();

  engine::GameObject& first = make("btn1", &content);
  auto& firstRect = first.addComponent<engine::UiRect>();
  firstRect.pivot = {0, 1};  // placed by its upper-left corner
  // This child and the removed one stand between the two buttons, so "btn2" gets the second cell
  // only if both are skipped.
  make("hidden", &content).setActive(false);
  engine::GameObject& removed = make("removed", &content);
  engine::GameObject& second = make("btn2", &content);  // no UiRect: placed by its position
  second.setLocalPosition({0, 0, 7});
  e.destroy(removed);  // cleared this frame: takes no cell even before it is freed

  frames(1);
  // The cell's centre is (-145, 120). With the pivot at the upper left, the object's position is
  // that corner of the cell: 50 further left and 25 higher.
  EXPECT_FLOAT_EQ(first.localPosition().x, -195);
  EXPECT_FLOAT_EQ(first.localPosition().y, 145);
  EXPECT_EQ(firstRect.size(), (Vec2{100, 50}));
  EXPECT_FLOAT_EQ(second.localPosition().x, -35);
  EXPECT_FLOAT_EQ(second.localPosition().y, 120);
  EXPECT_FLOAT_EQ(second.localPosition().z, 7) << "depth is left alone";

  engine::GameObject& third = make("btn3", &content);  // added later: laid out next frame
  frames(1);
  EXPECT_FLOAT_EQ(third.localPosition().x, 75);
  EXPECT_FLOAT_EQ(third.localPosition().y, 120);
}

}  // namespace
