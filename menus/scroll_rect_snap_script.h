// The selection screen's page scroller: when a drag on the scroll area ends, it eases the scroll
// position to the nearest of `screens` evenly spaced pages, so that a page always comes to rest
// whole. Positions are the area's normalised ones: page i of n sits at i / (n - 1).
//
// The ease runs on game time (the frame time times the time scale): while the time scale is 0 it
// makes no progress. Each axis eases on its own; an axis the area does not scroll never eases. An
// ease ends when the position is approximately the target, or when a step no longer moves the area
// (float resolution reached), which lands it on the target. The mouse wheel moves it a page a notch.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/drag_listener.h"

namespace engine {
class ScrollRect;
}

class ScrollRectSnapScript : public engine::Component, public engine::DragListener {
public:
  std::vector<float> points;   // snap positions, one per page
  int screens = 1;             // pages; written by the selection screen for every page it builds
  float stepSize = 0.0f;       // distance between two snap positions
  engine::ScrollRect* scroll = nullptr;  // the scroll area on this object, taken at start
  bool LerpH = false;          // a horizontal ease is under way
  float targetH = 0.0f;
  bool snapInH = true;         // snapping is wanted horizontally
  bool LerpV = false;          // a vertical ease is under way
  float targetV = 0.0f;
  bool snapInV = true;

  // Takes the scroll area (throws std::logic_error without one), switches its inertia off and
  // builds the snap positions.
  void onStart() override;
  // Rebuilds the positions when `screens` changed, then moves each easing axis a step on.
  void onFrame() override;

  // The drag on the area ended: each snapping axis starts easing to its nearest page.
  void DragEnd();
  // A drag goes on: every ease stops where it is.
  void OnDrag();
  // The mouse wheel: one page a notch from the page shown (or being eased to), eased to as after a
  // drag; down or right goes on to the next page of a horizontal area, up to the previous one.
  void wheel(engine::Vec2 notches);
  // Index of the entry nearest to f; on equal distances the lower index; 0 for an empty list.
  static int FindNearest(float f, const std::vector<float>& array);

  // Drag events of the scroll area: a drag beginning or moving stops the ease, its end snaps.
  void onBeginDrag() override { OnDrag(); }
  void onDrag() override { OnDrag(); }
  void onEndDrag() override { DragEnd(); }

private:
  // One page gives the single position 0 (1 / 0 would make it not-a-number); no page keeps the
  // old list with its first entry 0.
  void buildPoints();

  int builtFor_ = 0;  // the `screens` that `points` was built for; 0 before the first build
};
