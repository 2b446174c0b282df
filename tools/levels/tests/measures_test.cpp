// The decision measures on small boards whose play graphs can be worked out by hand: the random
// player's chance, misleading steps, undo retractions, solution shapes, repeats under moves,
// rotations and mirrors, and which walls matter.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <random>

#include "mechanics/rules/picture.h"
#include "mechanics/rules/rules.h"
#include "mechanics/rules/solver.h"
#include "tools/levels/play_graph.h"
#include "tools/levels/puzzle_measures.h"
#include "tools/levels/relevance.h"
#include "tools/levels/tests/random_board.h"

namespace levels {
namespace {

using rules::parsePicture;

constexpr std::size_t kLimit = 100'000;

// One tap wins; the pusher in the corner only stretches its arm up the free column.
constexpr const char* kDecoy = R"(> T .o @ . .
                                  . . . . . ^)";
// Push the right block out of the way, pull the arm back, then push the left block home.
constexpr const char* kRetract = R"(> T . . T .o
                                    . . . . ^ .)";

TEST(PlayGraph, HoldsTheReachableStatesWithWonOnesTerminalAndDistancesToTheWin) {
  for (const char* picture : {kDecoy, kRetract}) {
    const rules::Board board = parsePicture(picture);
    const PlayGraph graph(board, kLimit);
    ASSERT_FALSE(graph.limitReached());
    EXPECT_EQ(graph.optimum(), static_cast<int>(rules::solve(board).taps.size())) << picture;
    for (std::size_t s = 0; s < graph.size(); ++s) {
      if (graph.won(s)) {
        EXPECT_EQ(graph.outDegree(s), 0) << "a won state has taps out";
      }
      for (const PlayEdge* e = graph.begin(s); e != graph.end(s); ++e) {
        EXPECT_LE(graph.depth(e->to), graph.depth(s) + 1);
        if (graph.distance(s) != PlayGraph::kFar) {
          EXPECT_GE(graph.distance(e->to), graph.distance(s) - 1);
        }
      }
    }
  }
  EXPECT_TRUE(PlayGraph(parsePicture(kRetract), 3).limitReached());
}

TEST(PlayGraph, EachEdgeIsTheTapAsTheRulesPlayItAndEveryMoveHasItsEdge) {
  // Random boards with targets on some cells: every state's taps are played on its board one by
  // one and must match its edges in cell order (target state, extension, what was shoved); each
  // state is numbered where a breadth-first search over whole boards meets it.
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> cell(0, rules::kCellCount - 1), count(0, 4);
  for (int n = 0; n < 60; ++n) {
    const int walls = count(rng);
    rules::Board board = randomPieces(rng, walls, 1 + n % 3, 2 + n % 5);
    for (int k = 1 + n % 2; k > 0; --k) board.setTarget(rules::cellAt(cell(rng)));
    SCOPED_TRACE(rules::picture(board));
    const PlayGraph graph(board, kLimit);
    ASSERT_FALSE(graph.limitReached());
    ASSERT_EQ(graph.state(0), board);
    std::map<std::array<rules::CellCode, rules::kCellCount>, std::size_t> number{{board.codes(), 0}};
    std::uint64_t reached = 0;
    for (std::size_t s = 0; s < graph.size(); ++s) {
      const rules::Board at = graph.state(s);
      ASSERT_EQ(graph.won(s), rules::isWon(at));
      for (int i = 0; i < rules::kCellCount; ++i)
        if (at.content(rules::cellAt(i)) != rules::Content::Empty && at.content(rules::cellAt(i)) != rules::Content::Wall)
          reached |= std::uint64_t{1} << i;
      const PlayEdge* e = graph.begin(s);
      for (int i = 0; i < rules::kCellCount && !graph.won(s); ++i) {
        if (at.content(rules::cellAt(i)) != rules::Content::Pusher) continue;
        rules::Board next = at;
        const rules::TapOutcome o = rules::applyTap(next, rules::Tap{rules::cellAt(i)});
        if (o.effect == rules::TapEffect::Blocked) continue;
        ASSERT_NE(e, graph.end(s));
        EXPECT_EQ(e->cell, i);
        EXPECT_EQ(e->extends, o.effect == rules::TapEffect::Extended);
        EXPECT_EQ(e->shoved, !o.shoved ? 0 : next.content(o.shoved->to) == rules::Content::Block ? 1 : 2);
        const auto [known, fresh] = number.emplace(next.codes(), number.size());
        EXPECT_EQ(e->to, known->second);
        EXPECT_EQ(graph.state(e->to), next);
        if (fresh) {
          EXPECT_EQ(graph.depth(e->to), graph.depth(s) + 1);
        }
        ++e;
      }
      EXPECT_EQ(e, graph.end(s));
    }
    EXPECT_EQ(number.size(), graph.size());
    EXPECT_EQ(graph.reachedCells(), reached);
  }
}

TEST(ChoiceBits, IsTheExactChanceOfARandomPlayerWinningWithinTheBudget) {
  const PlayGraph graph(parsePicture(kDecoy), kLimit);
  // One tap of two wins at once; with three taps the decoy can be undone or followed by the win.
  EXPECT_DOUBLE_EQ(choiceBits(graph, 1), 1.0);
  EXPECT_NEAR(choiceBits(graph, 3), -std::log2(0.5 + 0.5 * (0.5 * 0.5 + 0.5)), 1e-12);
  EXPECT_DOUBLE_EQ(choiceBits(PlayGraph(parsePicture(". > T .o @ ."), kLimit), 1), 0.0) << "no choice, no bits";
  EXPECT_TRUE(std::isinf(choiceBits(graph, 0)));
}

TEST(SolutionWalk, CountsMisleadingStepsUndoRetractionsAndLettersThePushers) {
  const PlayGraph graph(parsePicture(kRetract), kLimit);
  const SolutionWalk walk = walkSolution(graph, rules::parseTaps("4,0 4,0 0,1"));
  ASSERT_TRUE(walk.valid);
  EXPECT_EQ(walk.shape, "A+b A- B+b");
  EXPECT_EQ(walk.undoRetractions, 1);
  // Greedy pushes the left block towards the target at once, twice in vain; the third step's
  // greedy tap wins.
  EXPECT_EQ(walk.misleadingSteps, 2);
  EXPECT_FALSE(walkSolution(graph, rules::parseTaps("4,0 4,0")).valid) << "does not win";
  EXPECT_FALSE(walkSolution(graph, rules::parseTaps("3,3 4,0 4,0 0,1")).valid) << "a tap that moves nothing";

  const std::vector<rules::Tap> tidiest = tidiestSolution(graph);
  EXPECT_EQ(rules::tapsText(tidiest), "4,0 4,0 0,1");
}

TEST(SolutionWalk, MarksWhatEachTapShoves) {
  // The pusher below shoves the right-facing one up into the row of the block; that one wins.
  const PlayGraph graph(parsePicture("@ . . . . .\n. . T .o @ .\n> . . . . .\n^ . . . . ."), kLimit);
  const SolutionWalk walk = walkSolution(graph, rules::parseTaps("0,0 0,2"));
  ASSERT_TRUE(walk.valid);
  EXPECT_EQ(walk.shape, "A+p B+b");
  EXPECT_EQ(walk.undoRetractions, 0);
}

TEST(Repeats, AMovedRotatedOrMirroredPuzzleIsTheSameAndAnotherIsNot) {
  const PlayGraph row(parsePicture(". > T .o @ .\n. . . . . ."), kLimit);
  const PlayGraph moved(parsePicture(". . . . . .\n. . . . . .\n> T .o @ . .\n@ . . . . ."), kLimit);
  const PlayGraph turned(parsePicture(". . . . . .\n. . . @ . .\n. . . .o . .\n. . . T . .\n. . . ^ . .\n. . . . . ."), kLimit);
  const PlayGraph other(parsePicture(kRetract), kLimit);
  EXPECT_EQ(boardPrint(moved), boardPrint(row));
  EXPECT_EQ(boardPrint(turned), boardPrint(row)) << boardPrint(turned) << " against " << boardPrint(row);
  EXPECT_EQ(playGraphPrint(moved), playGraphPrint(row));
  EXPECT_EQ(playGraphPrint(turned), playGraphPrint(row));
  EXPECT_EQ(playGraphSketch(moved), playGraphSketch(row));
  EXPECT_EQ(playGraphSketch(turned), playGraphSketch(row));
  EXPECT_NE(playGraphSketch(other), playGraphSketch(row));
  EXPECT_NE(boardPrint(other), boardPrint(row));
  EXPECT_NE(playGraphPrint(other), playGraphPrint(row));
  EXPECT_NE(playGraphPrint(PlayGraph(parsePicture(kDecoy), kLimit)), playGraphPrint(row));
}

TEST(Repeats, ALargeSpaceMirroredHasTheSamePlayGraph) {
  // About nine thousand states, numbered in another order once mirrored.
  const rules::Board board = parsePicture(R"(> . . T . v
                                             . T . . . .
                                             ^ . . T . <
                                             . . . . . .
                                             > . . . . .
                                             . . . . T .
                                             . . ^ . . .
                                             . . . . . <)");
  rules::Board mirrored;
  for (int i = 0; i < rules::kCellCount; ++i) {
    const rules::Cell c = rules::cellAt(i);
    const rules::Cell m{rules::kWidth - 1 - c.x, c.y};
    if (board.content(c) == rules::Content::Block) mirrored.setBlock(m);
    if (board.content(c) == rules::Content::Pusher) {
      const rules::Facing f = board.facing(c);
      mirrored.setPusher(m, f == rules::Facing::Left    ? rules::Facing::Right
                            : f == rules::Facing::Right ? rules::Facing::Left
                                                        : f);
    }
  }
  const PlayGraph a(board, kLimit);
  const PlayGraph b(mirrored, kLimit);
  ASSERT_GT(a.size(), 5000u);
  EXPECT_EQ(playGraphPrint(a), playGraphPrint(b));
  EXPECT_EQ(playGraphSketch(a), playGraphSketch(b));
  EXPECT_NE(playGraphPrint(a), playGraphPrint(PlayGraph(withoutPiece(board, {5, 0}), kLimit)));
}

TEST(WallRelevance, AWallMattersWhenTheOptimumNeedsItAndOtherWallsAreNamed) {
  struct Case {
    const char* name;
    const char* board;
    std::optional<rules::Cell> idle;
  };
  const Case cases[] = {
      {"the stop of the block matters", ". > T .o @ .", std::nullopt},
      {"a wall that nothing meets", ". > T .o @ .\n. . . . . .\n@ . . . . .", rules::Cell{0, 0}},
      {"a wall beside the pusher that changes nothing", ". > T .o @ .\n. @ . . . .", rules::Cell{1, 0}},
  };
  for (const Case& c : cases) {
    const rules::Board board = parsePicture(c.board);
    const PlayGraph graph(board, kLimit);
    const WallCheck check = findIdleWall(board, graph, graph.optimum(), choiceBits(graph, graph.optimum()), kLimit);
    EXPECT_EQ(check.idle, c.idle) << c.name;
    EXPECT_EQ(check.trapWalls, 0) << c.name;
    const std::optional<rules::Board> pruned = withoutIdleWalls(board, graph.optimum(), kLimit);
    ASSERT_TRUE(pruned) << c.name;
    int walls = 0;
    for (int i = 0; i < rules::kCellCount; ++i) walls += rules::contentOf(pruned->code(i)) == rules::Content::Wall;
    EXPECT_EQ(walls, 1) << c.name << ": only the stop of the block stays";
  }
}

}  // namespace
}  // namespace levels
