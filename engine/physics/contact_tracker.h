// Trigger contacts: the touching pairs of each world step compared with those of the step before,
// delivered as begin / continue / end in creation order of the colliders.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/engine.h"

namespace engine {

struct ColliderBody;

class ContactTracker {
public:
  explicit ContactTracker(Engine& engine) : engine_(engine) {}

  // After a world step: takes the pairs that touch now from Box2D, then delivers every begin, every
  // continue and every end. The world must not be stepped again before this returns.
  // `stepped` false: the world was not stepped, as no body changed; every open pair continues.
  void update(b2World& world, bool stepped = true);
  // A collider is going: its open pairs end now, delivered to the other objects when `deliver`.
  void removed(const ColliderBody& record, bool deliver);

private:
  struct Pair {
    const ColliderBody* first;   // the older collider
    const ColliderBody* second;  // the newer one
    std::uint64_t firstSerial;
    std::uint64_t secondSerial;
    friend bool operator<(const Pair& a, const Pair& b) {
      return a.firstSerial != b.firstSerial ? a.firstSerial < b.firstSerial : a.secondSerial < b.secondSerial;
    }
    friend bool operator==(const Pair& a, const Pair& b) {
      return a.firstSerial == b.firstSerial && a.secondSerial == b.secondSerial;
    }
  };

  void collect(b2World& world);
  void deliverAll(Engine::ContactPhase phase, const std::vector<Pair>& pairs);
  // Whether a continue delivered to the record's object may run a handler (kept per record).
  bool takesStays(const ColliderBody& record) const;

  Engine& engine_;
  // Kept between steps so that a step allocates nothing once they have grown.
  std::vector<Pair> open_;     // touching at the last step, sorted
  std::vector<Pair> current_;  // touching now, sorted
  std::vector<Pair> begins_;
  std::vector<Pair> stays_;
  std::vector<Pair> ends_;
  std::vector<Pair> closing_;  // the open pairs of a collider being removed
};

}  // namespace engine
