// Whether every pusher, block and wall of a puzzle matters: taking it off the board changes the
// optimal tap count or leaves the puzzle without a solution.
#pragma once

#include <cstddef>
#include <optional>

#include "mechanics/rules/board.h"
#include "tools/levels/bounded_search.h"

namespace levels {

class PlayGraph;

struct PieceCheck {
  std::optional<rules::Cell> idle;  // the first pusher or block, in cell order, without which
                                    // the puzzle keeps its optimum
  bool limitReached = false;        // a search hit the limit first: nothing is proven
};

// Takes each pusher and block off in turn and compares the optimum with `optimal`.
PieceCheck findIdlePiece(const rules::Board& puzzle, int optimal, std::size_t stateLimit);

struct WallCheck {
  std::optional<rules::Cell> idle;  // the first wall, in cell order, that does not matter
  int idleWalls = 0;                // walls that do not matter
  int trapWalls = 0;                // walls kept although the optimum stays without them
  bool limitReached = false;        // a search hit the limit first: nothing is proven
};

// A wall matters when taking it off changes the optimum or leaves no solution. A wall that keeps
// the optimum may stay as a trap: without it a random player's choice bits (at the budget
// `optimal`) fall by kTrapWallBits or more, so it makes dead ends the puzzle relies on. A wall
// beside no cell that a piece or an arm ever occupies never matters: nothing meets it. `graph` is
// the puzzle's play graph.
inline constexpr double kTrapWallBits = 0.5;
WallCheck findIdleWall(const rules::Board& puzzle, const PlayGraph& graph, int optimal, double choiceBits,
                       std::size_t stateLimit);

// The puzzle with every wall that does not matter taken off, one at a time (trap walls stay);
// nullopt when a search hits the limit.
std::optional<rules::Board> withoutIdleWalls(rules::Board puzzle, int optimal, std::size_t stateLimit);

// Walls beside no cell of `reached`: nothing ever meets them.
int untouchedWalls(const rules::Board& puzzle, std::uint64_t reached);

// The board without the piece at `cell`.
rules::Board withoutPiece(const rules::Board& board, rules::Cell cell);

}  // namespace levels
