// The UI as drawn: every shown UI object under the shown canvases, in drawing order, with its box
// on the canvas. The renderer, the pointer dispatch and the UI dump all walk this one list, so what
// is drawn on top is also what takes the pointer first.
//
// Order: root canvases by Canvas::sortingOrder (equal orders in creation order); inside a canvas,
// a parent before its children and siblings in child order (later on top). A hidden object hides
// its subtree. Objects without a UiRect take no box and are passed through.
#pragma once

#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/ui/ui_rect.h"

namespace engine {
class Button;
class Canvas;
class Engine;
class GameObject;
class Image;
class ScrollRect;
class Text;
}  // namespace engine

namespace engine::frontend {

struct UiElement {
  GameObject* object = nullptr;
  const Canvas* canvas = nullptr;   // the root canvas it belongs to
  Box box;                          // canvas units, y up
  std::optional<Box> clip;          // the viewports of the scroll areas around it, met together
  Image* image = nullptr;           // components on this object (nullptr when absent)
  Text* text = nullptr;
  Button* button = nullptr;
  ScrollRect* scroll = nullptr;
  int depth = 0;                    // below its canvas: 1 for the canvas's children
};

std::vector<UiElement> collectUi(Engine& engine);

bool contains(const Box& box, Vec2 point);
// The intersection of two boxes (size 0 when they do not meet).
Box intersect(const Box& a, const Box& b);
// The viewport box of a scroll area on the canvas.
Box viewportBox(const ScrollRect& scroll);

}  // namespace engine::frontend
