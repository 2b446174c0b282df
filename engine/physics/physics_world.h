// 2D physics on Box2D: box trigger colliders that follow their objects, trigger contacts delivered
// as begin / continue / end, ray casts and point queries.
#pragma once

#include <memory>
#include <optional>

#include "engine/layers.h"
#include "engine/math.h"

namespace engine {

class Engine;
class Collider;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec2 point;        // where the ray enters the collider
  float distance = 0.0f;  // from the ray's origin to `point`
};

class PhysicsWorld {
public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The first collider on a layer of `mask` that the ray from `origin` along `direction` (need not
  // be normalised) meets within `length`; trigger colliders included. A collider that contains the
  // origin is not reported (the ray starts inside it and never enters it).
  std::optional<RaycastHit> raycast(Vec2 origin, Vec2 direction, float length,
                                    LayerMask mask = LayerMask::all());
  // The collider on a layer of `mask` that contains `point`; of several, the one with the highest
  // sortingOrder, then the one created last.
  Collider* overlapPoint(Vec2 point, LayerMask mask = LayerMask::all());

  // --- for the engine
  // One world step of `dt` seconds: colliders take their objects' transforms, Box2D steps, and
  // the contacts that began, continue and ended are delivered through Engine::deliverContact.
  void step(float dt);
  void add(Collider& collider);
  void remove(Collider& collider);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
