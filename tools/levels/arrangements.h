// A board's reachable arrangements of blocks, each with the fewest taps that reach it, and the
// goals (target sets) they offer: the deepest puzzle a board holds puts its targets where the
// blocks stand in the arrangement reached last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mechanics/rules/board.h"

namespace levels {

struct Arrangement {
  std::uint64_t blocks = 0;  // bit indexOf(c) for every cell holding a block
  int depth = 0;             // the fewest taps that reach it
};

struct Arrangements {
  std::vector<Arrangement> reached;  // breadth-first order, so by rising depth
  std::uint64_t start = 0;           // the blocks at load
  std::size_t states = 0;            // reachable states, the start included
  bool limitReached = false;         // more than the limit: the lists are incomplete
};

// Explores every state the board can reach (its targets play no part).
Arrangements findArrangements(const rules::Board& board, std::size_t stateLimit);

// The fewest taps after which every cell of `targets` holds a block; -1 when no reachable state
// covers them all.
int fewestTapsTo(const Arrangements& space, std::uint64_t targets);

// The largest optimum a goal on this board can have, taking as targets the cells of a reached
// arrangement that were free at load; 0 when no arrangement frees a cell.
int deepestGoal(const Arrangements& space);

// Goals whose optimum is exactly `optimum`: target sets drawn from the arrangements reached in that
// many taps or more, without cells covered at load, the deepest arrangements first; a set of
// targets and then its smaller subsets. At most `count` of them, all different.
std::vector<std::uint64_t> goalsOfOptimum(const Arrangements& space, int optimum, std::size_t count);

}  // namespace levels
