// A scroll area's geometry, drags and per-frame motion.
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/ui/drag_listener.h"

namespace engine {
namespace {

float& at(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float at(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far past an edge a position lies: negative below `lo`, positive above `hi`, else 0.
float excess(float p, float lo, float hi) {
  if (p < lo) return p - lo;
  if (p > hi) return p - hi;
  return 0.0f;
}

// A pull of `over` past an edge, damped: grows ever slower and never reaches `view`.
float rubberBand(float over, float view) {
  if (view <= 0.0f) return 0.0f;
  // For a pull of 100 in a view of 200 the ratio is 0.275, which gives (1 - 1 / 1.275) x 200,
  // about 43 units.
  const float damped = (1.0f - 1.0f / (std::fabs(over) * 0.55f / view + 1.0f)) * view;
  return over < 0.0f ? -damped : damped;
}

// One step of a critically damped spring from p towards `target`; updates `speed`.
float springStep(float p, float target, float& speed, float smoothTime, float dt) {
  // The floor keeps omega finite when the time is 0 or negative.
  smoothTime = std::max(smoothTime, 0.0001f);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = p - target;
  const float pull = (speed + omega * change) * dt;
  speed = (speed - omega * pull) * decay;
  float next = target + (change + pull) * decay;
  // No overshoot, and a sub-pixel remainder is the edge itself.
  if ((change > 0.0f) != (next - target > 0.0f) || std::fabs(next - target) < 0.01f) {
    next = target;
    speed = 0.0f;
  }
  return next;
}

}  // namespace

// ---------------------------------------------------------------- geometry

Box ScrollRect::viewBox() const {
  const ParentBox box = childSpaceOf(viewport ? viewport.value() : &gameObject());
  // The pivot is the origin, so a width of 400 with pivot 0.5 starts at -200.
  return {Vec2{-box.pivot.x * box.size.x, -box.pivot.y * box.size.y}, box.size};
}

Box ScrollRect::contentBox() const {
  const GameObject* view = viewport ? viewport.value() : &gameObject();
  if (!content) throw std::logic_error("scroll area '" + gameObject().name() + "' has no content");
  // The content must be a direct child, since adding its local position to its local box gives
  // viewport space only then.
  if (content->parent() != view)
    throw std::logic_error("content '" + content->name() + "' of scroll area '" + gameObject().name() +
                           "' is not a child of its viewport '" + view->name() + "'");
  const auto* rect = content->getComponent<UiRect>();
  if (!rect) throw std::logic_error("content '" + content->name() + "' of scroll area '" + gameObject().name() +
                                    "' has no UiRect");
  const Box local = rect->localBox();
  return {local.min + content->localPosition().xy(), local.size};
}

ScrollRect::Range ScrollRect::range(int axis) const {
  const Box view = viewBox();
  const Box box = contentBox();
  const float v = at(view.size, axis);
  const float s = at(box.size, axis);
  const float pivotOffset = at(contentPosition(), axis) - at(box.min, axis);  // pivot fraction x size
  const float viewMin = at(view.min, axis);
  if (s <= v) {
    // Rests on the side of its pivot: its pivot where the viewport's pivot-fraction point is.
    const float rest = viewMin + (s > 0.0f ? pivotOffset / s : 0.5f) * v;
    return {rest, rest, 0.0f, v};
  }
  // At `hi` the content's near edge is on the viewport's. With a view of 400 from -200 and a
  // content of 1000 with a centred pivot, hi is -200 + 500 = 300, hidden is 600 and lo is -300.
  const float hi = viewMin + pivotOffset;
  return {hi - (s - v), hi, s - v, v};
}

Vec2 ScrollRect::contentPosition() const { return content ? content->localPosition().xy() : Vec2{}; }

void ScrollRect::setContentPosition(Vec2 p) {
  const Vec3 old = content->localPosition();
  // Only x and y are replaced, so the content keeps its depth; an equal position is not written.
  if (old.x != p.x || old.y != p.y) content->setLocalPosition({p.x, p.y, old.z});
}

float ScrollRect::normalizedPosition(int axis) const {
  if (!content) return 0.0f;
  const Range r = range(axis);
  if (r.hidden <= 0.0f) return 0.0f;
  // Counts down from `hi` because the content moves against the scroll: with hi 300 and hidden
  // 600, a content at 0 reads 0.5.
  return (r.hi - at(contentPosition(), axis)) / r.hidden;
}

void ScrollRect::setNormalizedPosition(int axis, float value) {
  if (!content || !std::isfinite(value)) return;
  const Range r = range(axis);
  if (r.hidden <= 0.0f) return;
  Vec2 p = contentPosition();
  // The value is not clamped, so 1.2 puts the content past its edge; the next onFrame() then
  // brings it back under Elastic or Clamped.
  at(p, axis) = r.hi - value * r.hidden;
  setContentPosition(p);
}

// ---------------------------------------------------------------- drags

template <class F>
void ScrollRect::notify(const char* handler, F call) {
  GameObject& self = gameObject();
  // Goes by index and reads the size on each pass, so a handler that adds a component to this
  // object does not break the loop.
  for (std::size_t k = 0; k < self.components().size(); ++k) {
    Component* c = self.components()[k].get();
    auto* listener = dynamic_cast<DragListener*>(c);
    if (!listener || !c->started()) continue;
    engine().guard(&self, c, handler, [&] { call(*listener); });
  }
}

bool ScrollRect::beginDrag(Vec2 pointer) {
  const GameObject& self = gameObject();
  if (self.isBeingDestroyed() || !self.activeInHierarchy()) return false;
  dragging_ = true;
  pointerStart_ = pointer;
  // previous_ starts here too, so the first speed measured in onFrame() covers only this drag.
  // Clearing the velocity below stops a glide that the pointer has caught.
  contentStart_ = previous_ = contentPosition();
  velocity = {};
  notify("onBeginDrag", [](DragListener& l) { l.onBeginDrag(); });
  return true;
}

bool ScrollRect::drag(Vec2 pointer) {
  const GameObject& self = gameObject();
  if (!dragging_ || self.isBeingDestroyed() || !self.activeInHierarchy()) return false;
  if (content) {
    Vec2 p = contentPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (!scrolls(axis)) continue;
      // Measured from the start of the drag rather than the last call, so rounding does not pile
      // up and the rubber band is applied to the raw pull, not to an already damped position.
      float want = at(contentStart_, axis) + at(pointer, axis) - at(pointerStart_, axis);
      if (movementType != MovementType::Unrestricted) {
        const Range r = range(axis);
        const float over = excess(want, r.lo, r.hi);
        if (over != 0.0f) {
          const float edge = over < 0.0f ? r.lo : r.hi;
          want = movementType == MovementType::Clamped ? edge : edge + rubberBand(over, r.view);
        }
      }
      at(p, axis) = want;
    }
    setContentPosition(p);
  }
  // Listeners run after the content has moved, so they read the new position. They are told even
  // when no axis scrolls.
  notify("onDrag", [](DragListener& l) { l.onDrag(); });
  return true;
}

bool ScrollRect::endDrag() {
  if (!dragging_) return false;
  // Cleared before the listeners run, so they see dragging() as false. An area hidden during a
  // drag still ends it and returns true, but its listeners are not called.
  dragging_ = false;
  const GameObject& self = gameObject();
  if (!self.isBeingDestroyed() && self.activeInHierarchy())
    notify("onEndDrag", [](DragListener& l) { l.onEndDrag(); });
  return true;
}

// ---------------------------------------------------------------- per frame

void ScrollRect::onFrame() {
  if (!content) return;
  const float dt = engine().time().unscaledDeltaTime;
  Vec2 p = contentPosition();
  if (dt > 0.0f) {
    for (int axis = 0; axis < 2; ++axis) {
      float& v = at(velocity, axis);
      if (!scrolls(axis)) {
        v = 0.0f;
        continue;
      }
      float& x = at(p, axis);
      if (dragging_) {
        // Follow the drag's speed, smoothed, for the glide after release.
        const float measured = (x - at(previous_, axis)) / dt;
        // A frame of 0.016 s moves the velocity 16% of the way to the measured speed; the cap at 1
        // keeps frames longer than 0.1 s from overshooting it. The content is not moved here, as
        // drag() has already placed it.
        v = inertia ? v + (measured - v) * std::min(1.0f, dt * 10.0f) : 0.0f;
        continue;
      }
      const Range r = range(axis);
      const float over = movementType == MovementType::Unrestricted ? 0.0f : excess(x, r.lo, r.hi);
      if (movementType == MovementType::Elastic && over != 0.0f) {
        // The spring works on the velocity itself, so the speed at release carries into the
        // return.
        x = springStep(x, over < 0.0f ? r.lo : r.hi, v, elasticity, dt);
      } else if (inertia && v != 0.0f) {
        // Raising the rate to dt makes the glide independent of the frame rate: at 0.135, two
        // frames of 0.5 s each keep about 0.367, together 0.135.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1.0f) v = 0.0f;
        x += v * dt;
      } else {
        v = 0.0f;
      }
      if (movementType == MovementType::Clamped) {
        const float clamped = std::clamp(x, r.lo, r.hi);
        // Speed is dropped at the edge, or the glide would go on pushing against it.
        if (clamped != x) x = clamped, v = 0.0f;
      }
    }
    setContentPosition(p);
  }
  // Stored on frames with no elapsed time too, so a move made in one of them does not count
  // towards the next measured speed.
  previous_ = p;
}

}  // namespace engine
