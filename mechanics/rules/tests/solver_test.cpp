// The optimal solver: puzzles with known optima, the search's edges (won at the start, no
// solution, the limit), and agreement with a plain search over whole boards.
#include "mechanics/rules/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>

#include "mechanics/rules/picture.h"
#include "mechanics/rules/rules.h"

namespace rules {
namespace {

// Plays the taps; each must be a move that changes the board, and only the last may win.
void expectWinningReplay(Board board, const std::vector<Tap>& taps) {
  for (std::size_t i = 0; i < taps.size(); ++i) {
    ASSERT_FALSE(isWon(board)) << "won before tap " << i + 1;
    const TapOutcome outcome = applyTap(board, taps[i]);
    ASSERT_TRUE(outcome.effect == TapEffect::Extended || outcome.effect == TapEffect::Retracted)
        << "tap " << i + 1 << " (" << tapText(taps[i]) << ") does nothing";
  }
  EXPECT_TRUE(isWon(board)) << picture(board);
}

struct KnownPuzzle {
  const char* name;
  const char* board;
  const char* solution;  // the unique optimal solution
};

const KnownPuzzle kPuzzles[] = {
    {"the worked example: one shove", R"(. > T .o @ .
                                         . . . . . .
                                         . . . . . .
                                         . . . . . .
                                         . . . . . .)",
     "1,4"},
    {"two pushers, one after the other", R"(. . . . . .o
                                            . . . . . .
                                            . . . . . .
                                            . . . . . .
                                            > . T . . .
                                            . . . . . .
                                            . . . . . .
                                            . . . . . ^)",
     "0,3 5,0"},
    {"an arm must come back in to free a cell", R"(> T . . T .o
                                                   . . . . ^ .)",
     "4,0 4,0 0,1"},
    {"a pusher is shoved into place, then used", R"(. . . .o . .
                                                    . . . . . .
                                                    . . . . . .
                                                    . . . . . .
                                                    . . . T . .
                                                    . . . . . .
                                                    > ^ . . @ .
                                                    . . . . . .)",
     "0,1 3,1"},
};

TEST(Solver, FindsTheKnownOptima) {
  for (const KnownPuzzle& p : kPuzzles) {
    SCOPED_TRACE(p.name);
    const Board board = parsePicture(p.board);
    const SolveResult result = solve(board);
    ASSERT_EQ(result.status, SolveStatus::Solved);
    EXPECT_EQ(tapsText(result.taps), p.solution);
    EXPECT_GT(result.statesSeen, result.taps.size());
    expectWinningReplay(board, result.taps);
  }
}

TEST(Solver, AWonStartNeedsNoTaps) {
  const SolveResult result = solve(parsePicture("> To . . . ."));
  EXPECT_EQ(result.status, SolveStatus::Solved);
  EXPECT_TRUE(result.taps.empty());
  EXPECT_EQ(result.statesSeen, 1u);
}

TEST(Solver, ReportsAPuzzleWithoutSolutionAfterSearchingEverything) {
  // The block can only reach the border; the target is a row up.
  const SolveResult result = solve(parsePicture(R"(. . . . . .o
                                                   > T . . . .)"));
  EXPECT_EQ(result.status, SolveStatus::Unsolvable);
  EXPECT_TRUE(result.taps.empty());
  EXPECT_EQ(result.statesSeen, 3u);  // start, shoved with the arm out, shoved with the arm in
  EXPECT_EQ(result.statesExpanded, 3u);
  EXPECT_EQ(solve(parsePicture("> T . . . .")).status, SolveStatus::Unsolvable);  // no targets
}

TEST(Solver, StopsAtTheStateLimitAndSaysSo) {
  const Board open = parsePicture(R"(> . . T . v
                                     . T . . . .
                                     ^ . . T . <
                                     . . .o . . .
                                     > . . . . .
                                     . . . . T .
                                     . . ^ . . .
                                     . . . . . <)");
  const SolveResult result = solve(open, SearchLimits{50});
  EXPECT_EQ(result.status, SolveStatus::LimitReached);
  EXPECT_EQ(result.statesSeen, 50u);
  EXPECT_LT(result.statesExpanded, 50u);
  EXPECT_TRUE(explore(open, SearchLimits{50}).limitReached);
}

TEST(Solver, LooksNoDeeperThanTheDepthAsked) {
  const Board threeTaps = parsePicture(kPuzzles[2].board);
  const auto status = [&](const Board& b, int depth) { return solve(b, SearchLimits{1000, depth}).status; };
  EXPECT_EQ(status(threeTaps, 3), SolveStatus::Solved);
  EXPECT_EQ(tapsText(solve(threeTaps, SearchLimits{1000, 3}).taps), kPuzzles[2].solution);
  EXPECT_EQ(status(threeTaps, 2), SolveStatus::DepthReached);
  EXPECT_EQ(status(threeTaps, 0), SolveStatus::DepthReached);
  EXPECT_EQ(status(parsePicture("> To . . . ."), 0), SolveStatus::Solved);
  // A space searched to its end within the depth is proven to hold no win.
  // (The pusher under the wall can never move: it only makes "up" a way a block might go.)
  const Board stuck = parsePicture(". . . . . @\n. . . . . ^\n. . . . . .o\n> T . . . .\n. . . . . .");
  EXPECT_EQ(status(stuck, 5), SolveStatus::Unsolvable);
  EXPECT_EQ(status(stuck, 2), SolveStatus::DepthReached);
  // A block on the border never leaves it, and none moves a way no pusher faces: a target out of
  // reach so is out of reach at any depth.
  EXPECT_EQ(status(parsePicture(". . . . . .o\n> T . . . ."), 5), SolveStatus::Unsolvable);
  EXPECT_EQ(status(parsePicture(". . . . . .o\n> T . . . ."), 2), SolveStatus::Unsolvable);
  EXPECT_EQ(status(parsePicture(". . . . . .o\n> T . . . .\n. . . . . ."), 2), SolveStatus::Unsolvable);
}

TEST(Solver, ExploreCountsEveryReachableStateWithItsDepth) {
  std::vector<int> depths;
  const Exploration e = explore(parsePicture("> T . . . ."), {}, [&](const Board&, int d) { depths.push_back(d); });
  EXPECT_EQ(e.states, 3u);
  EXPECT_EQ(e.depth, 2);
  EXPECT_FALSE(e.limitReached);
  EXPECT_EQ(depths, (std::vector<int>{0, 1, 2}));
}

// --- agreement with a plain breadth-first search over whole boards

// Every state reachable from the start, in breadth-first order, with its depth.
std::vector<std::pair<Board, int>> plainSearch(const Board& start) {
  std::map<std::string, int> seen{{picture(start), 0}};
  std::vector<std::pair<Board, int>> order{{start, 0}};
  for (std::size_t head = 0; head < order.size(); ++head) {
    const auto [board, depth] = order[head];
    for (int i = 0; i < kCellCount; ++i) {
      Board next = board;
      const TapOutcome o = applyTap(next, Tap{cellAt(i)});
      if (o.effect != TapEffect::Extended && o.effect != TapEffect::Retracted) continue;
      if (seen.emplace(picture(next), depth + 1).second) order.emplace_back(next, depth + 1);
    }
  }
  return order;
}

Board randomBoard(std::mt19937& rng, int blocks, int pushers) {
  Board board;
  std::uniform_int_distribution<int> cell(0, kCellCount - 1), facing(0, 3), walls(0, 6);
  const auto emptyCell = [&] {
    for (;;) {
      const Cell c = cellAt(cell(rng));
      if (board.isEmpty(c)) return c;
    }
  };
  for (int n = walls(rng); n > 0; --n) board.setWall(emptyCell());
  for (int n = 0; n < blocks; ++n) board.setBlock(emptyCell());
  for (int n = 0; n < pushers; ++n) board.setPusher(emptyCell(), static_cast<Facing>(facing(rng)));
  return board;
}

TEST(Solver, AgreesWithAPlainSearchOverWholeBoards) {
  std::mt19937 rng(7);
  int deep = 0;
  for (int n = 0; n < 300; ++n) {
    // A board on which some block can move.
    Board board;
    std::vector<std::pair<Board, int>> plain;
    do {
      board = randomBoard(rng, 1 + n % 3, 3 + n % 5);
      plain = plainSearch(board);
    } while (std::none_of(plain.begin(), plain.end(), [&](const auto& s) { return s.first.blocks() != board.blocks(); }));
    // Targets under the blocks of the arrangement of blocks reached last, or of a random state
    // (some of them, when n is odd): most puzzles have a solution, many not a short one. The
    // plain optimum is the depth of the first state covering them.
    std::uint64_t targets = plain.back().first.blocks();
    std::map<std::uint64_t, int> firstDepth;
    for (const auto& [b, depth] : plain) firstDepth.emplace(b.blocks(), depth);
    for (const auto& [blocks, depth] : firstDepth)
      if (depth > firstDepth[targets]) targets = blocks;
    if (n % 3 == 0) targets = plain[std::uniform_int_distribution<std::size_t>(0, plain.size() - 1)(rng)].first.blocks();
    if (n % 2 == 1 && (targets & (targets - 1)) != 0) targets &= targets - 1;  // drop the lowest block
    for (int i = 0; i < kCellCount; ++i)
      if ((targets >> i) & 1) board.setTarget(cellAt(i));
    if (n % 10 == 9) board.setTarget({0, 7}), board.setTarget({5, 0});  // now and then, maybe unsolvable
    SCOPED_TRACE(picture(board));

    int firstWin = -1;
    for (const auto& [b, depth] : plain) {
      Board withTargets = b;
      for (int i = 0; i < kCellCount; ++i) withTargets.setTarget(cellAt(i), board.isTarget(cellAt(i)));
      if (isWon(withTargets)) {
        firstWin = depth;
        break;
      }
    }
    const Exploration e = explore(board);
    EXPECT_EQ(e.states, plain.size());
    EXPECT_EQ(e.depth, plain.back().second);
    const SolveResult s = solve(board);
    // A search bounded in depth leaves out states too far from a win; it must still find the
    // same solution within a bound that allows it, and none within a tighter one.
    const auto bounded = [&](int depth) { return solve(board, SearchLimits{1'000'000, depth}); };
    if (firstWin < 0) {
      EXPECT_EQ(s.status, SolveStatus::Unsolvable);
      EXPECT_EQ(s.statesSeen, plain.size());
      EXPECT_NE(bounded(plain.back().second + 1).status, SolveStatus::Solved);
    } else {
      ASSERT_EQ(s.status, SolveStatus::Solved);
      EXPECT_EQ(static_cast<int>(s.taps.size()), firstWin);
      expectWinningReplay(board, s.taps);
      deep += firstWin >= 2;
      EXPECT_EQ(tapsText(bounded(firstWin).taps), tapsText(s.taps));
      EXPECT_EQ(tapsText(bounded(firstWin + 3).taps), tapsText(s.taps));
      if (firstWin > 0) {
        EXPECT_EQ(bounded(firstWin - 1).status, SolveStatus::DepthReached);
      }
    }
  }
  EXPECT_GT(deep, 30);
}

TEST(Solver, CrowdedBoardsUseAWiderStateKey) {
  // More pieces than two words hold (13), or four (34): the search must still tell every state
  // apart.
  std::mt19937 rng(11);
  for (int n = 0; n < 12; ++n) {
    const Board board = n < 10 ? randomBoard(rng, 6, 10 + n % 4) : randomBoard(rng, 18, 20);
    SCOPED_TRACE(picture(board));
    const std::vector<std::pair<Board, int>> plain = plainSearch(board);
    const Exploration e = explore(board);
    EXPECT_EQ(e.states, plain.size());
    EXPECT_EQ(e.depth, plain.back().second);
  }
}

TEST(Solver, StartsFromABoardWithArmsOut) {
  // The tip stands against the block: the arm must come in before it can shove it.
  const Board board = parsePicture(">2 = = T . .o");
  const SolveResult result = solve(board);
  ASSERT_EQ(result.status, SolveStatus::Solved);
  EXPECT_EQ(tapsText(result.taps), "0,0 0,0");
  expectWinningReplay(board, result.taps);
}

// --- tables kept from one search to the next

TEST(Solver, AReusedSolverAnswersAsAFreshOne) {
  // A large space first leaves a hash set many times what the small searches after it use; they
  // must not see each other's states, whether the set is emptied slot by slot or wholly.
  const Board large = parsePicture(R"(. . T . . .
                                      . . . . . .
                                      v . . . v .
                                      > . T v . @
                                      . . @ . . .
                                      . > . . . .
                                      . . . ^ . .
                                      . . ^ . . .)");
  Solver reused;
  EXPECT_EQ(reused.explore(large).states, Solver().explore(large).states);
  std::mt19937 rng(5);
  for (int n = 0; n < 40; ++n) {
    Board board = randomBoard(rng, 1 + n % 3, 2 + n % 4);
    board.setTarget(cellAt(std::uniform_int_distribution<int>(0, kCellCount - 1)(rng)));
    SCOPED_TRACE(picture(board));
    Solver fresh;
    const SolveResult a = reused.solve(board);
    const SolveResult b = fresh.solve(board);
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(tapsText(a.taps), tapsText(b.taps));
    EXPECT_EQ(a.statesSeen, b.statesSeen);
    EXPECT_EQ(reused.explore(board).states, fresh.explore(board).states);
    if (n == 20) {
      EXPECT_EQ(reused.explore(large).states, fresh.explore(large).states);
    }
  }
}

TEST(Solver, AVisitorMayStartSearchesOfItsOwn) {
  // Each state of a space is solved from inside the walk over it, on the same thread; the walk
  // and the answers are those of searches made one after the other.
  const Board board = parsePicture(kPuzzles[3].board);
  std::vector<Board> states;
  std::vector<std::string> inner;
  const Exploration e = explore(board, {}, [&](const Board& state, int) {
    states.push_back(state);
    inner.push_back(tapsText(solve(state).taps));
  });
  EXPECT_EQ(e.states, explore(board).states);
  ASSERT_EQ(inner.size(), e.states);
  EXPECT_EQ(inner.front(), kPuzzles[3].solution);
  for (std::size_t i = 0; i < states.size(); ++i) EXPECT_EQ(inner[i], tapsText(solve(states[i]).taps)) << picture(states[i]);
}

}  // namespace
}  // namespace rules
