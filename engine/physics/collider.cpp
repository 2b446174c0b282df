// A box trigger collider: registration with the engine's physics world.
#include "engine/physics/collider.h"

#include "engine/engine.h"
#include "engine/physics/physics_world.h"

namespace engine {

void markEdited(Collider& collider) {
  if (collider.world) collider.world->edited(collider);
}

void Collider::onCreate() { engine().physics().add(*this); }

void Collider::onDestroy() { engine().physics().remove(*this); }

Collider::~Collider() {
  if (world) world->drop(*this);
}

}  // namespace engine
