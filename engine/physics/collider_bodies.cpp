// The Box2D world and one body per collider, kept in step with the colliders' objects.
#include "engine/physics/collider_bodies.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"

namespace engine {
namespace {

// Smallest half side of a box; Box2D needs a polygon with an area.
constexpr float kMinHalfSide = 0.0001f;

bool takesPart(const GameObject& object) { return !object.isBeingDestroyed() && object.activeInHierarchy(); }

// The axis-aligned box around a turned box.
WorldBox boundsOf(b2Vec2 centre, float halfWidth, float halfHeight, float angle) {
  const float c = std::abs(std::cos(angle));
  const float s = std::abs(std::sin(angle));
  const float ex = c * halfWidth + s * halfHeight;
  const float ey = s * halfWidth + c * halfHeight;
  return {centre.x - ex, centre.y - ey, centre.x + ex, centre.y + ey};
}

}  // namespace

// Box2D updates a contact only while one of its bodies is awake; a pair of sleeping bodies keeps
// its touching state. Here a body is awake exactly from a change (move, turn, resize, enabling) to
// the end of the next world step, so the step tests only the pairs that a change can affect, and
// a pair of unchanged bodies keeps the state that it had, which is still right. Box2D's own
// sleeping is off, and its solver never runs (a zero time step): no body moves under Box2D.
ColliderBodies::ColliderBodies(Engine& engine) : engine_(engine), world_(b2Vec2(0.0f, 0.0f)) {
  world_.SetAllowSleeping(false);
  world_.SetContinuousPhysics(false);
}

ColliderBodies::~ColliderBodies() {
  for (auto& record : records_) {
    record->collider->body = nullptr;
    record->collider->world = nullptr;
  }
}

ColliderBody& ColliderBodies::add(Collider& collider) {
  auto owned = std::make_unique<ColliderBody>();
  ColliderBody& record = *owned;
  record.collider = &collider;
  record.object = &collider.gameObject();
  record.serial = nextSerial_++;

  // A contact needs a dynamic body; sensors give no collision response.
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.allowSleep = false;
  def.awake = false;  // woken by its first refresh
  def.fixedRotation = true;
  def.gravityScale = 0.0f;
  def.enabled = false;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&record);
  record.body = world_.CreateBody(&def);

  b2PolygonShape box;
  box.SetAsBox(kMinHalfSide, kMinHalfSide);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.isSensor = true;
  fixture.density = 0.0f;
  record.fixture = record.body->CreateFixture(&fixture);

  records_.push_back(std::move(owned));
  refresh(record);
  return record;
}

void ColliderBodies::remove(ColliderBody& record) {
  touchIfEnabled(record);
  contactsMayDiffer_ = true;
  std::erase(changed_, &record);
  if (record.marked) std::erase(marked_, &record);
  world_.DestroyBody(record.body);
  const auto it = std::find_if(records_.begin(), records_.end(), [&](const auto& r) { return r.get() == &record; });
  if (it != records_.end()) records_.erase(it);
}

void ColliderBodies::mark(ColliderBody& record) {
  if (record.marked) return;
  record.marked = true;
  marked_.push_back(&record);
}

void ColliderBodies::sync() {
  // A refit never marks a body, so the list stays as it is while it is walked.
  for (ColliderBody* record : marked_) {
    record->marked = false;
    refresh(*record);
  }
  refits_ += marked_.size();
  marked_.clear();
}

void ColliderBodies::touchIfEnabled(const ColliderBody& record) {
  if (record.body->IsEnabled()) regions_.touch(boundsOf(record.centre, record.halfWidth, record.halfHeight, record.angle));
}

void ColliderBodies::refresh(ColliderBody& record) {
  b2Body& body = *record.body;
  // Whatever changed (the box, the shown state, the layer or order that queries read), the answers
  // over the box as it was and as it is are due again.
  touchIfEnabled(record);
  if (!takesPart(*record.object)) {
    if (body.IsEnabled()) {
      body.SetEnabled(false);  // its contacts go at once
      contactsMayDiffer_ = true;
    }
    return;
  }
  const Collider& c = *record.collider;
  const GameObject& object = *record.object;
  const Vec3 scale = object.lossyScale();
  const float halfWidth = std::max(std::abs(c.size.x * scale.x) * 0.5f, kMinHalfSide);
  const float halfHeight = std::max(std::abs(c.size.y * scale.y) * 0.5f, kMinHalfSide);
  const Vec2 centre = object.transformPoint({c.offset.x, c.offset.y, 0.0f}).xy();
  const float angle = object.rotation();

  const bool reshaped = halfWidth != record.halfWidth || halfHeight != record.halfHeight;
  if (reshaped) {
    // Four vertices before and after, as Box2D requires of a shape edited in place.
    static_cast<b2PolygonShape*>(record.fixture->GetShape())->SetAsBox(halfWidth, halfHeight);
    record.halfWidth = halfWidth;
    record.halfHeight = halfHeight;
  }
  const b2Vec2 p(centre.x, centre.y);
  // SetTransform also refits the broad-phase box after a reshape and flags the search for new
  // pairs that b2World::Step runs first, so a new overlap is found in this very step.
  if (reshaped || p.x != record.centre.x || p.y != record.centre.y || angle != record.angle) {
    body.SetTransform(p, angle);
    record.centre = p;
    record.angle = angle;
    changed(record);
  }
  if (!body.IsEnabled()) {
    body.SetEnabled(true);
    changed(record);
  }
  touchIfEnabled(record);
}

void ColliderBodies::changed(ColliderBody& record) {
  contactsMayDiffer_ = true;
  if (record.body->IsAwake()) return;
  record.body->SetAwake(true);
  changed_.push_back(&record);
}

bool ColliderBodies::step() {
  // With every body asleep and no pair new, Box2D's step would only walk its contacts to find
  // that none may change.
  if (!contactsMayDiffer_) return false;
  contactsMayDiffer_ = false;
  world_.Step(0.0f, 1, 1);
  for (ColliderBody* record : changed_) record->body->SetAwake(false);
  changed_.clear();
  return true;
}

}  // namespace engine
