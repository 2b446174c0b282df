// Trigger contacts: touching pairs compared step by step and delivered in a deterministic order.
#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <iterator>

#include "engine/physics/collider_bodies.h"

namespace engine {

void ContactTracker::collect(b2World& world) {
  current_.clear();
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching()) continue;
    const ColliderBody* a = &ColliderBody::of(*c->GetFixtureA());
    const ColliderBody* b = &ColliderBody::of(*c->GetFixtureB());
    if (a->object == b->object) continue;  // an object does not touch itself
    if (a->serial > b->serial) std::swap(a, b);
    current_.push_back({a, b, a->serial, b->serial});
  }
  // Box2D's contact list has its own order; ours is the colliders' creation order.
  std::sort(current_.begin(), current_.end());
}

void ContactTracker::update(b2World& world, bool stepped) {
  if (!stepped) {
    stays_.assign(open_.begin(), open_.end());
    deliverAll(Engine::ContactPhase::Stay, stays_);
    return;
  }
  collect(world);
  begins_.clear();
  stays_.clear();
  ends_.clear();
  std::set_difference(current_.begin(), current_.end(), open_.begin(), open_.end(), std::back_inserter(begins_));
  std::set_intersection(current_.begin(), current_.end(), open_.begin(), open_.end(), std::back_inserter(stays_));
  std::set_difference(open_.begin(), open_.end(), current_.begin(), current_.end(), std::back_inserter(ends_));
  open_.swap(current_);
  // Records outlive the deliveries: colliders go only in the destruction phase at the end of a
  // frame, never during a physics step.
  deliverAll(Engine::ContactPhase::Begin, begins_);
  deliverAll(Engine::ContactPhase::Stay, stays_);
  deliverAll(Engine::ContactPhase::End, ends_);
}

bool ContactTracker::takesStays(const ColliderBody& record) const {
  // A "no" holds until a component is added; a "yes" may turn into a "no" as the engine learns
  // which handlers the components lack, so it is asked again.
  const std::uint64_t added = engine_.componentsAdded();
  if (!record.takesStays && record.staysCheckedAt == added) return false;
  record.takesStays = engine_.mayTakeContact(Engine::ContactPhase::Stay, *record.object);
  record.staysCheckedAt = added;
  return record.takesStays;
}

void ContactTracker::deliverAll(Engine::ContactPhase phase, const std::vector<Pair>& pairs) {
  // On a board at rest most open pairs continue between objects with no handler for it: those
  // deliveries, which would do nothing, are left out.
  const bool stays = phase == Engine::ContactPhase::Stay;
  for (const Pair& pair : pairs) {
    // deliverContact skips an object that is hidden or being destroyed by now.
    if (!stays || takesStays(*pair.first)) engine_.deliverContact(phase, *pair.first->object, *pair.second->object);
    if (!stays || takesStays(*pair.second)) engine_.deliverContact(phase, *pair.second->object, *pair.first->object);
  }
}

void ContactTracker::removed(const ColliderBody& record, bool deliver) {
  closing_.clear();
  for (const Pair& pair : open_)
    if (pair.first == &record || pair.second == &record) closing_.push_back(pair);
  std::erase_if(open_, [&](const Pair& pair) { return pair.first == &record || pair.second == &record; });
  if (!deliver) return;
  for (const Pair& pair : closing_) {
    GameObject& other = pair.first == &record ? *pair.second->object : *pair.first->object;
    engine_.deliverContact(Engine::ContactPhase::End, other, *record.object);
  }
}

}  // namespace engine
