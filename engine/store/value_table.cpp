// The in-memory table behind the key-value stores.
#include "engine/store/value_table.h"

#include <atomic>
#include <limits>
#include <stdexcept>

namespace engine {

// Relaxed order is enough: callers need distinct numbers, not ordering between threads. The first
// number handed out is 1.
std::uint64_t ValueTable::nextVersion() {
  static std::atomic<std::uint64_t> count{0};
  return count.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool ValueTable::setString(std::string_view key, std::string_view value) {
  const auto [entry, added] = findOrAdd(key);
  if (!added && entry->isText && texts_[entry->textIndex] == value) return false;
  // A key that turns from text to integer and back reuses its old slot, so texts_ gains at most
  // one string per key.
  if (entry->textIndex == kNoText) {
    entry->textIndex = static_cast<std::uint32_t>(texts_.size());
    texts_.emplace_back(value);
  } else {
    texts_[entry->textIndex].assign(value);
  }
  entry->isText = true;
  version_ = nextVersion();
  return true;
}

std::pair<ValueTable::Entry*, bool> ValueTable::findOrAdd(std::string_view key) {
  const std::uint64_t hash = hashKey(key);
  std::size_t i = probe(key, hash);
  if (cells_[i] != 0) return {&entries_[(cells_[i] & kEntryMask) - 1], false};
  // Checked before any change, so a throw leaves the table as it was.
  if (entries_.size() + 1 >= kEntryMask || key.size() >= (1u << 31) ||
      keys_.size() + key.size() > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("key-value store: too many keys, or keys too long");
  // With 64 cells the 48th key still fits (4 * 48 = 3 * 64) and the 49th doubles them. Empty cells
  // must remain, since they end a probe for an absent key.
  if (4 * (entries_.size() + 1) > 3 * cells_.size()) {
    grow();
    i = probe(key, hash);
  }
  entries_.push_back(Entry{static_cast<std::uint32_t>(keys_.size()), static_cast<std::uint32_t>(key.size()), false, 0,
                           kNoText});
  keys_.append(key);
  cells_[i] = tagOf(hash) | static_cast<std::uint32_t>(entries_.size());
  return {&entries_.back(), true};
}

void ValueTable::grow() {
  std::vector<std::uint32_t> cells(cells_.size() * 2, 0);
  const std::size_t mask = cells.size() - 1;
  for (std::uint32_t cell : cells_) {
    if (cell == 0) continue;
    const Entry& entry = entries_[(cell & kEntryMask) - 1];
    // A cell keeps just 8 bits of the hash, so the rest is worked out again from the key bytes.
    std::size_t i = hashKey(std::string_view(keys_.data() + entry.keyAt, entry.keySize)) & mask;
    while (cells[i] != 0) i = (i + 1) & mask;
    cells[i] = cell;
  }
  cells_.swap(cells);
}

}  // namespace engine
