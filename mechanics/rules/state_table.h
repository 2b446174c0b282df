// The solver's store of states: every distinct state met, in the order met (which is breadth-first
// order), with the index of the state it was reached from and the cell tapped to reach it; and an
// open-addressing hash set of the same keys, which answers "seen before?" with one memory access.
#pragma once

#include <cstdint>
#include <vector>

#include "mechanics/rules/state_key.h"

namespace rules::search {

template <int W>
class StateTable {
public:
  static constexpr std::uint32_t kNoParent = 0xFFFFFFFFu;

  explicit StateTable(bool keepPaths) : keepPaths_(keepPaths) { resize(std::size_t{1} << 12); }

  std::size_t size() const { return keys_.size(); }
  const StateKey<W>& key(std::size_t i) const { return keys_[i]; }
  std::uint32_t parent(std::size_t i) const { return parents_[i]; }
  int tapCell(std::size_t i) const { return tapCells_[i]; }

  // Starts loading the slot of a key about to be inserted.
  void prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots_[hash >> shift_]); }

  // Adds the state unless it is known; true when it was new. `hash` is key.hash().
  bool insert(const StateKey<W>& key, std::uint64_t hash, std::uint32_t parent, int tapCell) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash >> shift_;; at = (at + 1) & mask) {
      StateKey<W>& slot = slots_[at];
      if (slot == key) return false;
      if (slot == kEmpty) {
        slot = key;
        keys_.push_back(key);
        if (keepPaths_) {
          parents_.push_back(parent);
          tapCells_.push_back(static_cast<std::uint8_t>(tapCell));
        }
        if (keys_.size() * 2 > slots_.size()) resize(slots_.size() * 2);
        return true;
      }
    }
  }

private:
  // All ones: its piece codes (63) name no piece, so no state has this key.
  static constexpr StateKey<W> kEmpty = [] {
    StateKey<W> k{};
    for (std::uint64_t& w : k.words) w = ~std::uint64_t{0};
    return k;
  }();

  void resize(std::size_t slots) {
    slots_.assign(slots, kEmpty);
    shift_ = 64 - std::countr_zero(slots);
    const std::size_t mask = slots - 1;
    for (const StateKey<W>& key : keys_) {
      std::size_t at = key.hash() >> shift_;
      while (!(slots_[at] == kEmpty)) at = (at + 1) & mask;
      slots_[at] = key;
    }
  }

  bool keepPaths_;
  std::vector<StateKey<W>> keys_;  // in the order met
  std::vector<std::uint32_t> parents_;
  std::vector<std::uint8_t> tapCells_;
  std::vector<StateKey<W>> slots_;  // the hash set; kEmpty where free
  int shift_ = 0;
};

}  // namespace rules::search
