// What the generator makes for each difficulty: stages of puzzles, each with its number of
// puzzles, its range of optimal tap counts, the boards it starts from, the ideas its solutions
// must and may use, and how large a state space its boards may have.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "tools/levels/puzzle_search.h"
#include "tools/levels/solution_ideas.h"

namespace levels {

// Values v with min <= v < max.
struct Band {
  double min = 0;
  double max = 1e9;
  bool holds(double v) const { return v >= min && v < max; }
};

struct Stage {
  std::string_view lesson;  // what the stage is about, for the report
  int count = 0;            // puzzles in the stage
  int fewestTaps = 1;       // the optimal tap counts of the stage's puzzles run evenly over
  int mostTaps = 1;         //   [fewestTaps, mostTaps], rising with the puzzle's place
  BoardShape shape;
  Ideas required = 0;
  Ideas allowed = 0xFF;
  std::size_t stateLimit = 10'000;
  bool everyPieceMatters = true;  // refuse puzzles with a pusher or block that does not matter
  bool keepDecoys = false;        // leave pushers and blocks that do not matter on the board
  // What a puzzle's decisions must measure to be taken (see puzzle_measures.h). The choice-bit
  // bands of the difficulties do not overlap and rise along the table, so no difficulty's
  // hardest puzzles are harder to guess than the next one's easiest.
  Band choiceBits;
  Band bitsPerTap;
  int fewestMisleading = 0;       // misleading steps along the stored solution
  double mostUndoShare = 0.15;    // undo retractions per optimal tap
  // Given a level folder to start from (generate --from), each slot's first climb starts from the
  // board of the puzzle with its number there: deep boards are slow to climb to.
  bool warmStart = false;
};

struct DifficultyPlan {
  std::string_view name;
  std::vector<Stage> stages;  // in the order the player meets them
};

// The twelve difficulties in the table's order. Their tap ranges do not overlap and rise along
// the order, so medians rise strictly and no puzzle of one difficulty can equal one of another.
const std::vector<DifficultyPlan>& levelPlan();

// The plan of one difficulty; nullptr for an unknown name.
const DifficultyPlan* planOf(std::string_view name);

// One puzzle to make: its stage and its optimal tap count.
struct Slot {
  int stage = 0;
  int optimal = 1;
};

// The slots of a difficulty, stage by stage; the first `count` of them when count > 0.
std::vector<Slot> slotsOf(const DifficultyPlan& plan, int count = 0);

// The search for one puzzle of the stage with the given optimal tap count.
SearchSpec searchSpecOf(const Stage& stage, int optimal);

}  // namespace levels
