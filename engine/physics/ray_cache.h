// The answers of recent ray casts, each good for as long as no body changed under the ray's box
// (RegionStamps): on a board at rest every piece probes the same rays step after step, and while
// one arm moves the probes away from it still do; each is answered once. Four ways to a set, with
// a fixed number of entries made once, so a cast still allocates nothing.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>

#include "engine/math.h"
#include "engine/physics/physics_world.h"

namespace engine {

class RayCache {
public:
  struct Ray {
    Vec2 origin;
    Vec2 direction;
    float length = 0.0f;
    std::uint32_t mask = 0;
    friend bool operator==(const Ray&, const Ray&) = default;
  };

  // One kept answer: `stamp` is the newest stamp under the ray's box when it was cast,
  // `checkedAt` the world's newest stamp when that was last found unchanged (while it still is,
  // no body changed anywhere and the box need not be looked at).
  struct Entry {
    Ray ray;
    std::uint64_t stamp = 0;
    std::uint64_t checkedAt = 0;
    bool filled = false;
    std::optional<RaycastHit> hit;
  };

  // The answer kept for `ray`, good or not, if any.
  Entry* find(const Ray& ray) {
    for (Entry& e : sets_[setOf(ray)].ways)
      if (e.filled && e.ray == ray) return &e;
    return nullptr;
  }
  // Keeps an answer, in place of an older answer to the same ray if the ray's set holds one, else
  // of the one kept longest.
  void keep(const Ray& ray, std::uint64_t stamp, std::uint64_t checkedAt, const std::optional<RaycastHit>& hit) {
    Set& set = sets_[setOf(ray)];
    Entry* slot = find(ray);
    if (!slot) {
      slot = &set.ways[set.next];
      set.next = (set.next + 1) % kWays;
    }
    *slot = Entry{ray, stamp, checkedAt, true, hit};
  }

private:
  static constexpr std::size_t kSets = 256;
  static constexpr std::size_t kWays = 4;
  struct Set {
    std::array<Entry, kWays> ways;
    std::size_t next = 0;
  };

  static std::size_t setOf(const Ray& ray) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (const float f : {ray.origin.x, ray.origin.y, ray.direction.x, ray.direction.y, ray.length})
      h = (h ^ std::bit_cast<std::uint32_t>(f)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ ray.mask) * 0x94D049BB133111EBull;
    return static_cast<std::size_t>(h >> 56);  // 8 bits
  }

  std::array<Set, kSets> sets_{};
};

}  // namespace engine
