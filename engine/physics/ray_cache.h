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

  // The answer kept for `ray` with stamp `stamp` (the newest stamp under the ray's box), if any.
  const std::optional<RaycastHit>* find(const Ray& ray, std::uint64_t stamp) const {
    for (const Entry& e : sets_[setOf(ray)].ways)
      if (e.filled && e.stamp == stamp && e.ray == ray) return &e.hit;
    return nullptr;
  }
  // Keeps an answer, in place of an older answer to the same ray if the ray's set holds one, else
  // of the one kept longest.
  void keep(const Ray& ray, std::uint64_t stamp, const std::optional<RaycastHit>& hit) {
    Set& set = sets_[setOf(ray)];
    Entry* slot = nullptr;
    for (Entry& e : set.ways)
      if (e.filled && e.ray == ray) slot = &e;
    if (!slot) {
      slot = &set.ways[set.next];
      set.next = (set.next + 1) % kWays;
    }
    *slot = Entry{ray, stamp, true, hit};
  }

private:
  static constexpr std::size_t kSets = 256;
  static constexpr std::size_t kWays = 4;
  struct Entry {
    Ray ray;
    std::uint64_t stamp = 0;
    bool filled = false;
    std::optional<RaycastHit> hit;
  };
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
