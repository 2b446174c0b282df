// The puzzle scene's board as the grid rules see it: whether it is at rest, and its cells read
// back from the pieces' positions (walls, blocks, pushers with their arms, targets).
#pragma once

#include <cstdint>
#include <optional>

#include "engine/math.h"
#include "mechanics/rules/board.h"

namespace engine {
class Engine;
}

class DrawLine;

namespace board {

// Physics steps a board must stay at rest before it is read or tapped again: rides are released,
// targets report, and every probe and gate sees the board as it now stands (a gate copies a
// neighbour's flag, so it may lag one step).
inline constexpr std::int64_t kSettleSteps = 3;

// True when no arm is requested, extending, stopping or returning, and no piece rides or waits
// for its ride's release.
bool boardAtRest(const engine::Engine& engine);

// The cell a piece standing at `position` occupies (whole coordinates, halves to even).
rules::Cell cellOf(engine::Vec3 position);
// The cell of an extended arm's tip. A settled tip stands in the front half of its cell (or a
// little past it after meeting another arm's tip head-on): its cell is the one its back half lies in.
rules::Cell tipCellOf(const DrawLine& arm);

// The board as it stands, for the solver; read it only while the board is at rest. Nullopt when
// the pieces do not form a board of the rules (two on one cell, an arm over a piece).
std::optional<rules::Board> readBoard(const engine::Engine& engine);

}  // namespace board
