// The platform's persistent key-value store: 32-bit integers and texts under text keys, with
// defaults for absent keys, a has-key test, a save, and batches of writes kept together.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
public:
  virtual ~KeyValueStore() = default;

  // The integer under `key`; `fallback` when the key is absent or holds a text.
  virtual std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const = 0;
  virtual void setInt(std::string_view key, std::int32_t value) = 0;
  // The text under `key`; `fallback` when the key is absent or holds an integer.
  virtual std::string getString(std::string_view key, std::string_view fallback = {}) const = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual bool hasKey(std::string_view key) const = 0;
  // Makes every earlier write durable as far as the store can.
  virtual void save() = 0;

  // Writes between beginBatch() and its endBatch() reach the file together or not at all; reads
  // see them at once, as always. Batches nest: the outermost endBatch() commits. Use StoreBatch.
  virtual void beginBatch() {}
  virtual void endBatch() {}
  // Tries again to commit writes that an earlier commit could not (a lock held by another program,
  // a full disk); they are kept in memory meanwhile. The engine calls it once a frame; it costs
  // nothing when nothing waits.
  virtual void retryPending() {}
  // One line for the player while progress is not being saved (memory only, read only, or writes
  // that keep failing); empty while all is well.
  virtual std::string problem() const { return {}; }
  // A number that changes with every write that changes a value, and is never shared by two
  // stores holding different values: an answer worked out from the values and kept beside the
  // version it was made at is exact while the version stays. 0 when the store does not count its
  // writes, so that nothing may be kept.
  virtual std::uint64_t version() const { return 0; }
};

// A batch held for a scope: every write made while it lives is committed in one transaction when it
// ends (or kept in memory and retried, all together, when that commit fails).
class StoreBatch {
public:
  explicit StoreBatch(KeyValueStore& store) : store_(store) { store_.beginBatch(); }
  ~StoreBatch() { store_.endBatch(); }
  StoreBatch(const StoreBatch&) = delete;
  StoreBatch& operator=(const StoreBatch&) = delete;

private:
  KeyValueStore& store_;
};

}  // namespace engine
