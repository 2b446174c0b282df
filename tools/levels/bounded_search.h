// The fewest taps that win a board, asked only up to a bound: the question every relevance check
// asks of a board with one piece or wall taken off. A breadth-first search that leaves out every
// state from which the taps still needed, at least (win_bound.h), would end past the bound.
#pragma once

#include <cstddef>
#include <optional>

#include "mechanics/rules/board.h"

namespace levels {

struct BoundedOptimum {
  std::optional<int> taps;    // the optimal tap count when it is at most the depth asked
  bool limitReached = false;  // the walk held `stateLimit` states before it could tell
};

// The puzzle's optimum if it needs at most `depth` taps. Walks no deeper, so proving "more, or
// never" costs no more than the layers up to `depth`.
BoundedOptimum optimumWithin(const rules::Board& puzzle, int depth, std::size_t stateLimit);

}  // namespace levels
