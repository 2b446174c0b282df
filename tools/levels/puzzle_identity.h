// Which puzzles count as the same: equal boards and targets, or equal after mirroring left-right,
// top-bottom, or both (the rules look the same in a mirror, with the pushers' facings mirrored).
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "mechanics/rules/board.h"

namespace levels {

// The 48 cells of a level at load (walls, blocks, pushers with their facings) and its targets, in
// the least of its four mirror images; equal for two puzzles exactly when they are the same.
struct PuzzleIdentity {
  std::array<std::uint8_t, rules::kCellCount> cells{};
  std::uint64_t targets = 0;
  friend bool operator==(const PuzzleIdentity&, const PuzzleIdentity&) = default;
  friend auto operator<=>(const PuzzleIdentity&, const PuzzleIdentity&) = default;
};

// The board mirrored left-right (`acrossColumns`) and/or top-bottom (`acrossRows`); arms must be in.
rules::Board mirrored(const rules::Board& board, bool acrossColumns, bool acrossRows);

PuzzleIdentity identityOf(const rules::Board& board);

struct PuzzleIdentityHash {
  std::size_t operator()(const PuzzleIdentity& id) const;
};

}  // namespace levels
