// A box trigger collider on an object: it follows the object's world transform and takes part in
// trigger contacts, ray casts and point queries on the object's layer.
//
// The box is the object's world transform applied to `size` and `offset`: its centre is the object
// at `offset` (scaled and rotated with it), its sides are `size` times the object's world scale
// (absolute values; a side under 0.0002 counts as 0.0002), and it turns with the object's world
// rotation. Changes of the fields and of the transform take effect at the next query or world step:
// each assignment to `size` or `offset`, and each change of the object's (or a parent's) transform,
// shown state, layer or parent, marks the collider, and a query or step refits only the marked.
// While the object is hidden or being destroyed the collider takes no part in anything.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class PhysicsWorld;
class Collider;

// Marks the collider for a refit at the next query or step (defined in collider.cpp).
void markEdited(Collider& collider);

// A field of a collider that the physics world reads: read as its value, written only by
// assignment, which marks the collider for a refit when the value changes.
template <class T>
class ColliderField {
public:
  ColliderField(Collider& owner, T value) : value_(value), owner_(&owner) {}
  ColliderField(const ColliderField&) = delete;
  ColliderField& operator=(const ColliderField& other) { return *this = other.value(); }
  ColliderField& operator=(T value) {
    if (value == value_) return *this;
    value_ = value;
    markEdited(*owner_);
    return *this;
  }

  T value() const { return value_; }
  operator T() const { return value_; }

protected:
  T value_;

private:
  Collider* owner_;
};

// A Vec2 field, which also shows its x and y.
class ColliderVec2 : public ColliderField<Vec2> {
public:
  using ColliderField<Vec2>::ColliderField;
  using ColliderField<Vec2>::operator=;
  const float& x = value_.x;
  const float& y = value_.y;
};

class Collider : public Component {
public:
  // Full size of the box in the object's local units (scaled by the object's world scale).
  ColliderVec2 size{*this, {1.0f, 1.0f}};
  // Centre of the box relative to the object, in local units (rotated with the object).
  ColliderVec2 offset{*this, {0.0f, 0.0f}};
  // Trigger colliders report contacts and never push each other. The engine supports only these:
  // a collider with this cleared behaves as a trigger all the same.
  bool isTrigger = true;
  // Point queries take the collider with the highest order when several contain the point.
  ColliderField<int> sortingOrder{*this, 0};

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
