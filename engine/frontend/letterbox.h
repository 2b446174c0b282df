// Letterboxing: the fixed portrait canvas fitted, centred and uniformly scaled, into a window.
//
// Two spaces meet here: canvas pixels (the engine's screen space: 1080 x 1920, origin top left, y
// down) and window pixels (drawable pixels for drawing, window points for pointer events). UI
// canvas units are the same size as canvas pixels but start at the bottom left with y up.
#pragma once

#include "engine/math.h"
#include "engine/ui/ui_rect.h"

namespace engine::frontend {

struct Letterbox {
  float scale = 1.0f;  // window pixels per canvas pixel
  Vec2 offset;         // the canvas's top-left corner in the window
  Vec2 outer;          // the window's size

  // The largest uniform scale at which `canvas` fits in `outer`, centred; bars fill the rest.
  // A window of zero or negative size gives scale 0 (nothing drawn, no pointer mapped).
  static Letterbox fit(Vec2 canvas, Vec2 outer);

  Vec2 toWindow(Vec2 canvasPixel) const { return offset + canvasPixel * scale; }
  // The canvas pixel under a window position (outside the canvas for positions in the bars).
  Vec2 toCanvas(Vec2 windowPixel) const;
  // The canvas's area in the window.
  Box canvasArea(Vec2 canvas) const { return {offset, canvas * scale}; }
};

// Canvas units (y up from the bottom) to canvas pixels (y down from the top), and back.
Vec2 unitsToPixels(Vec2 units);
Vec2 pixelsToUnits(Vec2 pixels);
// A box in canvas units as window pixels: its top-left corner and size.
Box unitsBoxToWindow(const Box& units, const Letterbox& box);

}  // namespace engine::frontend
