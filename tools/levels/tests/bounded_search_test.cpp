// The bounded search behind the relevance checks: its lower bound never passes the true distance
// to a win, so leaving states out by it changes no answer; and its answers are the play graph's
// optimum, on random boards and on shipped puzzles with a piece or a wall taken off.
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "mechanics/rules/level_text.h"
#include "mechanics/rules/picture.h"
#include "mechanics/rules/rules.h"
#include "tools/levels/bounded_search.h"
#include "tools/levels/level_set.h"
#include "tools/levels/play_graph.h"
#include "tools/levels/relevance.h"
#include "tools/levels/tests/random_board.h"
#include "tools/levels/win_bound.h"

namespace levels {
namespace {

using rules::parsePicture;

constexpr std::size_t kLimit = 200'000;

// Random boards: a few walls, blocks and pushers facing anywhere, and targets under one to three
// blocks where some state reached (mostly far from the start) holds them off their first cells:
// most of them can be won, and none is won at the start.
std::vector<rules::Board> randomBoards(int count) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> few(0, 5);
  std::vector<rules::Board> boards;
  for (int n = 0; static_cast<int>(boards.size()) < count; ++n) {
    const int walls = few(rng);
    rules::Board board = randomPieces(rng, walls, 1 + n % 4, 1 + n % 4);
    const PlayGraph space(board, kLimit);
    if (space.limitReached() || space.size() < 2) continue;
    const std::size_t far = space.size() / 2 + std::uniform_int_distribution<std::size_t>(0, space.size() / 2 - 1)(rng);
    std::uint64_t moved = space.state(far).blocks() & ~board.blocks();
    if (moved == 0) continue;
    for (int k = 1 + n % 3; k > 0 && moved != 0; --k, moved &= moved - 1)
      board.setTarget(rules::cellAt(std::countr_zero(moved)));
    boards.push_back(board);
  }
  return boards;
}

// Shipped puzzles of several difficulties, and each of them without each of its pieces and walls:
// the boards the relevance checks search.
std::vector<rules::Board> shippedAndReduced() {
  const std::filesystem::path levels = std::filesystem::path(PUSHERS_SOURCE_DIR) / "levels";
  std::vector<rules::Board> boards;
  for (const char* file : {"Amateur/400.txt", "Expert/700.txt", "Genius/20.txt", "Skilled/300.txt"}) {
    const rules::Board board = rules::readLevel(readFile(levels / file)).board;
    boards.push_back(board);
    for (int i = 0; i < rules::kCellCount; ++i)
      if (rules::contentOf(board.code(i)) != rules::Content::Empty)
        boards.push_back(withoutPiece(board, rules::cellAt(i)));
  }
  return boards;
}

int idlePushers(const rules::Board& b) {
  int n = 0;
  for (int i = 0; i < rules::kCellCount; ++i)
    n += rules::contentOf(b.code(i)) == rules::Content::Pusher && rules::armLengthOf(b.code(i)) == 0;
  return n;
}

PusherCells pusherCellsOf(const rules::Board& b) {
  PusherCells cells{};
  for (int i = 0; i < rules::kCellCount; ++i)
    if (rules::contentOf(b.code(i)) == rules::Content::Pusher)
      cells[static_cast<std::size_t>(rules::facingOf(b.code(i)))] |= std::uint64_t{1} << i;
  return cells;
}

// Every state from which a win is left: the bound is at most its distance to the win, with the
// pushers where they stand in the state and where they stood at the start.
void expectBoundBelowDistances(const rules::Board& board) {
  const PlayGraph graph(board, kLimit);
  ASSERT_FALSE(graph.limitReached()) << rules::picture(board);
  WinBound bound(board);
  for (std::size_t s = 0; s < graph.size(); ++s) {
    if (graph.distance(s) == PlayGraph::kFar) continue;
    const rules::Board state = graph.state(s);
    const int here = bound.arrangement(pusherCellsOf(state));
    ASSERT_LE(bound.taps(state.blocks(), idlePushers(state), here), graph.distance(s))
        << "start:\n" << rules::picture(board) << "state:\n" << rules::picture(state);
    ASSERT_LE(bound.taps(state.blocks(), idlePushers(state), bound.startArrangement()),
              bound.taps(state.blocks(), idlePushers(state), here))
        << "start:\n" << rules::picture(board) << "state:\n" << rules::picture(state);
  }
}

TEST(WinBound, NeverExceedsTheTapsStillNeeded) {
  for (const rules::Board& board : randomBoards(150)) expectBoundBelowDistances(board);
  for (const rules::Board& board : shippedAndReduced()) expectBoundBelowDistances(board);
}

TEST(WinBound, CountsTheSlidesAndRetractionsThatNoWinCanDoWithout) {
  struct Case {
    const char* name;
    const char* board;
    int taps;
  };
  const Case cases[] = {
      {"one slide along the row", "> T . .o . .", 1},
      {"won already", "> To . . . .", 0},
      {"off its line: two slides", "> . . .o . .\n. . . . . .\n. T . . . .\n. ^ . . . .", 2},
      {"a wall between: round it, three slides",
       ". . . v . .\n. . . . . .\n. . . . . .\n> . . . . .\n. . . . . .\n. T @ .o . .\n. . . . . .\n. ^ . . . .", 3},
      {"the only pusher facing up can never get below the block", "> . . .o . .\n. . . . . .\n> T . . . .\n^ . . . . .",
       WinBound::kNever},
      {"no pusher faces the way to the target", "< T . .o . .", WinBound::kNever},
      {"a block on the border never leaves it", ". . . . . .o\nT . . . . .\n^ > . . . .", WinBound::kNever},
      {"two targets need two blocks, not one block twice", "> T .o .o . T", WinBound::kNever},
      {"two shoves and one pusher: a retraction between", "> T .o T .o .", 3},
      {"a block that reaches no target is no use", "> T .o . . .\n. . . . . .\n@ T @ . . .", 1},
  };
  for (const Case& c : cases) {
    const rules::Board board = parsePicture(c.board);
    WinBound bound(board);
    EXPECT_EQ(bound.taps(board.blocks(), idlePushers(board), bound.startArrangement()), c.taps) << c.name;
    EXPECT_EQ(bound.taps(board.blocks(), idlePushers(board), bound.arrangement(pusherCellsOf(board))), c.taps)
        << c.name;
  }
}

TEST(WinBound, ReachesOnlyWhatThePushersReachFromWhereTheyStand) {
  const rules::Board start = parsePicture(". .o . . . .\n. T . . . .\n. ^ . . . .");
  WinBound bound(start);
  EXPECT_EQ(bound.taps(start.blocks(), 1, bound.startArrangement()), 1);
  // Shoved aside, the only pusher facing up never gets below the block again: nothing faces right.
  const rules::Board aside = parsePicture(". .o . . . .\n. T . . . .\n^ . . . . .");
  EXPECT_EQ(bound.taps(aside.blocks(), 1, bound.arrangement(pusherCellsOf(aside))), WinBound::kNever);
  EXPECT_EQ(bound.arrangement(pusherCellsOf(start)), bound.startArrangement());
}

// Many arrangements met by one bound, as its tables grow: each gives the bound of a board whose
// pushers start there.
TEST(WinBound, EveryArrangementBoundsAsABoardStartingThere) {
  const rules::Board base = parsePicture(". . .o . . .\n. . . . . .\n@ . T . . .\n. . . . . .\n. > . . ^ .");
  const auto cellOf = [&](rules::Facing f) {
    for (int i = 0; i < rules::kCellCount; ++i)
      if (rules::contentOf(base.code(i)) == rules::Content::Pusher && rules::facingOf(base.code(i)) == f) return i;
    return -1;
  };
  const int right = cellOf(rules::Facing::Right), up = cellOf(rules::Facing::Up);
  WinBound bound(base);
  int arrangements = 0;
  for (int a = 0; a < rules::kCellCount; ++a)
    for (int b = 0; b < rules::kCellCount; b += 5) {
      if (a == b || rules::contentOf(base.code(a)) == rules::Content::Wall ||
          rules::contentOf(base.code(b)) == rules::Content::Wall || ((base.blocks() >> a) & 1) || ((base.blocks() >> b) & 1))
        continue;
      rules::Board moved = base;
      moved.clear(rules::cellAt(right));
      moved.clear(rules::cellAt(up));
      moved.setCode(a, rules::pusherCode(rules::Facing::Right, 0));
      moved.setCode(b, rules::pusherCode(rules::Facing::Up, 0));
      WinBound fresh(moved);
      ASSERT_EQ(bound.taps(moved.blocks(), 2, bound.arrangement(pusherCellsOf(moved))),
                fresh.taps(moved.blocks(), 2, fresh.startArrangement()))
          << rules::picture(moved);
      ++arrangements;
    }
  EXPECT_GT(arrangements, 300);
}

TEST(BoundedSearch, FindsTheOptimumWithinTheBoundAndNothingPastIt) {
  std::vector<rules::Board> boards = randomBoards(200);
  for (const rules::Board& b : shippedAndReduced()) boards.push_back(b);
  int solvable = 0;
  for (const rules::Board& board : boards) {
    const PlayGraph graph(board, kLimit);
    ASSERT_FALSE(graph.limitReached());
    const int optimum = graph.optimum();
    solvable += optimum > 0;
    const int far = optimum < 0 ? 30 : optimum;
    for (const int depth : {far - 1, far, far + 2}) {
      const BoundedOptimum found = optimumWithin(board, depth, kLimit);
      EXPECT_FALSE(found.limitReached);
      if (optimum >= 0 && optimum <= depth) {
        EXPECT_EQ(found.taps, optimum) << "depth " << depth << "\n" << rules::picture(board);
      } else {
        EXPECT_EQ(found.taps, std::nullopt) << "depth " << depth << "\n" << rules::picture(board);
      }
    }
  }
  EXPECT_GT(solvable, 40) << "the boards should hold many solvable puzzles";
}

}  // namespace
}  // namespace levels
