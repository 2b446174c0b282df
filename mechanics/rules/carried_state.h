// A state of a two-word search in the decoded form its taps are worked out on, made from its
// parent's by the tap that led to it instead of unpacked from its key. The search keeps one for
// each state waiting to be expanded.
//
// Its pushers stand in groups by facing, the same for every state of a search (a pusher never
// turns), each group's idle pushers first; their slots hold the same cell, code, field and rank as
// Decoded's. Blocks have no slots: the masks say where they are.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "mechanics/rules/mask_rules.h"
#include "mechanics/rules/state_key.h"
#include "mechanics/rules/successors.h"

namespace rules::search {

inline constexpr int kNarrowPieces = keyCapacity(2);

struct CarriedState {
  std::uint64_t occupied;  // as in Decoded
  std::uint64_t loose;
  std::uint64_t blocks;
  std::array<std::uint8_t, 4> idle;  // idle pushers of each facing, at the front of its group
  std::array<PusherSlot, kNarrowPieces> pushers;
};

// Where each facing's group starts among the pushers; group f ends where group f + 1 starts.
using PusherGroups = std::array<int, 5>;

// The carried form of the state `s` decoded from a two-word key, and the groups of its search.
inline CarriedState carriedState(const Decoded& s, PusherGroups& groups) {
  CarriedState c{};
  c.occupied = s.occupied;
  c.loose = s.loose;
  c.blocks = s.blocks;
  int n = 0;
  for (int f = 0; f < 4; ++f) {
    groups[f] = n;
    c.idle[f] = static_cast<std::uint8_t>(s.counts[f]);
    for (int j = 0; j < s.counts[f]; ++j) c.pushers[n++] = s.lists[f][j];
    for (int j = 0; j < s.counts[Decoded::kArmOut]; ++j) {
      const PusherSlot p = s.lists[Decoded::kArmOut][j];
      if (((p.code - 1) >> 3) == f) c.pushers[n++] = p;
    }
  }
  groups[4] = n;
  return c;
}

// A tap of a carried state, as forEachLazyTap gives it, with the slot of the pusher tapped.
template <int F, class Emit>
[[gnu::always_inline]] inline void forEachCarriedIdleTap(const StateKey<2>& key, std::uint64_t pieces,
                                                         const CarriedState& c, const PusherGroups& groups,
                                                         Emit& emit) {
  const int end = groups[F] + c.idle[F];
  for (int j = groups[F]; j < end; ++j) {
    const PusherSlot p = c.pushers[j];
    const MaskTap tap = tapIdle<F>(c.occupied, c.loose, p.cell);
    emit(Successor{p, tap.blocked, true, tap.shovedFrom, tap.shovedTo}, j, tap.armLength,
         [&]() __attribute__((always_inline)) {
           return KeyCodec<2>::template successor<(F < 2), true>(key, pieces, p, tap.armLength, tap.shovedFrom,
                                                                 tap.shovedTo);
         });
  }
}

// Calls emit(const Successor&, int slot, int armLength, key) once per pusher of the carried state
// `c` of `key`, whose pieces are `pieces`; key() gives the StateKey<2> after the tap (see
// forEachLazyTap).
template <class Emit>
[[gnu::always_inline]] inline void forEachLazyCarriedTap(const StateKey<2>& key, std::uint64_t pieces,
                                                         const CarriedState& c, const PusherGroups& groups,
                                                         Emit&& emit) {
  forEachCarriedIdleTap<0>(key, pieces, c, groups, emit);
  forEachCarriedIdleTap<1>(key, pieces, c, groups, emit);
  forEachCarriedIdleTap<2>(key, pieces, c, groups, emit);
  forEachCarriedIdleTap<3>(key, pieces, c, groups, emit);
  for (int f = 0; f < 4; ++f) {
    for (int j = groups[f] + c.idle[f]; j < groups[f + 1]; ++j) {
      const PusherSlot p = c.pushers[j];
      emit(Successor{p, false, false, p.cell, p.cell}, j, 0, [&]() __attribute__((always_inline)) {
        return KeyCodec<2>::template successor<true>(key, pieces, p, 0, p.cell, p.cell);
      });
    }
  }
}

// Calls emit(const Successor&, int slot, int armLength, const StateKey<2>& next) once per pusher,
// as forEachLazyCarriedTap.
template <class Emit>
[[gnu::always_inline]] inline void forEachCarriedTap(const StateKey<2>& key, std::uint64_t pieces,
                                                     const CarriedState& c, const PusherGroups& groups,
                                                     Emit&& emit) {
  forEachLazyCarriedTap(key, pieces, c, groups,
                        [&](const Successor& t, int slot, int armLength, const auto& next)
                            __attribute__((always_inline)) { emit(t, slot, armLength, next()); });
}

// Makes `c` (whose pieces are `pieces`) the carried state after the tap on the pusher in its slot
// `j`: its arm now `armLength` cells long, the piece at `from` slid to `to` (from == to: none).
[[gnu::always_inline]] inline void carryTap(CarriedState& c, const PusherGroups& groups, std::uint64_t pieces, int j,
                                            int armLength, int from, int to) {
  const PusherSlot p = c.pushers[j];
  const int f = (p.code - 1) >> 3;
  const int last = groups[f] + c.idle[f] - 1;  // the group's last idle pusher
  if (j > last) {
    // The arm comes back in: its cells empty, and the pusher joins the group's idle ones.
    const int length = (p.code - 1) & 7;
    c.occupied &= ~armCells(p.cell, f, length);
    c.loose |= bitOf(p.cell);
    c.pushers[j] = c.pushers[last + 1];
    c.pushers[last + 1] = PusherSlot{p.cell, static_cast<std::uint8_t>(p.code - length), p.field, p.rank};
    ++c.idle[f];
    return;
  }
  // The arm goes out: its cells fill, and the pusher joins the group's extended ones.
  const std::uint64_t slid = bitOf(from) ^ bitOf(to);
  const bool blockSlid = ((c.blocks >> from) & 1) != 0;
  c.occupied |= armCells(p.cell, f, armLength) | bitOf(to);
  c.loose = (c.loose & ~bitOf(p.cell)) ^ slid;
  c.blocks ^= slid & (std::uint64_t{0} - static_cast<std::uint64_t>(blockSlid));
  c.pushers[j] = c.pushers[last];
  c.pushers[last] = PusherSlot{p.cell, static_cast<std::uint8_t>(p.code + armLength), p.field, p.rank};
  --c.idle[f];
  if (from == to) return;
  // A pusher shoved takes its new cell. Along a column the pieces between the two cells move one
  // place in the key's order, the other way from the one that slid past them.
  const int low = from < to ? from : to;
  const int high = from < to ? to : from;
  const std::uint64_t between = (bitOf(high) - 1) & ~(bitOf(low + 1) - 1);
  const bool alongColumn = high - low >= kWidth && (pieces & between) != 0;
  if (blockSlid && !alongColumn) return;
  const int way = from < to ? -1 : 1;  // the step of the pieces between
  int passedPushers = 0;
  int slidSlot = 0;
  for (int k = 0; k < groups[4]; ++k) {
    PusherSlot& q = c.pushers[k];
    if (q.cell == from) {
      slidSlot = k;
    } else if (alongColumn && q.cell > low && q.cell < high) {
      q.field = static_cast<std::uint8_t>(q.field + 6 * way);
      if (!blockSlid) q.rank = static_cast<std::uint8_t>(q.rank + way);
      ++passedPushers;
    }
  }
  if (blockSlid) return;
  PusherSlot& q = c.pushers[slidSlot];
  q.cell = static_cast<std::uint8_t>(to);
  if (alongColumn) {
    q.field = static_cast<std::uint8_t>(q.field - 6 * way * bitCount(pieces & between));
    q.rank = static_cast<std::uint8_t>(q.rank - way * passedPushers);
  }
}

// The carried states of a search from the one being expanded to the last one met, by state
// number, in a ring whose size is a power of two; kept from one search to the next.
class CarriedRing {
public:
  CarriedState& operator[](std::size_t state) { return ring_[state & mask_]; }

  // Makes room for the states up to `last` (exclusive), keeping those in [first, end).
  void makeRoom(std::size_t first, std::size_t end, std::size_t last) {
    if (last - first <= ring_.size()) return;
    std::size_t size = std::max<std::size_t>(ring_.size(), 1024);
    while (size < last - first) size *= 2;
    std::vector<CarriedState> grown(size);
    for (std::size_t i = first; i < end; ++i) grown[i & (size - 1)] = ring_[i & mask_];
    ring_.swap(grown);
    mask_ = size - 1;
  }

  // Lets go of a ring grown past 64 MiB.
  void trim() {
    if (ring_.size() * sizeof(CarriedState) <= kKeptBytes) return;
    std::vector<CarriedState>().swap(ring_);
    mask_ = 0;
  }

private:
  static constexpr std::size_t kKeptBytes = std::size_t{64} << 20;
  std::vector<CarriedState> ring_;
  std::size_t mask_ = 0;
};

}  // namespace rules::search
