// A tap worked out on cell masks (bit indexOf(c) per cell): the same rule as tapOutcome() in
// rules.cpp, written for the solver, which asks it of every pusher of every state. An arm's walk
// and a shoved piece's slide each end at the first occupied cell of a ray, found with one bit
// scan in place of a walk over cells; and every case is computed and the outcome selected, as the
// cases follow each other too unpredictably for branches.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "mechanics/rules/board.h"

namespace rules::search {

inline constexpr std::uint64_t bitOf(int index) { return std::uint64_t{1} << index; }

// The index step of each facing (Left, Right, Up, Down).
inline constexpr std::array<int, 4> kDelta{-1, 1, kWidth, -kWidth};

// Indexed by cell; the entries past the board (up to 63) are empty, so that a bit scan's answer
// for an empty mask may index them.
struct RayTables {
  // The cells from the one next to `i` towards the facing up to the border, `i` excluded.
  std::array<std::array<std::uint64_t, 64>, 4> ray;
  // The cell next to `i` towards the facing, as a mask; zero at the border.
  std::array<std::array<std::uint64_t, 64>, 4> next;
  // The last cell of the ray, or `i` itself when the ray is empty.
  std::array<std::array<std::int8_t, 64>, 4> end;
};

inline constexpr RayTables kRays = [] {
  RayTables t{};
  for (int f = 0; f < 4; ++f) {
    const Cell d = step(static_cast<Facing>(f));
    for (int i = 0; i < 64; ++i) {
      t.end[f][i] = static_cast<std::int8_t>(i);
      if (i >= kCellCount) continue;
      if (onBoard(cellAt(i) + d)) t.next[f][i] = bitOf(indexOf(cellAt(i) + d));
      for (Cell c = cellAt(i) + d; onBoard(c); c = c + d) {
        t.ray[f][i] |= bitOf(indexOf(c));
        t.end[f][i] = static_cast<std::int8_t>(indexOf(c));
      }
    }
  }
  return t;
}();

// `a` when `c`, else `b`, without a branch.
inline int pick(bool c, int a, int b) { return b ^ ((a ^ b) & -static_cast<int>(c)); }

// The cell of `hits` nearest to the start of a ray towards facing `f` (Right and Up run to higher
// indices, Left and Down to lower ones); when `hits` is empty a cell of no meaning.
[[gnu::always_inline]] inline int nearest(std::uint64_t hits, int f) {
  const int low = __builtin_ctzll(hits | bitOf(63));
  const int high = 63 - __builtin_clzll(hits | 1);
  return (f == 1 || f == 2) ? low : high;
}

// Where a walk from `from` towards `f` stops: the last empty cell before the first occupied one,
// or `from` itself when the very next cell is occupied or off the board.
[[gnu::always_inline]] inline int lastFree(std::uint64_t occupied, int from, int f) {
  const std::uint64_t hits = kRays.ray[f][from] & occupied;
  return pick(hits != 0, nearest(hits, f) - kDelta[f], kRays.end[f][from]);
}

// The cells an arm of `length` covers from the pusher at `p` facing `f`.
inline std::uint64_t armCells(int p, int f, int length) {
  return kRays.ray[f][p] & ~kRays.ray[f][p + length * kDelta[f]];
}

struct MaskTap {
  bool blocked;   // the way is shut: the tap changes nothing
  int armLength;  // the arm's length after the tap
  // The piece that slid and where it landed; both `p` when nothing slid.
  int shovedFrom;
  int shovedTo;
};

// The tap on the idle pusher at `p` facing `F`. `occupied` holds every cell that is not empty
// (walls, pieces and arm cells); `loose` the pieces an arm can carry (blocks and idle pushers).
// (A tap on a pusher whose arm is out only brings the arm back in.)
template <int F>
[[gnu::always_inline]] inline MaskTap tapIdle(std::uint64_t occupied, std::uint64_t loose, int p) {
  constexpr int d = kDelta[F];
  const std::uint64_t hits = kRays.ray[F][p] & occupied;
  const int met = nearest(hits, F);
  // The arm crosses the empty cells up to what it meets. A loose piece met with an empty cell
  // beyond it rides on the tip to the last empty cell of its slide, the tip just behind it.
  const int stop = pick(hits != 0, met - d, kRays.end[F][p]);
  const bool rides = ((hits & loose & bitOf(met)) != 0) & ((kRays.next[F][met] & ~occupied) != 0);
  const int landing = lastFree(occupied, met, F);
  const int tip = pick(rides, landing - d, stop);
  const int span = d > 0 ? tip - p : p - tip;
  return MaskTap{tip == p, F < 2 ? span : span / kWidth, pick(rides, met, p), pick(rides, landing, p)};
}

}  // namespace rules::search
