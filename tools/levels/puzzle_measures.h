// How hard a puzzle is to a player, decision by decision, measured on its play graph:
// - choice bits: -log2 of the chance that a player tapping uniformly at random among the taps
//   that change the board wins within the budget (bits per tap: per optimal tap);
// - misleading steps: steps of the stored solution at which no tap of the best greedy score
//   (1000 x covered targets - the distances from the uncovered targets to their nearest blocks)
//   leads one tap closer to a win;
// - dead-end taps: along the stored solution, the taps offered that lead where no win is left;
// - undo retractions: taps that pull back the arm that the tap just before pushed out.
// And when two puzzles are the same: the same play graph, or the same board once the cells that
// nothing reaches are walls, cropped, in the least of its eight rotations and mirrors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mechanics/rules/tap.h"
#include "tools/levels/play_graph.h"

namespace levels {

// -log2 of the chance of winning within `budget` random taps; infinity when there is none.
double choiceBits(const PlayGraph& graph, int budget);

struct SolutionWalk {
  bool valid = false;     // every tap changes the board, and the last one (only) wins
  int misleadingSteps = 0;
  int deadEndTaps = 0;
  int undoRetractions = 0;
  std::string shape;      // e.g. "A+b A- B+p B- C+b B+b": pushers lettered by first use
};

// Follows the taps through the graph from its start.
SolutionWalk walkSolution(const PlayGraph& graph, const std::vector<rules::Tap>& taps);

// An optimal solution with the fewest undo retractions (the first such in the graph's order);
// empty when the start wins nothing.
std::vector<rules::Tap> tidiestSolution(const PlayGraph& graph);

// Equal for puzzles with isomorphic play graphs (colour refinement over the states, seeded with
// win, out-degree, depth and distance); different ones differ but for a hash collision.
std::uint64_t playGraphPrint(const PlayGraph& graph);
// Equal for isomorphic play graphs too, at a fraction of the print's cost, and already different
// for most graphs that are not: the counts, the seeds of the print's colours, and each state's
// seed with its successors'. Only graphs with equal sketches need their prints compared.
std::uint64_t playGraphSketch(const PlayGraph& graph);

// The board as text with every cell that nothing reaches made a wall, cropped and in the least
// of its eight rotations and mirrors (targets marked).
std::string boardPrint(const PlayGraph& graph);

// The order within a difficulty, easier first: bits per tap, raised by a tenth for each
// misleading step and by a fiftieth for each dead-end tap along the solution.
double decisionDifficulty(double bitsPerTap, int misleadingSteps, int deadEndTaps);

}  // namespace levels
