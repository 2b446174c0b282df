// A puzzle's reachable state space and its dead ends: states from which no sequence of taps wins
// any more. Their share measures how easily a player goes astray.
#pragma once

#include <cstddef>

#include "mechanics/rules/board.h"

namespace levels {

struct SpaceShape {
  std::size_t states = 0;    // reachable from the start, the start included
  std::size_t deadEnds = 0;  // reachable states that cannot reach a won one
  int optimal = -1;          // the fewest taps to a won state; -1 when none is reachable
  bool limitReached = false; // more than the limit: nothing measured
  double deadEndShare() const { return states == 0 ? 0.0 : static_cast<double>(deadEnds) / static_cast<double>(states); }
};

// Explores the puzzle's space, then walks back from its won states over the reversed taps.
SpaceShape measureSpace(const rules::Board& puzzle, std::size_t stateLimit);

}  // namespace levels
