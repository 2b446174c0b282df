// Letterboxing maths.
#include "engine/frontend/letterbox.h"

#include <algorithm>

#include "engine/ui/canvas.h"

namespace engine::frontend {

// Fits a canvas into a window, then maps points and boxes through the resulting scale and offset.
Letterbox Letterbox::fit(Vec2 canvas, Vec2 outer) {
  Letterbox box;
  box.outer = outer;
  if (outer.x <= 0.0f || outer.y <= 0.0f || canvas.x <= 0.0f || canvas.y <= 0.0f) {
    box.scale = 0.0f;
    return box;
  }
  // A 1080 x 1920 canvas in a 1080 x 960 window gets min(1, 0.5) = 0.5, offset (270, 0).
  box.scale = std::min(outer.x / canvas.x, outer.y / canvas.y);
  box.offset = (outer - canvas * box.scale) * 0.5f;
  return box;
}

Vec2 Letterbox::toCanvas(Vec2 windowPixel) const {
  // The zero scale from fit has no inverse.
  if (scale <= 0.0f) return {};
  return (windowPixel - offset) * (1.0f / scale);
}

Vec2 unitsToPixels(Vec2 units) { return {units.x, kCanvasHeight - units.y}; }
Vec2 pixelsToUnits(Vec2 pixels) { return {pixels.x, kCanvasHeight - pixels.y}; }

Box unitsBoxToWindow(const Box& units, const Letterbox& box) {
  // Flipping y makes the box's largest y its top edge.
  const Vec2 topLeft = unitsToPixels({units.min.x, units.max().y});
  return {box.toWindow(topLeft), units.size * box.scale};
}

}  // namespace engine::frontend
