// Trigger contacts: the touching pairs of each world step compared with those of the step before,
// delivered as begin / continue / end in creation order of the colliders.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/engine.h"

namespace engine {

struct ColliderBody;

class ContactTracker {
public:
  explicit ContactTracker(Engine& engine) : engine_(engine) {}

  // After a world step: takes the pairs that touch now from Box2D, then delivers every begin, every
  // continue and every end. The world must not be stepped again before this returns.
  // `stepped` false: the world was not stepped, as no body changed; every open pair continues.
  void update(b2World& world, bool stepped = true);
  // A collider is going: its open pairs end now, delivered to the other objects when `deliver`.
  void removed(const ColliderBody& record, bool deliver);

private:
  struct Pair {
    const ColliderBody* first;   // the older collider
    const ColliderBody* second;  // the newer one
    std::uint64_t firstSerial;
    std::uint64_t secondSerial;
    friend bool operator<(const Pair& a, const Pair& b) {
      return a.firstSerial != b.firstSerial ? a.firstSerial < b.firstSerial : a.secondSerial < b.secondSerial;
    }
    friend bool operator==(const Pair& a, const Pair& b) {
      return a.firstSerial == b.firstSerial && a.secondSerial == b.secondSerial;
    }
  };

  void collect(b2World& world);
  void deliverAll(Engine::ContactPhase phase, const std::vector<Pair>& pairs);
  // Delivers the continues of `pairs` (the open pairs themselves when `open`), through the kept
  // list of the components that may take them.
  void deliverStays(const std::vector<Pair>& pairs, bool open);

  Engine& engine_;
  // Kept between steps so that a step allocates nothing once they have grown.
  std::vector<Pair> open_;     // touching at the last step, sorted
  std::vector<Pair> current_;  // touching now, sorted
  std::vector<Pair> begins_;
  std::vector<Pair> stays_;
  std::vector<Pair> ends_;
  std::vector<Pair> closing_;  // the open pairs of a collider being removed
  // The continues of the open pairs, in the order of delivery (pairs in order, the older
  // collider's object first, components in their order), for the components that may take them:
  // on a board at rest the same every step, and most pairs have no component for them.
  struct StayDelivery {
    Component* component;
    GameObject* other;
  };
  std::vector<StayDelivery> stayDeliveries_;
  std::vector<std::size_t> restlessStays_;  // the places in stayDeliveries_ of those that do not rest
  std::uint64_t staysBegan_ = ~std::uint64_t{0};  // Engine::restingChanges() as the last continues began
  std::vector<Component*> stayTakers_;  // one object's, while the list is made
  std::uint64_t openChanges_ = 1;   // moves with every change of open_
  std::uint64_t deliveriesOf_ = 0;  // the openChanges_ that stayDeliveries_ was made for; 0: none
  std::uint64_t deliveriesAdded_ = 0;   // Engine::componentsAdded() then
  std::uint64_t deliveriesLacked_ = 0;  // Engine::handlersLacked() then
};

}  // namespace engine
