// The board's editing calls and its pictures.
#include "mechanics/rules/board.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "mechanics/rules/picture.h"

namespace rules {
namespace {

// Checks the board in two ways: edits made cell by cell and read back through its queries, and
// whole boards parsed from text pictures and written out again. Cells are {x, y} with y 0 at the
// bottom, so the last row of a picture is row 0. Each test builds its own board, and within a test
// later checks build on earlier edits.
TEST(Board, OffBoardCellsAreWalls) {
  const Board board;
  // One step past each of the four edges, then two cells outside on both axes. The opposite
  // corners checked below pin the valid range to x 0..5 and y 0..7.
  for (const Cell c : {Cell{-1, 0}, Cell{6, 0}, Cell{0, -1}, Cell{0, 8}, Cell{-1, -1}, Cell{6, 8}}) {
    EXPECT_EQ(board.content(c), Content::Wall);
    EXPECT_FALSE(board.isEmpty(c));
    EXPECT_FALSE(board.isTarget(c));
  }
  EXPECT_TRUE(board.isEmpty({0, 0}));
  EXPECT_TRUE(board.isEmpty({5, 7}));
}

TEST(Board, PusherArmsCoverEmptyCellsOnly) {
  Board board;
  board.setPusher({0, 0}, Facing::Right, 3);
  EXPECT_EQ(board.armLength({0, 0}), 3);
  for (int x = 1; x <= 3; ++x) EXPECT_EQ(board.content({x, 0}), Content::Arm);
  // The arm of length 3 ends at x 3; the cell one farther must stay untouched.
  EXPECT_TRUE(board.isEmpty({4, 0}));

  // The wall stands one step above {5, 0}, in the way of the first cell of an upward arm.
  board.setWall({5, 1});
  EXPECT_THROW(board.setPusher({5, 0}, Facing::Up, 2), std::invalid_argument);   // over a wall
  EXPECT_THROW(board.setPusher({5, 3}, Facing::Right, 1), std::invalid_argument);  // off the board
  EXPECT_THROW(board.setPusher({0, 1}, Facing::Down, 1), std::invalid_argument);   // over an arm
  EXPECT_THROW(board.clear({2, 0}), std::invalid_argument);                        // an arm cell
  EXPECT_THROW(board.setBlock({6, 0}), std::invalid_argument);

  board.clear({0, 0});  // the pusher goes, and its arm with it
  for (int x = 0; x <= 3; ++x) EXPECT_TRUE(board.isEmpty({x, 0}));
}

TEST(Board, TargetsStayWhenTheCellChanges) {
  Board board;
  board.setTarget({2, 3});
  board.setBlock({2, 3});
  // Comparing the whole mask, not one bit, also shows that no other cell was marked. Placing the
  // block must leave the target mark in place.
  EXPECT_EQ(board.targets(), std::uint64_t{1} << indexOf({2, 3}));
  EXPECT_EQ(board.blocks(), std::uint64_t{1} << indexOf({2, 3}));
  board.clear({2, 3});
  EXPECT_TRUE(board.isTarget({2, 3}));
  board.setTarget({2, 3}, false);
  EXPECT_EQ(board.targets(), 0u);
}

TEST(BoardPicture, ReadsWhatItWrites) {
  // A digit after a pusher is its arm length, none meaning 0, and a trailing "o" marks a target.
  // The pusher "^7o" at {4, 0} has the longest arm there is: it covers y 1 to 7, hence the "=" in
  // column 4 of every row above.
  const char* text =
      ". . . . = .\n"
      "@ . . . = .\n"
      ". To . . = .\n"
      ". . .o . = .\n"
      "> . . . = .\n"
      ">2 = = T = .\n"
      ". . . . = .\n"
      "v < .o . ^7o .\n";
  const Board board = parsePicture(text);
  EXPECT_EQ(picture(board), text);
  EXPECT_EQ(board.content({0, 7}), Content::Empty);
  EXPECT_EQ(board.content({0, 6}), Content::Wall);
  EXPECT_TRUE(board.isTarget({1, 5}));
  EXPECT_EQ(board.content({1, 5}), Content::Block);
  EXPECT_EQ(board.facing({0, 0}), Facing::Down);
  EXPECT_EQ(board.facing({1, 0}), Facing::Left);
  EXPECT_EQ(board.armLength({4, 0}), 7);
  EXPECT_TRUE(board.isTarget({4, 0}));
  EXPECT_EQ(board.armLength({0, 2}), 2);
  // simRows keeps one character per cell: arm cells still show, but lengths and target marks are
  // dropped, so "To" becomes "T" and "^7o" becomes "^".
  EXPECT_EQ(simRows(board), (std::vector<std::string>{". . . . = .", "@ . . . = .", ". T . . = .", ". . . . = .",
                                                      "> . . . = .", "> = = T = .", ". . . . = .",
                                                      "v < . . ^ ."}));
}

TEST(BoardPicture, FewerRowsAreTheBottomRows) {
  const Board board = parsePicture("> T . . . .");
  EXPECT_EQ(board.content({0, 0}), Content::Pusher);
  EXPECT_EQ(board.content({1, 0}), Content::Block);
  EXPECT_EQ(board.content({0, 7}), Content::Empty);
}

TEST(BoardPicture, RefusesWhatItCannotMean) {
  // A single row is a valid picture, as the test above shows, so the one-row entries must be
  // refused for what the row holds, not for the rows left out.
  const char* bad[] = {
      "",                        // no rows
      "> T . . .",               // 5 tokens
      "> T . . . . .",           // 7 tokens
      "x . . . . .",             // unknown token
      ">8 . . . . .",            // arm length past 7
      "o . . . . .",             // a target marker alone
      "= . . . . .",             // an arm cell no arm covers
      ">2 = . . . .",            // an arm over a cell not drawn "="
      ">2 = @ . . .",            // an arm over a wall
      ">2 = = <2 . .",           // two arms over the same cells
      ". . . . . .\n. . . . . .\n. . . . . .\n. . . . . .\n. . . . . .\n. . . . . .\n. . . . . .\n"
      ". . . . . .\n. . . . . .",  // 9 rows
  };
  // The text is streamed into the failure message to tell which entry was accepted; the loop still
  // goes on to the rest.
  for (const char* text : bad) EXPECT_THROW(parsePicture(text), std::invalid_argument) << text;
}

}  // namespace
}  // namespace rules
