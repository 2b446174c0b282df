// The Box2D world and one body per collider, kept in step with the colliders' objects.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/physics/region_stamps.h"

namespace engine {

class Engine;
class Collider;
class GameObject;

// The world's record of one collider: its body and the state last given to it.
struct ColliderBody {
  Collider* collider = nullptr;
  GameObject* object = nullptr;
  b2Body* body = nullptr;
  b2Fixture* fixture = nullptr;
  std::uint64_t serial = 0;  // creation order, from 1
  // As last synced: the box in world units.
  float halfWidth = 0.0f;
  float halfHeight = 0.0f;
  b2Vec2 centre{0.0f, 0.0f};
  float angle = 0.0f;
  bool marked = false;  // waits in the list of bodies to refit at the next sync

  // The record behind a Box2D fixture of this world.
  static ColliderBody& of(b2Fixture& fixture) {
    return *reinterpret_cast<ColliderBody*>(fixture.GetBody()->GetUserData().pointer);
  }
};

class ColliderBodies {
public:
  explicit ColliderBodies(Engine& engine);
  ~ColliderBodies();
  ColliderBodies(const ColliderBodies&) = delete;
  ColliderBodies& operator=(const ColliderBodies&) = delete;

  // Creates the body of a collider at its object's current transform. The record lives until
  // remove; the collider points to it.
  ColliderBody& add(Collider& collider);
  // Destroys the body and the record.
  void remove(ColliderBody& record);
  // Puts the body on the list that the next sync refits (no-op when it is on it already).
  void mark(ColliderBody& record);
  // Brings the marked bodies in step with their colliders and objects; the others are in step
  // already. Never call it while Box2D is locked.
  void sync();
  // Steps the world: Box2D finds the pairs that the syncs made new and updates the contacts of the
  // bodies changed since the last step; then those bodies rest again. Returns false, and leaves
  // Box2D alone, when no body was changed, enabled, disabled or removed since the last step: every
  // contact then stands as it stood.
  bool step();

  b2World& world() { return world_; }
  // Refits made so far by sync.
  std::uint64_t refits() const { return refits_; }
  // Where bodies changed: every body added, removed or refitted stamps the cells under its box
  // as it was and as it is, so that a query over cells whose stamps did not change gets the same
  // answer as before.
  const RegionStamps& regions() const { return regions_; }
  // Records in creation order.
  const std::vector<std::unique_ptr<ColliderBody>>& records() const { return records_; }

private:
  void refresh(ColliderBody& record);
  void changed(ColliderBody& record);
  // Stamps the cells under the body's box as last synced, when the body takes part in queries.
  void touchIfEnabled(const ColliderBody& record);

  [[maybe_unused]] Engine& engine_;
  b2World world_;
  std::vector<std::unique_ptr<ColliderBody>> records_;
  std::uint64_t nextSerial_ = 1;
  std::vector<ColliderBody*> marked_;   // to refit at the next sync
  std::uint64_t refits_ = 0;
  RegionStamps regions_;
  std::vector<ColliderBody*> changed_;  // awake: changed since the last step
  bool contactsMayDiffer_ = false;      // a body changed, or left the contacts, since the last step
};

}  // namespace engine
