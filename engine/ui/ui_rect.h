// The layout box of a UI object: size, pivot and anchors relative to its parent's box.
//
// Model (canvas units, y up):
//   - The object's local position (x, y) is where its pivot lies, measured from its parent's
//     pivot. It is the one source of truth for placement: GameObject::setLocalPosition moves a UI
//     object, and anchors do not move it when the parent's size changes later.
//   - Size = (anchorMax - anchorMin) x parent size + sizeDelta. Anchors that coincide give a fixed
//     size (sizeDelta); anchors apart stretch with the parent.
//   - The parent box is the parent's UiRect; for a Canvas parent, no parent, or a parent without a
//     UiRect, the whole canvas (1080 x 1920, pivot at the centre) stands in.
//   - Local scales (x, y) multiply down the tree; rotations are ignored (UI does not rotate here).
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/drawn_field.h"

namespace engine {

// An axis-aligned box: lower-left corner and size.
struct Box {
  Vec2 min;
  Vec2 size;
  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
};

class UiRect : public Component {
public:
  // Drawn fields (drawn_field.h): assigned whole, read as their values.
  DrawnVec2 anchorMin{*this, {0.5f, 0.5f}};  // lower-left anchor, fractions of the parent box
  DrawnVec2 anchorMax{*this, {0.5f, 0.5f}};  // upper-right anchor, fractions of the parent box
  DrawnVec2 pivot{*this, {0.5f, 0.5f}};      // the point of this box that the local position places, fractions
  DrawnVec2 sizeDelta{*this, {100.0f, 100.0f}};  // size beyond what the anchors give, canvas units

  // This box's size in canvas units, before scaling.
  Vec2 size() const;
  // This box in its own space: the pivot at (0, 0).
  Box localBox() const;
  // The pivot's offset from the anchors' reference point (the anchors' box at the pivot
  // fractions), as a layout tool writes it. Reads and writes the object's local position.
  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 position);
  // This box on the canvas (lower-left origin, y up), after the scales of its ancestors.
  Box canvasBox() const;
};

// The box that `object` gives its children: size and pivot (the canvas for a Canvas object, for
// none, and through objects without a UiRect).
struct ParentBox {
  Vec2 size;
  Vec2 pivot;
};
ParentBox childSpaceOf(const GameObject* object);

class Engine;

// A new UI object named `name` under `parent`, with a UiRect of the fixed size `size` whose
// anchored position is `position`.
GameObject& addUiBox(Engine& engine, GameObject& parent, std::string name, Vec2 position, Vec2 size);

}  // namespace engine
