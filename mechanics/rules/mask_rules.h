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

// The rays again for the tap, moved up by kTapOffset[f] cells (6 for Left and Down, which run to
// lower indices), with a stop beyond each ray's end: the cell next to it on from the border, which
// the move keeps at index 0 or above. A bit scan of a ray's hits with the stop is then never empty,
// and gives the cell before the border when nothing is hit.
inline constexpr std::array<int, 4> kTapOffset{6, 0, 0, 6};

struct TapTables {
  std::array<std::array<std::uint64_t, 64>, 4> ray;   // as RayTables::ray, moved
  std::array<std::array<std::uint64_t, 64>, 4> stop;  // the stop beyond the ray's end, moved
  std::array<std::array<std::uint64_t, 64>, 4> next;  // as RayTables::next, moved
};

inline constexpr TapTables kTapRays = [] {
  TapTables t{};
  for (int f = 0; f < 4; ++f) {
    const int o = kTapOffset[f];
    t.stop[f].fill(bitOf(0));  // cells past the board (a stop met) get a stop of no meaning
    for (int i = 0; i < kCellCount; ++i) {
      t.ray[f][i + o] = kRays.ray[f][i] << o;
      t.next[f][i + o] = kRays.next[f][i] << o;
      t.stop[f][i + o] = bitOf(kRays.end[f][i] + kDelta[f] + o);
    }
  }
  return t;
}();

// The tap on the idle pusher at `p` facing `F`. `occupied` holds every cell that is not empty
// (walls, pieces and arm cells); `loose` the pieces an arm can carry (blocks and idle pushers).
// (A tap on a pusher whose arm is out only brings the arm back in.) Every case is computed and
// the outcome selected, as the cases follow each other too unpredictably for branches.
template <int F>
[[gnu::always_inline]] inline MaskTap tapIdle(std::uint64_t occupied, std::uint64_t loose, int p) {
  constexpr int d = kDelta[F];
  constexpr int o = kTapOffset[F];
  const std::uint64_t occ = occupied << o;
  const auto nearest = [](std::uint64_t hits) {  // never empty: each carries its stop
    return d > 0 ? __builtin_ctzll(hits) : 63 - __builtin_clzll(hits);
  };
  const int at = p + o;
  const std::uint64_t hits = kTapRays.ray[F][at] & occ;
  // What the arm meets first (the stop when nothing); it stops in front of it, unless it is a
  // loose piece with an empty cell beyond: that rides on the tip to the last empty cell of its
  // slide, the tip just behind it.
  const int met = nearest(hits | kTapRays.stop[F][at]);
  const bool rides = ((hits & (loose << o) & bitOf(met)) != 0) & ((kTapRays.next[F][met] & ~occ) != 0);
  const int landing = nearest((kTapRays.ray[F][met] & occ) | kTapRays.stop[F][met]) - d;
  const int tip = met - d + ((landing - met) & -static_cast<int>(rides));  // no branch: rides is a coin toss
  const auto span = static_cast<unsigned>(d > 0 ? tip - at : at - tip);
  // span / 6 for spans up to 47, as a multiply
  const int armLength = static_cast<int>(F < 2 ? span : (span * 43) >> 8);
  const int slide = -static_cast<int>(rides);
  return MaskTap{tip == at, armLength, p + ((met - at) & slide), p + ((landing - at) & slide)};
}

}  // namespace rules::search
