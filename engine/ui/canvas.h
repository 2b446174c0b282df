// The root of a UI tree: marks the object whose descendants are drawn as a screen overlay.
//
// The canvas is a fixed 1080 x 1920 portrait area in canvas units; the front end letterboxes it
// into the window. Canvas coordinates start at the lower-left corner, x to the right and y up.
// The canvas object's own position and UiRect are ignored: its rect is always the whole canvas,
// with its pivot at the centre.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/drawn_field.h"

namespace engine {

inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;

class Canvas : public Component {
public:
  // Canvases are drawn in rising order, above the world; equal orders in creation order.
  DrawnField<int> sortingOrder{*this, 0};
};

}  // namespace engine
