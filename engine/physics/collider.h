// A box trigger collider on an object: it follows the object's world transform and takes part in
// trigger contacts, ray casts and point queries on the object's layer.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Collider : public Component {
public:
  // Full size of the box in the object's local units (scaled by the object's world scale).
  Vec2 size{1.0f, 1.0f};
  // Centre of the box relative to the object, in local units (rotated with the object).
  Vec2 offset{0.0f, 0.0f};
  // Trigger colliders report contacts and never push each other; the engine supports only these.
  bool isTrigger = true;
  // Point queries take the collider with the highest order when several contain the point.
  int sortingOrder = 0;

  void onCreate() override;
  void onDestroy() override;
  ~Collider() override;

  // Physics-world bookkeeping (the Box2D body); owned by the PhysicsWorld.
  void* body = nullptr;
};

}  // namespace engine
