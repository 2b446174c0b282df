// The Box2D world and one body per collider, kept in step with the colliders' objects.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.h"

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
  // As last synced: the collider's own fields, and the box in world units.
  Vec2 size;
  Vec2 offset;
  float halfWidth = 0.0f;
  float halfHeight = 0.0f;
  b2Vec2 centre{0.0f, 0.0f};
  float angle = 0.0f;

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
  // Brings every body in step with its collider and object. Never call it while Box2D is locked.
  void sync();
  // Steps the world: Box2D finds the pairs that the syncs made new and updates the contacts of the
  // bodies changed since the last step; then those bodies rest again.
  void step();

  b2World& world() { return world_; }
  // Records in creation order.
  const std::vector<std::unique_ptr<ColliderBody>>& records() const { return records_; }

private:
  void refresh(ColliderBody& record);
  void changed(ColliderBody& record);

  Engine& engine_;
  b2World world_;
  std::vector<std::unique_ptr<ColliderBody>> records_;
  std::uint64_t nextSerial_ = 1;
  std::uint64_t syncedVersion_ = 0;
  std::vector<ColliderBody*> changed_;  // awake: changed since the last step
};

}  // namespace engine
