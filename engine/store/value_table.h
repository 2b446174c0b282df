// The in-memory table behind the key-value stores: 32-bit integers and texts under text keys.
//
// A compact hash table: a small index of 32-bit cells (linear probing, at most 3/4 full), each
// holding an 8-bit hash tag and the number of an entry; the entries, and the key bytes, lie in the
// order the keys were added (a loaded file adds them in key order, so one difficulty's keys sit
// together). A lookup takes a std::string_view, allocates nothing, and mostly touches memory that
// stays in cache: a screen may read thousands of keys at once, and the settings keys are written
// every frame. Keys are never removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class ValueTable {
public:
  ValueTable() : cells_(kInitialCells, 0) {}

  // A number that takes a new value, never seen before in this process in any table, each time a
  // value here changes; a copy shares it until either changes. A result worked out from the
  // table's values stays exact for as long as the table's version is the one it was made at.
  std::uint64_t version() const { return version_; }

  // The integer under `key`; `fallback` when the key is absent or holds a text.
  std::int32_t getInt(std::string_view key, std::int32_t fallback) const {
    const Entry* entry = find(key);
    return entry && !entry->isText ? entry->number : fallback;
  }
  // The text under `key`; `fallback` when the key is absent or holds an integer.
  std::string getString(std::string_view key, std::string_view fallback) const {
    const Entry* entry = find(key);
    return entry && entry->isText ? texts_[entry->textIndex] : std::string(fallback);
  }
  bool contains(std::string_view key) const { return find(key) != nullptr; }

  // Stores `value` under `key`. Returns false, and changes nothing, when the key already holds
  // exactly this value of this kind; that answer lets a persistent store skip its I/O.
  bool setInt(std::string_view key, std::int32_t value) {
    const auto [entry, added] = findOrAdd(key);
    if (!added && !entry->isText && entry->number == value) return false;
    entry->isText = false;
    entry->number = value;
    version_ = nextVersion();
    return true;
  }
  bool setString(std::string_view key, std::string_view value);

  std::size_t size() const { return entries_.size(); }

private:
  static constexpr std::size_t kInitialCells = 64;
  static constexpr std::uint32_t kNoText = 0xffffffffu;
  // A cell: 0 when empty, else the hash tag in the top 8 bits and entry number + 1 below.
  static constexpr int kTagShift = 24;
  static constexpr std::uint32_t kEntryMask = (1u << kTagShift) - 1;

  struct Entry {
    std::uint32_t keyAt;
    std::uint32_t keySize : 31;
    std::uint32_t isText : 1;
    std::int32_t number;
    std::uint32_t textIndex;  // once a key held a text, its place in texts_ stays its own
  };

  // Eight key bytes from `p`, as one word.
  static std::uint64_t word(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  }
  // Up to seven key bytes from `p`, as one word.
  static std::uint64_t shortWord(const char* p, std::size_t n) {
    std::uint64_t w = 0;
    for (std::size_t i = 0; i < n; ++i) w |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    return w;
  }
  // A fast 64-bit hash of the key bytes, eight at a time (the last eight overlap the ones before).
  static std::uint64_t hashKey(std::string_view key) {
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ key.size();
    const char* p = key.data();
    const std::size_t n = key.size();
    if (n < 8) {
      h = (h ^ shortWord(p, n)) * 0xbf58476d1ce4e5b9ull;
    } else {
      for (std::size_t at = 0; at + 8 < n; at += 8) {
        h = (h ^ word(p + at)) * 0xbf58476d1ce4e5b9ull;
        h ^= h >> 31;
      }
      h = (h ^ word(p + n - 8)) * 0x94d049bb133111ebull;
    }
    h ^= h >> 32;
    h *= 0xd6e8feb86659fd93ull;
    h ^= h >> 32;
    return h;
  }
  // Equality of `size` bytes, eight at a time, without a library call (keys are short).
  static bool sameBytes(const char* a, const char* b, std::size_t size) {
    if (size < 8) return shortWord(a, size) == shortWord(b, size);
    for (std::size_t at = 0; at + 8 < size; at += 8)
      if (word(a + at) != word(b + at)) return false;
    return word(a + size - 8) == word(b + size - 8);
  }
  static std::uint32_t tagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 56) << kTagShift; }

  bool holds(const Entry& entry, std::string_view key) const {
    return entry.keySize == key.size() && sameBytes(keys_.data() + entry.keyAt, key.data(), key.size());
  }
  // The cell holding `key`, or the empty cell where it would go.
  std::size_t probe(std::string_view key, std::uint64_t hash) const {
    const std::size_t mask = cells_.size() - 1;
    const std::uint32_t tag = tagOf(hash);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const std::uint32_t cell = cells_[i];
      if (cell == 0) return i;
      if ((cell & ~kEntryMask) == tag && holds(entries_[(cell & kEntryMask) - 1], key)) return i;
    }
  }
  const Entry* find(std::string_view key) const {
    const std::uint32_t cell = cells_[probe(key, hashKey(key))];
    return cell == 0 ? nullptr : &entries_[(cell & kEntryMask) - 1];
  }
  // The entry of `key`, and whether this call added it (holding integer 0).
  std::pair<Entry*, bool> findOrAdd(std::string_view key);
  void grow();
  // The next number of a process-wide count, shared by every thread.
  static std::uint64_t nextVersion();

  std::vector<std::uint32_t> cells_;  // a power of two in size
  std::vector<Entry> entries_;        // in the order added
  std::string keys_;                  // every key's bytes, back to back, in the order added
  std::vector<std::string> texts_;    // the texts, by Entry::textIndex
  std::uint64_t version_ = nextVersion();
};

}  // namespace engine
