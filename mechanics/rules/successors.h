// The taps of a state worked out on its key: for every pusher the key after the tap and what the
// tap did, for the solver and for the tools that build a state's graph. Both make a successor per
// pusher and take them in the pushers' cell order (their ranks), so that their searches number the
// states alike.
#pragma once

#include <cstdint>

#include "mechanics/rules/mask_rules.h"
#include "mechanics/rules/state_key.h"

namespace rules::search {

// One tap of a decoded state.
struct Successor {
  PusherSlot pusher;  // the pusher tapped; `rank` is its place in cell order
  bool blocked;       // the way is shut: the tap changes nothing and `key` is the state's own
  bool extends;       // the arm went out (false: it came back in)
  // The piece that slid and where it landed; both the pusher's cell when nothing slid.
  int shovedFrom;
  int shovedTo;
};

// The key after each tap is made by the `key()` each emit receives, so that a search that drops a
// tap first (past its bound, say) spends nothing on it.
template <int W, int F, class Emit>
[[gnu::always_inline]] inline void forEachIdleTap(const StateKey<W>& key, const Decoded& s, Emit& emit) {
  for (int j = 0; j < s.counts[F]; ++j) {
    const PusherSlot p = s.lists[F][j];
    const MaskTap tap = tapIdle<F>(s.occupied, s.loose, p.cell);
    emit(Successor{p, tap.blocked, true, tap.shovedFrom, tap.shovedTo}, [&]() __attribute__((always_inline)) {
      return KeyCodec<W>::template successor<(F < 2), true>(key, s.pieces, p, tap.armLength, tap.shovedFrom,
                                                            tap.shovedTo);
    });
  }
}

// Calls emit(const Successor&, key) once per pusher of the state `s` decoded from `key`: the idle
// pushers by facing, then those with their arm out (ranks say the cell order); key() gives the
// StateKey<W> after the tap.
template <int W, class Emit>
[[gnu::always_inline]] inline void forEachLazyTap(const StateKey<W>& key, const Decoded& s, Emit&& emit) {
  forEachIdleTap<W, 0>(key, s, emit);
  forEachIdleTap<W, 1>(key, s, emit);
  forEachIdleTap<W, 2>(key, s, emit);
  forEachIdleTap<W, 3>(key, s, emit);
  for (int j = 0; j < s.counts[Decoded::kArmOut]; ++j) {
    const PusherSlot p = s.lists[Decoded::kArmOut][j];
    emit(Successor{p, false, false, p.cell, p.cell}, [&]() __attribute__((always_inline)) {
      return KeyCodec<W>::template successor<true>(key, s.pieces, p, 0, p.cell, p.cell);
    });
  }
}

// Calls emit(const Successor&, const StateKey<W>& next) once per pusher, as forEachLazyTap.
template <int W, class Emit>
[[gnu::always_inline]] inline void forEachTap(const StateKey<W>& key, const Decoded& s, Emit&& emit) {
  forEachLazyTap<W>(key, s, [&](const Successor& t, const auto& next) __attribute__((always_inline)) {
    emit(t, next());
  });
}

// The blocks after a tap, from the blocks before it.
[[gnu::always_inline]] inline std::uint64_t blocksAfter(std::uint64_t blocks, const Successor& t) {
  const std::uint64_t slid = bitOf(t.shovedFrom) ^ bitOf(t.shovedTo);
  return blocks ^ (slid & (std::uint64_t{0} - ((blocks >> t.shovedFrom) & 1)));
}

}  // namespace rules::search
