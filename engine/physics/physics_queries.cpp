// Ray casts and point queries over the collider bodies, with deterministic choices.
#include "engine/physics/physics_queries.h"

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_bodies.h"

namespace engine {
namespace {

// Front-most first: the higher sortingOrder, then the newer collider.
bool inFrontOf(const ColliderBody& a, const ColliderBody& b) {
  if (a.collider->sortingOrder != b.collider->sortingOrder) return a.collider->sortingOrder > b.collider->sortingOrder;
  return a.serial > b.serial;
}

bool onLayer(const ColliderBody& record, LayerMask mask) { return mask.contains(record.object->layer()); }

class NearestHit : public b2RayCastCallback {
public:
  explicit NearestHit(LayerMask mask) : mask_(mask) {}

  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2&, float fraction) override {
    const ColliderBody& record = ColliderBody::of(*fixture);
    if (!onLayer(record, mask_)) return -1.0f;  // as if it were not there
    if (!best_ || fraction < fraction_ || (fraction == fraction_ && inFrontOf(record, *best_))) {
      best_ = &record;
      fraction_ = fraction;
      point_ = point;
    }
    // Keep the whole length: Box2D reports in its own order, and a tie is settled here.
    return 1.0f;
  }

  const ColliderBody* best_ = nullptr;
  float fraction_ = 0.0f;
  b2Vec2 point_{0.0f, 0.0f};

private:
  LayerMask mask_;
};

class FrontMost : public b2QueryCallback {
public:
  FrontMost(b2Vec2 point, LayerMask mask) : point_(point), mask_(mask) {}

  bool ReportFixture(b2Fixture* fixture) override {
    const ColliderBody& record = ColliderBody::of(*fixture);
    if (onLayer(record, mask_) && fixture->TestPoint(point_) && (!best_ || inFrontOf(record, *best_))) best_ = &record;
    return true;
  }

  const ColliderBody* best_ = nullptr;

private:
  b2Vec2 point_;
  LayerMask mask_;
};

}  // namespace

std::optional<RaycastHit> castRay(const b2World& world, b2Vec2 from, b2Vec2 to, float length, LayerMask mask) {
  NearestHit hit(mask);
  world.RayCast(&hit, from, to);
  if (!hit.best_) return std::nullopt;
  return RaycastHit{hit.best_->collider, {hit.point_.x, hit.point_.y}, hit.fraction_ * length};
}

Collider* colliderAt(const b2World& world, b2Vec2 point, LayerMask mask) {
  FrontMost front(point, mask);
  b2AABB box;
  box.lowerBound = point;
  box.upperBound = point;
  world.QueryAABB(&front, box);
  return front.best_ ? front.best_->collider : nullptr;
}

}  // namespace engine
