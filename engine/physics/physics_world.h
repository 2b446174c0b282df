// 2D physics on Box2D: box trigger colliders that follow their objects, trigger contacts delivered
// as begin / continue / end, ray casts and point queries.
//
// Bodies. Every Collider has a Box2D body of its own (dynamic, no gravity, never sleeping, one
// sensor box), created when the collider is created and removed when it is destroyed. Box2D never
// moves a body: the bodies take their objects' world transforms (see collider.h for the box) at
// the start of every query and every world step, so both see every change that handlers made
// earlier, in the same physics step too. Only the bodies of colliders marked since the last sync
// are looked at (an assignment to `size` or `offset`, a change of the transform, shown state,
// layer or parent of the object or of a parent, a destruction), so a query costs nothing for the
// colliders that did not change; and a marked body whose box did not change is left alone. Colliders of hidden objects, or of objects being destroyed, have
// their bodies disabled: no contacts, not seen by queries.
//
// Contacts. Two colliders touch when Box2D's overlap test says so; each box carries Box2D's skin
// of 0.01, so two boxes closer than 0.02 already touch. Layers do not filter contacts, and two
// colliders on the same object never touch. After each world step the touching pairs are compared
// with those of the step before:
//   begin     the pair touches now and did not at the previous step (so a pair begins in the
//             very step in which the transforms first overlap; a jump past a collider without an
//             overlap at any step gives no contact)
//   continue  the pair touched at the previous step and touches now (from the step after begin)
//   end       the pair touched at the previous step and does not now
// Deliveries: all begins, then all continues, then all ends; within each phase the pairs in
// creation order of their colliders (the older collider of a pair first, then by the newer); each
// pair goes to the handlers of both objects, the older collider's object first, through
// Engine::deliverContact. An object hidden or destroyed during the deliveries gets no further
// deliveries (the other object of its pairs still gets them). Continues go only to the components
// that may have onContactStay (Engine::stayTakers), from a list kept while the open pairs, the
// components and what they are known to lack stand still (Engine::deliverStay): the others would
// do nothing.
// Handlers may move, reparent, hide, create and destroy objects and run queries; that takes effect
// at the next query or step.
// A collider removed (its object freed at the end of a frame) while one of its pairs is open ends
// that pair at once, in the destruction phase: the other object gets its end, the gone one none.
//
// Ray casts ignore the skin, see trigger colliders, and never report a collider that contains the
// ray's origin (boundary included): the ray starts inside it and never enters it. An answer is
// kept and given again while no body changed under the ray's box (region_stamps.h), which is
// exact: only a body that overlaps the box can be met, and ties are settled by order, not by
// Box2D's. Point queries
// ignore the skin too and count a point on the boundary as inside.
//
// Not re-entrant with Box2D: the world step runs with no handler inside it (deliveries come after).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/layers.h"
#include "engine/math.h"

namespace engine {

class Engine;
class Collider;
class GameObject;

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
  // origin is not reported (the ray starts inside it and never enters it). Of colliders entered at
  // the same distance, the one a point query would choose. No hit for a zero direction or a length
  // of 0 or less. Allocates nothing.
  std::optional<RaycastHit> raycast(Vec2 origin, Vec2 direction, float length,
                                    LayerMask mask = LayerMask::all());
  // The collider on a layer of `mask` that contains `point`; of several, the one with the highest
  // sortingOrder, then the one created last. Allocates nothing.
  Collider* overlapPoint(Vec2 point, LayerMask mask = LayerMask::all());

  // Bodies refitted to their colliders so far (each refit of a marked collider counts one), for
  // tests and benchmarks that check that unchanged colliders cost nothing.
  std::uint64_t refits() const;
  // Ray casts asked so far (kept answers included), for benchmarks that count a frame's probes.
  std::uint64_t rayCasts() const { return rayCasts_; }
  // Changes so far of anything that a query or a world transform reads: it moves on with every
  // change of any object's transform, shown state, layer or parent, every destruction, and every
  // collider added, removed or edited, at the moment of the change. While it stands still every
  // query gives the answer it gave and every object's world transform is what it was, so an answer
  // or a world position kept with the count it was found at is good while the count is the same.
  std::uint64_t edits() const { return edits_; }

  // --- for the engine
  // One world step: colliders take their objects' transforms, Box2D tests the overlaps, and the
  // contacts that began, continue and ended are delivered through Engine::deliverContact. `dt` is
  // not needed: nothing moves under Box2D.
  void step(float dt);
  // Registers a collider (Collider::onCreate): its body is created at its object's transform.
  void add(Collider& collider);
  // Unregisters a collider (Collider::onDestroy): its open contacts end, delivered to the other
  // objects only; its body goes. Harmless for a collider not registered.
  void remove(Collider& collider);
  // As remove, without deliveries (a collider destroyed without its onDestroy).
  void drop(Collider& collider);
  // A collider's size or offset was assigned (ColliderField): its body is refitted at the next
  // query or step.
  void edited(Collider& collider);
  // The object's transform, shown state, layer or parent changed, or it is being destroyed: the
  // colliders on it and on its descendants are refitted at the next query or step.
  void objectChanged(GameObject& object);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::uint64_t edits_ = 1;
  std::uint64_t rayCasts_ = 0;
};

}  // namespace engine
