// Placeholder until the Box2D world lands: no colliders, no contacts.
#include "engine/physics/physics_world.h"

#include "engine/engine.h"
#include "engine/physics/collider.h"

namespace engine {

struct PhysicsWorld::Impl {};

PhysicsWorld::PhysicsWorld(Engine&) : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
std::optional<RaycastHit> PhysicsWorld::raycast(Vec2, Vec2, float, LayerMask) { return std::nullopt; }
Collider* PhysicsWorld::overlapPoint(Vec2, LayerMask) { return nullptr; }
void PhysicsWorld::step(float) {}
void PhysicsWorld::add(Collider&) {}
void PhysicsWorld::remove(Collider&) {}

void Collider::onCreate() { engine().physics().add(*this); }
void Collider::onDestroy() { engine().physics().remove(*this); }
Collider::~Collider() = default;

}  // namespace engine
