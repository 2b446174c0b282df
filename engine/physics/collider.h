// A box trigger collider on an object: it follows the object's world transform and takes part in
// trigger contacts, ray casts and point queries on the object's layer.
//
// The box is the object's world transform applied to `size` and `offset`: its centre is the object
// at `offset` (scaled and rotated with it), its sides are `size` times the object's world scale
// (absolute values; a side under 0.0002 counts as 0.0002), and it turns with the object's world
// rotation. Changes of the fields and of the transform take effect at the next query or world step.
// While the object is hidden or being destroyed the collider takes no part in anything.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class PhysicsWorld;

class Collider : public Component {
public:
  // Full size of the box in the object's local units (scaled by the object's world scale).
  Vec2 size{1.0f, 1.0f};
  // Centre of the box relative to the object, in local units (rotated with the object).
  Vec2 offset{0.0f, 0.0f};
  // Trigger colliders report contacts and never push each other. The engine supports only these:
  // a collider with this cleared behaves as a trigger all the same.
  bool isTrigger = true;
  // Point queries take the collider with the highest order when several contain the point.
  int sortingOrder = 0;

  // Creation registers the collider with the engine's PhysicsWorld; destruction removes it.
  void onCreate() override;
  void onDestroy() override;
  ~Collider() override;

  // Physics-world bookkeeping, owned by the PhysicsWorld: its record of this collider (the Box2D
  // body and the state last synced) and the world itself; both null while not registered.
  void* body = nullptr;
  PhysicsWorld* world = nullptr;
};

}  // namespace engine
