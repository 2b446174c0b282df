// A lower bound on the taps that a board still needs to be won, for searches that are asked only
// whether a win lies within some number of taps: a state whose bound ends past that number is
// left out, and the search stays exact.
//
// The argument. Walls never move, and a pusher never turns. A tap shoves at most one block, one
// slide along a row or a column: the block can land only on a cell of that line with no wall
// between, and only when a pusher facing that way stands behind it with no wall between (an arm
// reaches the block across empty cells). A pusher, too, moves only by such slides, shoved by
// another pusher facing the way it slides; so the cells each pusher can ever stand on, from where
// the pushers stand now, bound where shoves can come from.
// So a block needs at least as many shoves to reach a target as the fewest such slides from its
// cell to the target, and at the win every target holds a block of its own: the shoves number at
// least the cheapest match of the targets with distinct blocks. Each shove is an extension, and a
// pusher extends again only after a retraction, as does one whose arm is out now: with `idle`
// pushers idle, E extensions need at least E - idle retractions besides.
//
// Where the pushers stand matters: a search that takes them from state to state prunes far more
// than one that only knows where they started, since pushers shoved into a corner or against each
// other reach less and less of the board (the states a search meets hold few arrangements of
// pushers, each worked out once).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "mechanics/rules/board.h"

namespace levels {

// The cells of the pushers facing Left, Right, Up and Down (bit indexOf(c) per cell).
using PusherCells = std::array<std::uint64_t, 4>;

class WinBound {
public:
  // Far beyond any tap count: no block arrangement the board can reach covers every target.
  static constexpr int kNever = 1 << 20;

  // For boards with the walls, targets and pushers (as many facing each way) of `board`; its pieces
  // may stand anywhere.
  explicit WinBound(const rules::Board& board);

  // A number for the pushers standing on `pushers`, to pass to taps(); arrangements whose pushers
  // reach the same cells get the same one.
  int arrangement(const PusherCells& pushers);
  // The pushers of the board given to the constructor.
  int startArrangement() const { return 0; }

  // The bound for the blocks `blocks` (cell masks) with `idle` pushers whose arm is in, the pushers
  // standing as `arrangement` says.
  int taps(std::uint64_t blocks, int idle, int arrangement) {
    const int shoves = shovesFor(blocks, arrangement);
    return shoves >= kNever ? kNever : shoves + (shoves > idle ? shoves - idle : 0);
  }

  // The fewest shoves of the blocks `blocks` that can cover every target (kNever: none can).
  int shovesFor(std::uint64_t blocks, int arrangement) {
    const std::uint64_t key = blocks ^ static_cast<std::uint64_t>(arrangement) << rules::kCellCount;
    Memo& m = memo_[(key * 0x9E3779B97F4A7C15ull) >> (64 - kMemoBits)];
    if (m.key != key) m = Memo{key, match(blocks, slides_[static_cast<std::size_t>(arrangement)])};
    return m.shoves;
  }

private:
  static constexpr int kMemoBits = 10;
  // Arrangements numbered above the 48 block cells in a 64-bit memo key.
  static constexpr std::size_t kMostArrangements = std::size_t{1} << (64 - rules::kCellCount);
  static constexpr int kFirstPlaceBits = 6;  // slots of a table at first, as a power of two
  struct Memo {
    std::uint64_t key = ~std::uint64_t{0};  // no board has a block on every cell
    int shoves = 0;
  };
  // shoves[t][c]: the fewest slides from cell c to the t-th target (kNever: none leads there).
  using Slides = std::vector<std::array<int, rules::kCellCount>>;
  // An open-addressing table from cells by facing to a number, a power of two slots long.
  struct Place {
    PusherCells cells{};
    int number = -1;  // -1: free
  };
  struct Table {
    std::vector<Place> slots;
    std::size_t count = 0;
  };

  PusherCells reachOf(const PusherCells& pushers) const;
  int numberOfReach(const PusherCells& reach);
  Slides slidesFrom(const PusherCells& behind) const;
  int match(std::uint64_t blocks, const Slides& shoves) const;
  // The slot holding `cells`, or the free one where they would go.
  static Place& placeOf(Table& table, const PusherCells& cells);
  static void roomAfterAdding(Table& table);

  std::uint64_t walls_ = 0;
  std::array<int, 4> facing_{};  // pushers facing each way
  std::vector<int> targets_;     // target cells
  std::vector<Slides> slides_;   // by number: one per set of cells the pushers reach
  Table arrangements_;  // where the pushers stand, to the number of what they reach
  Table reaches_;       // what the pushers reach, to its number
  // The arrangement asked for last, and its number; at first one that no board holds.
  PusherCells lastPushers_{~std::uint64_t{0}, ~std::uint64_t{0}, ~std::uint64_t{0}, ~std::uint64_t{0}};
  int lastArrangement_ = 0;
  std::vector<Memo> memo_;
};

}  // namespace levels
