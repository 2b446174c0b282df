// A scroll area: a content box larger than its viewport, moved by drags, with inertia and an
// elastic edge.
//
// Geometry (canvas units): the content must be a child of the viewport (the scroll area's own
// object unless `viewport` names another) and have a UiRect; its local position (x, y) is its
// pivot, measured from the viewport's pivot. Along each axis the content's edge may range from
// flush with the viewport's near edge to flush with its far edge. The normalised position is 0
// with the content's left (bottom) edge on the viewport's left (bottom) edge and 1 with the right
// (top) edges flush; it passes beyond 0..1 while the content is pulled past an edge. A content no
// larger than the viewport on an axis rests on the side of its pivot there, and reads 0.
//
// Input: the front end (or a test) calls beginDrag / drag / endDrag with pointer positions in
// canvas units; a drag moves the content by the pointer's travel since beginDrag along the axes
// that scroll. Each call that is taken is then passed to the DragListener components on the scroll
// area's object (started ones, each guarded). Drags are refused while the object is hidden.
//
// Per frame (real time, so menus scroll while the game is paused), along each scrolling axis:
//   - while dragging with inertia: velocity follows the content's speed, smoothed over ~0.1 s;
//   - released, Elastic, content past an edge: a critically damped spring pulls it back to the
//     edge in about `elasticity` seconds, without overshoot;
//   - otherwise with inertia: the content glides at `velocity`, which keeps decelerationRate of
//     itself per second and stops below 1 unit/s; without inertia it stops at once.
// Elastic drags past an edge are damped (a rubber band that never pulls the content further than
// one viewport length); Clamped keeps the content inside; Unrestricted sets no bounds.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/drawn_field.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class ScrollRect : public Component {
public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  bool horizontal = true;              // drags move the content along x
  bool vertical = true;                // drags move the content along y
  GameObject* content = nullptr;       // the moving box; a child of the viewport, with a UiRect
  // The visible window (it clips the content as drawn: a drawn field); nullptr: this object.
  DrawnField<GameObject*> viewport{*this, nullptr};
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;             // seconds, about, for the elastic return to an edge
  bool inertia = true;                 // a released drag glides on
  float decelerationRate = 0.135f;     // the fraction of its speed a glide keeps per second
  Vec2 velocity;                       // canvas units per second, of the content

  // 0..1 over the scrollable range (beyond it while stretched past an edge). Setting moves the
  // content; a non-finite value, or an axis without a scrollable range, changes nothing.
  float horizontalNormalizedPosition() const { return normalizedPosition(0); }
  void setHorizontalNormalizedPosition(float value) { setNormalizedPosition(0, value); }
  float verticalNormalizedPosition() const { return normalizedPosition(1); }
  void setVerticalNormalizedPosition(float value) { setNormalizedPosition(1, value); }

  // Drag entry points; each returns whether the scroll area took the call.
  bool beginDrag(Vec2 pointer);
  bool drag(Vec2 pointer);
  bool endDrag();
  bool dragging() const { return dragging_; }
  // Stops a glide or an elastic return where the content is.
  void stopMovement() { velocity = {}; }

  // The viewport's box and the content's box, both in the viewport's space (its pivot at 0, 0).
  Box viewBox() const;
  Box contentBox() const;

  void onFrame() override;

private:
  struct Range {
    float lo;      // lowest content position (the content's far edge flush)
    float hi;      // highest content position (the content's near edge flush)
    float hidden;  // content length beyond the viewport's, 0 or more
    float view;    // viewport length
  };
  Range range(int axis) const;
  float normalizedPosition(int axis) const;
  void setNormalizedPosition(int axis, float value);
  bool scrolls(int axis) const { return axis == 0 ? horizontal : vertical; }
  Vec2 contentPosition() const;
  void setContentPosition(Vec2 p);
  template <class F>
  void notify(const char* handler, F call);

  bool dragging_ = false;
  Vec2 pointerStart_;
  Vec2 contentStart_;
  Vec2 previous_;  // content position at the end of the last frame
};

}  // namespace engine
