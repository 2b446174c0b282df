// A scene object: hierarchy, transform and components.
#include "engine/game_object.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <stdexcept>

#include "engine/engine.h"

namespace engine {
namespace {

// A zero angle returns the vector untouched. Otherwise the turn is counterclockwise and z is kept:
// (1, 0) by a quarter turn becomes about (0, 1).
Vec3 rotateZ(Vec3 v, float radians) {
  if (radians == 0.0f) return v;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

Vec3 scaled(Vec3 v, Vec3 s) { return {v.x * s.x, v.y * s.y, v.z * s.z}; }

// Undoes scaled() axis by axis. An axis whose scale is 0 gives 0 instead of an infinity or NaN, so
// a world position cannot be kept on that axis.
Vec3 unscaled(Vec3 v, Vec3 s) {
  auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

}  // namespace

GameObject::GameObject(Engine& engine, std::uint64_t id, std::string name)
    : engine_(&engine), id_(id), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setTag(std::string tag) {
  if (tag == tag_) return;
  const std::string before = std::exchange(tag_, std::move(tag));
  engine_->tagChanged(*this, before);
}

void GameObject::setLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  transformChanged();
}

// An object that is itself inactive answers without asking its parent, so it can be fresh below a
// stale one. Its false holds whatever the parents do, until its own setActive() marks it again.
bool GameObject::updateShown() const {
  shown_ = active_ && (!parent_ || parent_->activeInHierarchy());
  shownStale_ = false;
  return shown_;
}

void GameObject::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  if (active && risesWhenShown && parent_) {
    // Moves up past the rising siblings drawn above it, never down.
    auto& siblings = parent_->children_;
    const auto self = std::find(siblings.begin(), siblings.end(), this);
    // The search runs backwards, so base() points just past the last other rising sibling. With
    // children A, B, C, D where A and C rise, showing A rotates the first three places and gives
    // B, C, A, D.
    const auto last = std::find_if(siblings.rbegin(), siblings.rend(),
                                   [this](const GameObject* s) { return s != this && s->risesWhenShown; });
    if (self != siblings.end() && last != siblings.rend() && last.base() > self + 1)
      std::rotate(self, self + 1, last.base());
  }
  if (active) engine_->mayStart();
  shownChanged();
  transformChanged();
}

void GameObject::setParent(GameObject* parent, bool keepWorldTransform) {
  if (parent == parent_) return;
  // Also catches the object itself as parent, since isDescendantOf() counts self. It throws before
  // any link has changed.
  if (parent && parent->isDescendantOf(*this))
    throw std::logic_error("cannot make '" + name_ + "' a child of its own descendant '" + parent->name_ + "'");
  // Read before the links change: a stale transform worked out afterwards would already use the
  // new parent.
  const Vec3 worldPos = position();
  const float worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  engine_->mayStart();
  shownChanged();
  if (keepWorldTransform) {
    if (parent_) {
      const Vec3 ps = parent_->lossyScale();
      // The steps of updateWorld() in reverse: take off the parent's position, turn back, then
      // divide by its scale. With an unrotated parent at x = 10 and scale 2, world x = 14 becomes
      // local x = 2.
      localPosition_ = unscaled(rotateZ(worldPos - parent_->position(), -parent_->rotation()), ps);
      localRotation_ = worldRot - parent_->rotation();
      localScale_ = unscaled(worldScale, ps);
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  worldMoved();
  transformChanged();
}

GameObject* GameObject::findChild(std::string_view name) const {
  for (GameObject* child : children_)
    if (child->name_ == name) return child;
  return nullptr;
}

GameObject* GameObject::find(std::string_view path) const {
  const GameObject* node = this;
  std::size_t start = 0;
  // The test is <= so that the piece after the last '/' is looked up even when empty: "Panel/"
  // asks for a child with an empty name. After the last piece, start is size + 1 and the loop
  // ends. Where siblings share a name, only the first is followed.
  while (node && start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    node = node->findChild(path.substr(start, end - start));
    start = end + 1;
  }
  return const_cast<GameObject*>(node);
}

bool GameObject::isDescendantOf(const GameObject& other) const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (o == &other) return true;
  return false;
}

void GameObject::setLocalPosition(Vec3 p) {
  if (p == localPosition_) return;
  localPosition_ = p;
  worldMoved();
  transformChanged();
}

void GameObject::setLocalRotation(float radians) {
  if (radians == localRotation_) return;
  localRotation_ = radians;
  worldMoved();
  transformChanged();
}

void GameObject::setLocalScale(Vec3 s) {
  if (s == localScale_) return;
  localScale_ = s;
  worldMoved();
  transformChanged();
}

void GameObject::updateWorld() const {
  // The same operations as the walk up the parents: position = parent's position + the local
  // position scaled by the parent's scale and turned by its rotation; rotation and scale
  // accumulate from the root down.
  if (parent_) {
    // Refreshes stale ancestors first, so this object is never marked fresh below a stale parent,
    // which worldMoved() relies on to stop early.
    const World& p = parent_->world();
    world_.position = p.position + turned(scaled(localPosition_, p.scale), p);
    world_.rotation = p.rotation + localRotation_;
    world_.scale = scaled(p.scale, localScale_);
  } else {
    world_.position = localPosition_;
    world_.rotation = localRotation_;
    world_.scale = localScale_;
  }
  world_.cos = std::cos(world_.rotation);
  world_.sin = std::sin(world_.rotation);
  worldStale_ = false;
}

void GameObject::worldMoved() {
  if (worldStale_) return;
  worldStale_ = true;
  for (GameObject* child : children_) child->worldMoved();
}

void GameObject::shownChanged() {
  if (shownStale_) return;
  shownStale_ = true;
  for (GameObject* child : children_) child->shownChanged();
}

// A root's position is its local one, so it is answered without working out the rotation's cosine
// and sine.
Vec3 GameObject::position() const { return parent_ ? world().position : localPosition_; }

float GameObject::rotation() const { return world().rotation; }

// A product per axis that ignores rotation, so a turned child of an unevenly scaled parent is not
// skewed.
Vec3 GameObject::lossyScale() const { return world().scale; }

Vec3 GameObject::transformPoint(Vec3 local) const {
  const World& w = world();
  return w.position + turned(scaled(local, w.scale), w);
}

void GameObject::setPosition(Vec3 world) {
  setLocalPosition(parent_ ? unscaled(rotateZ(world - parent_->position(), -parent_->rotation()), parent_->lossyScale())
                           : world);
}

void GameObject::setRotation(float radians) { setLocalRotation(parent_ ? radians - parent_->rotation() : radians); }

void GameObject::attach(std::unique_ptr<Component> component) {
  component->object_ = this;
  component->engine_ = engine_;
  component->slot_ = components_.size();
  components_.push_back(std::move(component));
  // A remembered nullptr may be wrong once this component is here.
  lookups_.clear();
  engine_->componentAdded(*components_.back());
}

// Reports this object alone; descendants are marked stale by worldMoved() without a call to the
// engine.
void GameObject::transformChanged() { engine_->objectChanged(*this); }

}  // namespace engine
