// A small random source whose sequence is fixed by its seed on every platform and library, so that
// a generator seed names the same level set everywhere (the standard distributions do not promise
// that).
#pragma once

#include <cstdint>
#include <initializer_list>

namespace levels {

// splitmix64: one 64-bit state, a full period, good enough for choosing cells and facings.
class SeededRandom {
public:
  explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A whole number in [0, n); n must be positive. The slight bias of the modulo is of no matter here.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  // A whole number in [lo, hi].
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }

private:
  std::uint64_t state_;
};

// One seed from several numbers (the run's seed, a difficulty, a slot, an attempt), each mixed in
// turn, so that neighbouring inputs give unrelated sequences.
inline std::uint64_t mixSeed(std::initializer_list<std::uint64_t> parts) {
  std::uint64_t h = 0x6A09E667F3BCC909ull;
  for (const std::uint64_t p : parts) h = SeededRandom(h ^ p).next();
  return h;
}

}  // namespace levels
