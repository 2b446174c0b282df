// Ray casts and point queries over the collider bodies, with deterministic choices.
#pragma once

#include <box2d/box2d.h>

#include <optional>

#include "engine/layers.h"
#include "engine/physics/physics_world.h"

namespace engine {

// The nearest collider on a layer of `mask` that the segment from `from` to `to` enters;
// Box2D's own ray test (no skin; a box that holds `from` is never entered).
std::optional<RaycastHit> castRay(const b2World& world, b2Vec2 from, b2Vec2 to, float length, LayerMask mask);
// The collider on a layer of `mask` that holds `point`: highest sortingOrder, then created last.
Collider* colliderAt(const b2World& world, b2Vec2 point, LayerMask mask);

}  // namespace engine
