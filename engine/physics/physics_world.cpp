// 2D physics on Box2D: the collider bodies, the contact tracker and the queries put together.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_bodies.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/ray_cache.h"

namespace engine {

// Passes registrations, edits, steps and queries on to the collider bodies, the contact tracker
// and the ray cache. An edit of a registered collider only marks its body; raycast, overlapPoint
// and step sync the marked bodies before they use Box2D. A step then has the tracker deliver the
// contacts, while a ray reaches Box2D only when the cache cannot answer it. A collider's `body`
// and `world` tie it to its record from add until unregister.
struct PhysicsWorld::Impl {
  explicit Impl(Engine& engine) : bodies(engine), contacts(engine) {}
  ColliderBodies bodies;
  ContactTracker contacts;
  RayCache rays;
  // Whether components of a class are colliders, by class number: an object's move asks it of
  // every component below the object, and a failed dynamic_cast compares type names.
  enum class Kind : signed char { kNotAsked, kCollider, kOther };
  std::vector<Kind> kindByClass;

  Collider* asCollider(Component& component) {
    const std::size_t cls = component.classNumber();
    if (cls >= kindByClass.size()) kindByClass.resize(cls + 1, Kind::kNotAsked);
    Kind& kind = kindByClass[cls];
    // The answer depends on the class alone, so one dynamic_cast serves all its components and the
    // static_cast below is valid.
    if (kind == Kind::kNotAsked) kind = dynamic_cast<Collider*>(&component) ? Kind::kCollider : Kind::kOther;
    return kind == Kind::kCollider ? static_cast<Collider*>(&component) : nullptr;
  }

  void unregister(PhysicsWorld& world, Collider& collider, bool deliver) {
    if (!collider.body || collider.world != &world) return;
    auto& record = *static_cast<ColliderBody*>(collider.body);
    // Cleared before the deliveries below, so a handler that edits this collider cannot mark the
    // record about to be freed.
    collider.body = nullptr;
    collider.world = nullptr;
    // The tracker's open pairs point at the record, so they must go before bodies.remove frees it.
    contacts.removed(record, deliver);
    bodies.remove(record);
  }
};

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

std::optional<RaycastHit> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float length, LayerMask mask) {
  ++rayCasts_;
  const float norm = direction.length();
  // Written as negated comparisons so that NaN also ends here, as does a zero direction, which
  // would divide by zero below.
  if (!(norm > 0.0f) || !(length > 0.0f)) return std::nullopt;
  // Refits stamp the regions, so they must run before the stamps are compared; otherwise a kept
  // hit could pass as current.
  impl_->bodies.sync();
  const RayCache::Ray ray{origin, direction, length, mask.bits()};
  const RegionStamps& regions = impl_->bodies.regions();
  RayCache::Entry* kept = impl_->rays.find(ray);
  if (kept && kept->checkedAt == regions.newest()) return kept->hit;  // nothing changed anywhere
  // The direction need not be a unit vector: (3, 4) with length 10 ends at origin + (6, 8).
  const Vec2 end = origin + direction * (length / norm);
  // Only a collider that overlaps the ray's box can be met.
  const WorldBox box{std::min(origin.x, end.x), std::min(origin.y, end.y), std::max(origin.x, end.x),
                     std::max(origin.y, end.y)};
  const std::uint64_t stamp = regions.stampOf(box);
  if (kept && kept->stamp == stamp) {
    // Something changed, but not under this ray; noting the newest stamp lets the next equal ray
    // return at the first test.
    kept->checkedAt = regions.newest();
    return kept->hit;
  }
  const std::optional<RaycastHit> hit = castRay(impl_->bodies.world(), {origin.x, origin.y}, {end.x, end.y}, length, mask);
  // An answer without a known stamp could not be checked later, so it is not kept.
  if (stamp != RegionStamps::kUnknown) impl_->rays.keep(ray, stamp, regions.newest(), hit);
  return hit;
}

Collider* PhysicsWorld::overlapPoint(Vec2 point, LayerMask mask) {
  impl_->bodies.sync();
  return colliderAt(impl_->bodies.world(), {point.x, point.y}, mask);
}

std::uint64_t PhysicsWorld::refits() const { return impl_->bodies.refits(); }

void PhysicsWorld::step(float) {
  impl_->bodies.sync();
  const bool stepped = impl_->bodies.step();
  // Called even when Box2D was not stepped, since open pairs still get their continue.
  impl_->contacts.update(impl_->bodies.world(), stepped);
}

void PhysicsWorld::add(Collider& collider) {
  if (collider.body) return;
  ++edits_;
  collider.body = &impl_->bodies.add(collider);
  collider.world = this;
}

void PhysicsWorld::remove(Collider& collider) {
  ++edits_;
  impl_->unregister(*this, collider, true);
}

// Unlike remove, ends the open pairs without telling the other objects.
void PhysicsWorld::drop(Collider& collider) {
  ++edits_;
  impl_->unregister(*this, collider, false);
}

void PhysicsWorld::edited(Collider& collider) {
  ++edits_;
  if (collider.body && collider.world == this) impl_->bodies.mark(*static_cast<ColliderBody*>(collider.body));
}

// Children are visited too, as their world transform and shown state depend on this object. edits_
// rises once per object and once more per collider: an object with one collider and two bare
// children adds 4.
void PhysicsWorld::objectChanged(GameObject& object) {
  ++edits_;
  if (impl_->bodies.records().empty()) return;
  for (const auto& component : object.components())
    if (Collider* collider = impl_->asCollider(*component)) edited(*collider);
  for (GameObject* child : object.children()) objectChanged(*child);
}

}  // namespace engine
