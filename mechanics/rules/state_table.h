// The solver's store of states: every distinct state met, in the order met (which is breadth-first
// order), with the index of the state it was reached from and the cell tapped to reach it; and an
// open-addressing hash set of the same keys, which answers "seen before?" with one memory access.
// A table is emptied and reused by the next search, keeping its memory.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "mechanics/rules/state_key.h"

namespace rules::search {

template <int W>
class StateTable {
public:
  static constexpr std::uint32_t kNoParent = 0xFFFFFFFFu;

  StateTable() { sized(kFirstSlots); }

  // Empties the table for a new search, which records parents and taps when `keepPaths`. A hash
  // set much larger than what the last search used is emptied slot by slot, from its keys.
  void reset(bool keepPaths) {
    keepPaths_ = keepPaths;
    if (keys_.size() * 8 < slots_.size()) {
      // Slots already freed may lie on a later key's probe run, so each is looked for by value.
      for (const StateKey<W>& key : keys_) {
        std::size_t at = key.hash() >> shift_;
        while (!(slots_[at] == key)) at = (at + 1) & mask_;
        slots_[at] = kEmpty;
      }
    } else {
      std::fill(slots_.begin(), slots_.end(), kEmpty);
    }
    keys_.clear();
    parents_.clear();
    tapCells_.clear();
  }

  // Lets go of the memory of a table grown past 64 MiB of hash set; keeps a smaller one.
  void trim() {
    if (slots_.size() * sizeof(StateKey<W>) <= kKeptBytes) return;
    std::vector<StateKey<W>>().swap(keys_);
    std::vector<std::uint32_t>().swap(parents_);
    std::vector<CellByte>().swap(tapCells_);
    std::vector<StateKey<W>>().swap(slots_);
    sized(kFirstSlots);
  }

  std::size_t size() const { return keys_.size(); }
  const StateKey<W>& key(std::size_t i) const { return keys_[i]; }
  std::uint32_t parent(std::size_t i) const { return parents_[i]; }
  int tapCell(std::size_t i) const { return static_cast<int>(tapCells_[i]); }

  // Starts loading the slot of a key about to be inserted.
  void prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots_[hash >> shift_]); }

  // Adds the state unless it is known; true when it was new. `hash` is key.hash().
  [[gnu::always_inline]] bool insert(const StateKey<W>& key, std::uint64_t hash, std::uint32_t parent, int tapCell) {
    StateKey<W>& slot = slots_[find(key, hash)];
    if (slot == key) return false;
    // The lists first, undone if one cannot grow: every key listed is in the hash set, which
    // reset() relies on.
    keys_.push_back(key);
    if (keepPaths_) {
      try {
        parents_.push_back(parent);
        tapCells_.push_back(static_cast<CellByte>(tapCell));
      } catch (...) {
        keys_.pop_back();
        parents_.resize(keys_.size());
        throw;
      }
    }
    slot = key;
    if (keys_.size() > full_) grow();
    return true;
  }

private:
  // A cell index in a byte that is not a character type, whose stores the compiler would take
  // to change any other value in memory.
  enum class CellByte : std::uint8_t {};

  static constexpr std::size_t kFirstSlots = std::size_t{1} << 16;
  static constexpr std::size_t kKeptBytes = std::size_t{64} << 20;

  // All ones: its piece codes (63) name no piece, so no state has this key.
  static constexpr StateKey<W> kEmpty = [] {
    StateKey<W> k{};
    for (std::uint64_t& w : k.words) w = ~std::uint64_t{0};
    return k;
  }();

  // A key's first word is never all ones: its piece codes (at most 32) fill no 6 bits.
  static bool isFree(const StateKey<W>& slot) { return slot.words[0] == ~std::uint64_t{0}; }

  // The slot holding `key`, or the free slot where it belongs.
  std::size_t find(const StateKey<W>& key, std::uint64_t hash) const {
    std::size_t at = hash >> shift_;
    while (!(slots_[at] == key) && !isFree(slots_[at])) at = (at + 1) & mask_;
    return at;
  }

  // Empties the hash set into `count` slots, a power of two.
  void sized(std::size_t count) {
    slots_.assign(count, kEmpty);
    shift_ = 64 - std::countr_zero(count);
    mask_ = count - 1;
    full_ = count / 2;
  }

  [[gnu::noinline]] void grow() {
    sized(slots_.size() * 2);
    for (const StateKey<W>& key : keys_) slots_[find(key, key.hash())] = key;
  }

  bool keepPaths_ = false;
  std::vector<StateKey<W>> keys_;  // in the order met
  std::vector<std::uint32_t> parents_;
  std::vector<CellByte> tapCells_;
  std::vector<StateKey<W>> slots_;  // the hash set; kEmpty where free
  int shift_ = 0;
  std::size_t mask_ = 0;  // slots_.size() - 1
  std::size_t full_ = 0;  // the most keys the hash set holds before it grows
};

}  // namespace rules::search
