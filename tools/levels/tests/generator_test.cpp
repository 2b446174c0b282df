// The generator's parts on small boards drawn as pictures: puzzle identity under mirrors, which
// pieces matter, the ideas of a solution, goals drawn from block arrangements, and the search.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/difficulty_table.h"
#include "mechanics/rules/picture.h"
#include "mechanics/rules/rules.h"
#include "mechanics/rules/solver.h"
#include "tools/levels/arrangements.h"
#include "tools/levels/dead_ends.h"
#include "tools/levels/level_plan.h"
#include "tools/levels/puzzle_identity.h"
#include "tools/levels/puzzle_search.h"
#include "tools/levels/relevance.h"
#include "tools/levels/solution_ideas.h"

namespace levels {
namespace {

using rules::parsePicture;

// Not symmetric in either direction, with every facing.
constexpr const char* kLopsided = R"(. . . . . .o
                                     . v . . . .
                                     . . . . . .
                                     . . . . . .
                                     > . T . . .
                                     . . . @ . .
                                     . . . . . .
                                     < . . . . ^)";

// Runs each part on a board small enough to work out by hand and checks its answer against a known
// value or against the solver. In the pictures T is a block, o marks a target and @ is a wall; a
// cell is written x,y with y counted from the bottom row. The search tests use fixed seeds, so a
// failure can be repeated.
TEST(PuzzleIdentity, EveryMirrorImageIsTheSamePuzzleAndOtherBoardsAreNot) {
  const rules::Board board = parsePicture(kLopsided);
  const PuzzleIdentity id = identityOf(board);
  // The pair false, false is left out: it would give the board itself and fail the check that the
  // picture changed.
  for (const auto& [columns, rows] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
    const rules::Board image = mirrored(board, columns, rows);
    EXPECT_NE(rules::picture(image), rules::picture(board)) << columns << rows;
    EXPECT_EQ(identityOf(image), id) << "mirrored across columns " << columns << ", rows " << rows;
  }
  // Mirroring flips facings: the image keeps a pusher that faces the block.
  EXPECT_EQ(mirrored(board, true, false).content({5, 3}), rules::Content::Pusher);
  // Column x goes to 5 - x, so the pusher at 0,3 facing right lands at 5,3 and must face left to
  // keep pointing at the block.
  EXPECT_EQ(mirrored(board, true, false).facing({5, 3}), rules::Facing::Left);

  rules::Board turned = board;  // one pusher faces another way
  turned.setPusher({5, 0}, rules::Facing::Left);
  rules::Board moved = board;  // one target elsewhere
  moved.setTarget({5, 7}, false);
  moved.setTarget({4, 7});
  EXPECT_NE(identityOf(turned), id);
  EXPECT_NE(identityOf(moved), id);
}

// The solver gives the true optimum first, and findIdlePiece is then asked which piece can go
// without changing it. No idle cell means that every piece matters.
TEST(Relevance, NamesThePieceWithoutWhichTheOptimumStaysTheSame) {
  struct Case {
    const char* name;
    const char* board;
    std::optional<rules::Cell> idle;
  };
  // In the first row the block slides from 2 to 3 and stops against the wall at 4. Without that
  // wall it would run over the target to the border at 5, so the wall is not idle. In the third
  // row a second block does the wall's work.
  const Case cases[] = {
      {"the block stops on a wall: nothing idle", ". > T .o @ .", std::nullopt},
      {"a pusher far away does nothing", ". > T .o @ .\n. . . . . .\n. . . . . ^", rules::Cell{5, 0}},
      {"a block used as a stop matters", ". > T .o T .", std::nullopt},
      {"a spare block off the way", ". > T .o @ .\n. . . . . .\nT . . . . .", rules::Cell{0, 0}},
      {"removing the only block leaves no solution", "> T . . . .o", std::nullopt},
  };
  for (const Case& c : cases) {
    const rules::Board board = parsePicture(c.board);
    const rules::SolveResult r = rules::solve(board);
    ASSERT_EQ(r.status, rules::SolveStatus::Solved) << c.name;
    const PieceCheck check = findIdlePiece(board, static_cast<int>(r.taps.size()), 100'000);
    EXPECT_EQ(check.idle, c.idle) << c.name;
    // With the limit hit, an empty `idle` would prove nothing.
    EXPECT_FALSE(check.limitReached) << c.name;
  }
}

// The three taps: 4,0 shoves the second block up out of the row, 4,0 again pulls the arm back, and
// 0,1 slides the first block to the target at 5,1.
TEST(Relevance, TheBoundedOptimumLooksNoDeeperThanAsked) {
  const rules::Board threeTaps = parsePicture("> T . . T .o\n. . . . ^ .");
  EXPECT_EQ(optimumWithin(threeTaps, 3, 1'000).taps, 3);
  EXPECT_EQ(optimumWithin(threeTaps, 5, 1'000).taps, 3);
  EXPECT_EQ(optimumWithin(threeTaps, 2, 1'000).taps, std::nullopt);
  // The only pusher faces right, so the block can never leave its row for the target below,
  // however deep the search goes.
  EXPECT_EQ(optimumWithin(parsePicture("> T . . . .\n. . . . . .o"), 9, 1'000).taps, std::nullopt);
  // Two states are too few to finish. The result is empty as for a missing solution, and only
  // limitReached tells the two apart.
  const BoundedOptimum cut = optimumWithin(threeTaps, 3, 2);
  EXPECT_TRUE(cut.limitReached);
  EXPECT_EQ(cut.taps, std::nullopt);
}

TEST(SolutionIdeas, ReadsEachIdeaOffTheBoardAndTheTaps) {
  struct Case {
    const char* name;
    const char* board;
    const char* taps;
    Ideas ideas;
  };
  // In the third case the tap at 0,1 shoves the upward pusher from 2,1 to 5,1, right under the
  // block at 5,2, and the tap at 5,1 then drives that block up to the target at 5,7. No arm has to
  // come back, so kRetract is not expected.
  const Case cases[] = {
      {"one push", ". > T .o @ .", "1,0", kPushBlock},
      {"an arm pulled back to free a cell", "> T . . T .o\n. . . . ^ .", "4,0 4,0 0,1", kPushBlock | kRetract},
      {"a pusher shoved, then used", ". . . . . .o\n. . . . . .\n. . . . . .\n. . . . . .\n. . . . . .\n. . . . . T\n> . ^ . . .\n. . . . . .",
       "0,1 5,1", kPushPusher | kPushBlock},
      {"a pusher against the border is blocked at load", "< . . . . .\n> T . . . .o", "0,0", kPushBlock | kBlockedPusher},
  };
  for (const Case& c : cases) {
    const rules::Board board = parsePicture(c.board);
    // Compared as text so that a failure names the ideas instead of printing a bit mask.
    EXPECT_EQ(ideasText(ideasOf(board, rules::parseTaps(c.taps))), ideasText(c.ideas)) << c.name;
  }
  // The cell 0,0 is empty, so the tap moves nothing.
  EXPECT_THROW(ideasOf(parsePicture(". > T .o @ ."), rules::parseTaps("0,0")), std::invalid_argument);
}

TEST(Arrangements, GoalsTakeTheirTargetsFromArrangementsAndHaveTheOptimumAsked) {
  // The arm must come back in before the second block can pass: the deepest goal needs 3 taps.
  const rules::Board board = parsePicture(". . . . . .\n> T . T . .\n. . . ^ . .");
  // The board has no targets of its own: each goal below is a set of cells to put them on.
  const Arrangements space = findArrangements(board, 1'000);
  ASSERT_FALSE(space.limitReached);
  EXPECT_EQ(deepestGoal(space), 3);
  for (int optimum = 1; optimum <= 3; ++optimum) {
    const std::vector<std::uint64_t> goals = goalsOfOptimum(space, optimum, 8);
    ASSERT_FALSE(goals.empty()) << optimum;
    for (const std::uint64_t targets : goals) {
      // Bit i of both masks stands for cellAt(i). A shared bit would be a target that a block
      // covers before the first tap.
      EXPECT_EQ(targets & space.start, 0u) << "a target covered at load";
      rules::Board puzzle = board;
      for (int i = 0; i < rules::kCellCount; ++i)
        if ((targets >> i) & 1) puzzle.setTarget(rules::cellAt(i));
      // The solver confirms the depth on its own, starting from the finished puzzle.
      EXPECT_EQ(rules::solve(puzzle).taps.size(), static_cast<std::size_t>(optimum)) << rules::picture(puzzle);
    }
  }
  EXPECT_TRUE(goalsOfOptimum(space, 4, 8).empty());
}

TEST(DeadEnds, CountsTheStatesFromWhichNoWinIsLeft) {
  // Pushing the block up strands it at the top; pushing it right wins.
  const rules::Board board = parsePicture("> . T . . .o\n. . ^ . . .");
  const SpaceShape shape = measureSpace(board, 1'000);
  // Two separate walks of the space must agree on its size.
  EXPECT_EQ(shape.states, rules::explore(board).states);
  EXPECT_GT(shape.deadEnds, 0u);
  // The start itself can still be won, so not every state is a dead end.
  EXPECT_LT(shape.deadEnds, shape.states);
  // The one pusher can shove the one block only onto the target, where the wall stops it.
  EXPECT_EQ(measureSpace(parsePicture(". > T .o @ ."), 1'000).deadEnds, 0u);
}

TEST(PuzzleSearch, FindsAPuzzleOfTheOptimumAskedWhereEveryPieceMatters) {
  for (const int optimum : {4, 9}) {
    SearchSpec spec;
    spec.shape = BoardShape{{0, 4}, {1, 3}, {2, 4}};
    spec.optimum = optimum;
    spec.stateLimit = 5'000;
    const std::optional<FoundPuzzle> found = searchPuzzle(spec, 42);
    // An ASSERT, since the lines below dereference `found`.
    ASSERT_TRUE(found) << optimum;
    const rules::SolveResult r = rules::solve(found->board);
    ASSERT_EQ(r.status, rules::SolveStatus::Solved);
    EXPECT_EQ(r.taps.size(), static_cast<std::size_t>(optimum));
    EXPECT_EQ(found->solution.size(), r.taps.size());
    EXPECT_EQ(found->board.targets() & found->board.blocks(), 0u) << "a target covered at load";
    // Uses the state limit of the search itself, so the check is held to the same bound.
    EXPECT_FALSE(findIdlePiece(found->board, optimum, spec.stateLimit).idle) << rules::picture(found->board);
    EXPECT_LE(rules::explore(found->board).states, spec.stateLimit);
    // The same seed finds the same puzzle.
    EXPECT_EQ(rules::picture(searchPuzzle(spec, 42)->board), rules::picture(found->board));
  }
}

TEST(PuzzleSearch, KeepsTheSolutionWithinTheIdeasOfAStage) {
  const std::vector<Stage>& lessons = planOf("Beginner")->stages;
  // Matches the stage whose required ideas are exactly kRetract. The result is dereferenced at
  // once, so the Beginner plan must keep such a stage.
  const Stage& retract = *std::find_if(lessons.begin(), lessons.end(), [](const Stage& s) { return s.required == kRetract; });
  const SearchSpec spec = searchSpecOf(retract, retract.fewestTaps);
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    const std::optional<FoundPuzzle> found = searchPuzzle(spec, seed);
    ASSERT_TRUE(found) << seed;
    const Ideas ideas = ideasOf(found->board, found->solution);
    EXPECT_TRUE(ideas & kRetract) << ideasText(ideas);
    // Pushing blocks and blocked pushers may still appear; only the idea of pushing a pusher is
    // ruled out.
    EXPECT_FALSE(ideas & kPushPusher) << ideasText(ideas);
  }
}

// Carries the highest tap count and choice bits of one difficulty over to the next, so the order
// of levelPlan() matters.
TEST(LevelPlan, MatchesTheDifficultyTableAndRisesAlongIt) {
  int lastMost = 0;
  double lastBits = 0;
  for (const DifficultyPlan& plan : levelPlan()) {
    const std::vector<Slot> slots = slotsOf(plan);
    EXPECT_EQ(static_cast<int>(slots.size()), board::puzzleCount(plan.name)) << plan.name;
    int fewest = 1 << 30, most = 0;
    for (const Stage& s : plan.stages) {
      fewest = std::min(fewest, s.fewestTaps);
      most = std::max(most, s.mostTaps);
    }
    // Strict, unlike the choice bits: after a difficulty that ends at 5 taps the next must start
    // at 6 or more, while bit ranges may touch.
    EXPECT_GT(fewest, lastMost) << plan.name << ": tap ranges of two difficulties overlap";
    lastMost = most;
    for (const Stage& s : plan.stages) {
      EXPECT_GE(s.choiceBits.min, lastBits) << plan.name << ": its choice bits overlap the difficulty before";
      EXPECT_LT(s.choiceBits.min, s.choiceBits.max) << plan.name;
    }
    // Raised only after all stages of the plan were compared, so stages within one difficulty may
    // overlap.
    for (const Stage& s : plan.stages) lastBits = std::max(lastBits, s.choiceBits.max);
  }
  const std::vector<Slot> first = slotsOf(*planOf("Ultimate"), 3);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].optimal, 24);
}

}  // namespace
}  // namespace levels
