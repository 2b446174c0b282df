// Whether every pusher and block of a puzzle matters: taking it off the board changes the optimal
// tap count or leaves the puzzle without a solution.
#pragma once

#include <cstddef>
#include <optional>

#include "mechanics/rules/board.h"

namespace levels {

struct BoundedOptimum {
  std::optional<int> taps;     // the optimal tap count when it is at most the depth asked
  bool limitReached = false;   // the walk held `stateLimit` states before it could tell
};

// The puzzle's optimum if it needs at most `depth` taps. Walks no deeper, so proving "more, or
// never" costs no more than the layers up to `depth`.
BoundedOptimum optimumWithin(const rules::Board& puzzle, int depth, std::size_t stateLimit);

struct PieceCheck {
  std::optional<rules::Cell> idle;  // the first pusher or block, in cell order, without which
                                    // the puzzle keeps its optimum
  bool limitReached = false;        // a search hit the limit first: nothing is proven
};

// Takes each pusher and block off in turn and compares the optimum with `optimal`.
PieceCheck findIdlePiece(const rules::Board& puzzle, int optimal, std::size_t stateLimit);

// The board without the piece at `cell`.
rules::Board withoutPiece(const rules::Board& board, rules::Cell cell);

}  // namespace levels
