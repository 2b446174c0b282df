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
    deliverStays(open_, true);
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
  const bool unchanged = begins_.empty() && ends_.empty();
  if (!unchanged) ++openChanges_;
  // Records outlive the deliveries: colliders go only in the destruction phase at the end of a
  // frame, never during a physics step.
  deliverAll(Engine::ContactPhase::Begin, begins_);
  // With no begin and no end, the pairs that continue are the open ones.
  deliverStays(unchanged ? open_ : stays_, unchanged);
  deliverAll(Engine::ContactPhase::End, ends_);
}

void ContactTracker::deliverAll(Engine::ContactPhase phase, const std::vector<Pair>& pairs) {
  for (const Pair& pair : pairs) {
    // deliverContact skips an object that is hidden or being destroyed by now.
    engine_.deliverContact(phase, *pair.first->object, *pair.second->object);
    engine_.deliverContact(phase, *pair.second->object, *pair.first->object);
  }
}

void ContactTracker::deliverStays(const std::vector<Pair>& pairs, bool open) {
  // Made before the phase: a component added by a handler is not started within the step, and
  // one found to lack the handler during the phase is passed over by deliverStay.
  const std::uint64_t added = engine_.componentsAdded();
  const std::uint64_t lacked = engine_.handlersLacked();
  bool kept = true;
  if (!open || deliveriesOf_ != openChanges_ || deliveriesAdded_ != added || deliveriesLacked_ != lacked) {
    kept = false;
    stayDeliveries_.clear();
    const auto deliveriesTo = [this](const GameObject& self, GameObject* other) {
      stayTakers_.clear();
      engine_.stayTakers(self, stayTakers_);
      for (Component* c : stayTakers_) stayDeliveries_.push_back({c, other});
    };
    for (const Pair& pair : pairs) {
      deliveriesTo(*pair.first->object, pair.second->object);
      deliveriesTo(*pair.second->object, pair.first->object);
    }
    deliveriesOf_ = open ? openChanges_ : 0;
    deliveriesAdded_ = added;
    deliveriesLacked_ = lacked;
    restlessStays_.clear();
    for (std::size_t i = 0; i < stayDeliveries_.size(); ++i)
      if (!Engine::staysRest(*stayDeliveries_[i].component)) restlessStays_.push_back(i);
  }
  // Continues to the components whose continues rest between changes are passed over while
  // nothing they read has changed since the last continues began: each would store what is there
  // already. What a continue of this phase changes reaches those after it, as all are delivered
  // from there on.
  const std::uint64_t began = engine_.restingChanges();
  const bool atRest = kept && began == staysBegan_;
  staysBegan_ = began;
  if (!atRest) {
    for (const StayDelivery& d : stayDeliveries_) engine_.deliverStay(*d.component, *d.other);
    return;
  }
  for (const std::size_t k : restlessStays_) {
    engine_.deliverStay(*stayDeliveries_[k].component, *stayDeliveries_[k].other);
    if (engine_.restingChanges() == began) continue;
    for (std::size_t i = k + 1; i < stayDeliveries_.size(); ++i)
      engine_.deliverStay(*stayDeliveries_[i].component, *stayDeliveries_[i].other);
    break;
  }
}

void ContactTracker::removed(const ColliderBody& record, bool deliver) {
  closing_.clear();
  for (const Pair& pair : open_)
    if (pair.first == &record || pair.second == &record) closing_.push_back(pair);
  if (closing_.empty()) return;
  ++openChanges_;
  std::erase_if(open_, [&](const Pair& pair) { return pair.first == &record || pair.second == &record; });
  if (!deliver) return;
  for (const Pair& pair : closing_) {
    GameObject& other = pair.first == &record ? *pair.second->object : *pair.first->object;
    engine_.deliverContact(Engine::ContactPhase::End, other, *record.object);
  }
}

}  // namespace engine
