// The states of one exploration of the level tools, numbered in the order met: an open-addressing
// hash index from a state's key to its number. The slots are kept by each thread from one
// exploration to the next (a play graph's, a bounded search's), so that a run of them touches
// fresh memory only when one outgrows all before it.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "mechanics/rules/carried_state.h"
#include "mechanics/rules/state_key.h"

namespace levels {

// Finds a key's state or adds it. A slot holds the key with its number and the use it was written
// in: a slot of an earlier use is free, so that starting a use clears nothing. Not for two
// threads at once (each thread has its own slots).
class StateIndex {
public:
  using Key = rules::search::StateKey<2>;

  // Slots to start with where the last use of the kind held `keys` keys: room to spare, as long as
  // that stays small (growing hashes every key again), else twice as many.
  static std::size_t roomFor(std::size_t keys) {
    constexpr std::size_t kSpareUpTo = std::size_t{1} << 20;
    return std::max(2 * keys, std::min(8 * keys, kSpareUpTo));
  }

  // Starts with `slots` slots (rounded up to a power of two), which it doubles as it fills.
  explicit StateIndex(std::size_t slots) : store_(freeStore()) {
    store_.busy = true;
    if (++store_.use == 0) {  // the use count wrapped: old stamps could pass for this use
      std::fill(store_.slots.begin(), store_.slots.end(), Slot{});
      store_.use = 1;
    }
    resize(std::bit_ceil(std::max(slots, kFirstSlots)));
  }
  ~StateIndex() {
    store_.busy = false;
    if (store_.slots.size() * sizeof(Slot) > kKeptBytes) std::vector<Slot>().swap(store_.slots);
  }
  StateIndex(const StateIndex&) = delete;
  StateIndex& operator=(const StateIndex&) = delete;

  void prefetch(std::uint64_t hash) const { __builtin_prefetch(&store_.slots[hash >> shift_]); }

  // The state number of `key` (whose hash is `hash`), and whether it was new: then it takes the
  // next number, keys.size(). `keys` holds every key added, by number.
  std::pair<std::uint32_t, bool> find(const Key& key, std::uint64_t hash, const std::vector<Key>& keys) {
    const auto next = static_cast<std::uint32_t>(keys.size());
    if ((next + std::size_t{1}) * 2 > size_) grow(keys);
    const std::uint32_t use = store_.use;
    Slot* slots = store_.slots.data();
    for (std::size_t at = hash >> shift_;; at = (at + 1) & (size_ - 1)) {
      Slot& slot = slots[at];
      if (slot.use != use) {
        slot = Slot{key, next, use};
        return {next, true};
      }
      if (slot.key == key) return {slot.number, false};
    }
  }

private:
  struct Slot {
    Key key{};
    std::uint32_t number = 0;
    std::uint32_t use = 0;  // the use that wrote it; 0: none
  };
  struct Store {
    std::vector<Slot> slots;
    std::uint32_t use = 0;
    bool busy = false;  // an index uses it
  };
  static constexpr std::size_t kFirstSlots = std::size_t{1} << 10;
  static constexpr std::size_t kKeptBytes = std::size_t{64} << 20;

  // One of the thread's stores (two indexes of a thread may be in use at once), or one of the
  // index's own when both are taken.
  Store& freeStore() {
    thread_local std::array<Store, 2> stores;
    for (Store& store : stores)
      if (!store.busy) return store;
    own_ = std::make_unique<Store>();
    return *own_;
  }

  void resize(std::size_t size) {
    if (store_.slots.size() < size) store_.slots.resize(size);
    size_ = size;
    shift_ = 64 - std::countr_zero(size);
  }

  // Doubles the slots and hashes the keys into them again, in the order of their numbers, under a
  // new use (which frees every slot of the old one).
  [[gnu::noinline]] void grow(const std::vector<Key>& keys) { rehash(keys, size_ * 2); }

  void rehash(const std::vector<Key>& keys, std::size_t size) {
    if (++store_.use == 0) {
      std::fill(store_.slots.begin(), store_.slots.end(), Slot{});
      store_.use = 1;
    }
    resize(size);
    const std::uint32_t use = store_.use;
    for (std::uint32_t n = 0; n < keys.size(); ++n) {
      std::size_t at = keys[n].hash() >> shift_;
      while (store_.slots[at].use == use) at = (at + 1) & (size_ - 1);
      store_.slots[at] = Slot{keys[n], n, use};
    }
  }

  std::unique_ptr<Store> own_;
  Store& store_;
  std::size_t size_ = 0;
  int shift_ = 0;
};

// The thread's ring of carried states (carried_state.h) for the exploration it runs, kept from one
// exploration to the next; one exploration of a thread at a time uses it.
inline rules::search::CarriedRing& threadCarriedRing() {
  thread_local rules::search::CarriedRing ring;
  return ring;
}

}  // namespace levels
