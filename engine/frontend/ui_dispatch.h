// Pointer dispatch to the UI: hit-testing the drawn UI and turning the frame's pointer into button
// presses and clicks and scroll-area drags. Runs as a frame hook (step 5 of the frame).
//
// Hit-testing walks the drawn UI front to back (ui_tree.h). The pointer targets are enabled images
// and buttons; the front-most target under the pointer takes it, and texts are passed through. A
// modal picture (picture_book.h) takes every point of the canvas. The target's button is the
// nearest Button on it or above it; a target whose button is missing or not clickable swallows the
// pointer. The scroll area is the nearest above the target whose viewport holds the point (or, with
// no target, the front-most scroll area whose viewport holds it).
//
// Gestures: pointer down on a button presses it (Button::pressed, shown only while the pointer is
// over it); pointer up over the same button clicks it. Moving more than `dragThreshold` from the
// down point over a scroll area turns the gesture into a drag: the press is dropped and the scroll
// area gets beginDrag at the down point, drag on every move and endDrag on release. A down and an
// up in one frame make a click.
//
// Overlays: while a canvas of sorting order `overlayOrder` or above is shown (a full-screen
// advertisement, a purchase dialog), the frame's pointer, back key, keys and wheel reach only that
// overlay's UI: neither the UI beneath nor the rest of the frame (the board's touch handler, the screens'
// back-key handlers) sees any input.
#pragma once

#include <memory>
#include <vector>

#include "engine/frontend/ui_tree.h"
#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {
class Button;
class Engine;
class ScrollRect;
}  // namespace engine

namespace engine::frontend {

class PictureBook;

struct PointerHit {
  GameObject* target = nullptr;   // the front-most pointer target under the point
  Button* button = nullptr;       // its clickable button, if any
  ScrollRect* scroll = nullptr;   // the scroll area the point would drag
};

// The hit at `point` (canvas units, y up) among elements in drawing order.
PointerHit hitTest(const std::vector<UiElement>& elements, Vec2 point, const PictureBook& pictures);

class UiDispatch {
public:
  UiDispatch(Engine& engine, const PictureBook& pictures) : engine_(engine), pictures_(pictures) {}

  // Adds the frame hook; the hook shares ownership of this dispatcher.
  static std::shared_ptr<UiDispatch> install(Engine& engine, const PictureBook& pictures);
  // One frame of dispatch from the engine's current frame input.
  void frame();

  float dragThreshold = 12.0f;  // canvas units
  int overlayOrder = 1000;      // canvases from this order up take all input while shown
  bool active = true;           // false: the hook does nothing (its front end has closed)
  bool dragging() const { return dragging_; }

private:
  Button* pressedButton() const;
  ScrollRect* scrollArea() const;
  bool overlayShown() const;

  Engine& engine_;
  const PictureBook& pictures_;
  ObjectRef pressed_;  // the object of the pressed button
  ObjectRef scroll_;   // the object of the scroll area under the down point
  Vec2 downAt_;
  Vec2 last_;
  bool tracking_ = false;
  bool dragging_ = false;
};

}  // namespace engine::frontend
