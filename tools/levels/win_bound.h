// A lower bound on the taps that a board still needs to be won, for searches that are asked only
// whether a win lies within some number of taps: a state whose bound ends past that number is
// left out, and the search stays exact.
//
// The argument. Walls never move, and a pusher never turns. A tap shoves at most one block, one
// slide along a row or a column: the block can land only on a cell of that line with no wall
// between, and only when a pusher facing that way stands behind it with no wall between (an arm
// reaches the block across empty cells). A pusher, too, moves only by such slides, shoved by
// another pusher facing the way it slides; so the cells each pusher can ever stand on bound where
// shoves can come from.
// So a block needs at least as many shoves to reach a target as the fewest such slides from its
// cell to the target, and at the win every target holds a block of its own: the shoves number at
// least the cheapest match of the targets with distinct blocks. Each shove is an extension, and a
// pusher extends again only after a retraction, as does one whose arm is out now: with `idle`
// pushers idle, E extensions need at least E - idle retractions besides.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "mechanics/rules/board.h"

namespace levels {

class WinBound {
public:
  // Far beyond any tap count: no block arrangement the board can reach covers every target.
  static constexpr int kNever = 1 << 20;

  // For boards with the walls, targets and pusher facings of `board` (its pieces may stand
  // anywhere).
  explicit WinBound(const rules::Board& board);

  // The bound for the blocks `blocks` (cell masks) with `idle` pushers whose arm is in.
  int taps(std::uint64_t blocks, int idle) {
    const int shoves = shovesFor(blocks);
    return shoves >= kNever ? kNever : shoves + (shoves > idle ? shoves - idle : 0);
  }

  // The fewest shoves of the blocks `blocks` that can cover every target (kNever: none can).
  int shovesFor(std::uint64_t blocks) {
    Memo& m = memo_[(blocks * 0x9E3779B97F4A7C15ull) >> (64 - kMemoBits)];
    if (m.blocks != blocks) m = Memo{blocks, match(blocks)};
    return m.shoves;
  }

private:
  static constexpr int kMemoBits = 9;
  struct Memo {
    std::uint64_t blocks = ~std::uint64_t{0};  // no board has a block on every cell
    int shoves = 0;
  };

  int match(std::uint64_t blocks) const;

  std::vector<int> targets_;  // target cells
  // shoves_[t][c]: the fewest slides from cell c to the t-th target (kNever: none leads there).
  std::vector<std::array<int, rules::kCellCount>> shoves_;
  std::vector<Memo> memo_;
};

}  // namespace levels
