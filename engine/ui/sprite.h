// A flat shape drawn in world space at its object: the look of a board piece, set by the game.
//
// The shape is centred on the object's world position plus `offset`, sized `size` world units
// times the object's scale, and turned by the object's world rotation when `rotateWithObject`
// (the offset turns with it). Sprites and lines are drawn in rising `sortingOrder`, equal orders
// in creation order of their objects. A sprite on a hidden object is not drawn. An Animator on the
// object or an ancestor animates it, unless `followsAnimator` is off (engine/frontend/state_looks.h).
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Sprite : public Component {
public:
  enum class Shape {
    Rect,
    RoundedRect,  // corners rounded by `cornerRadius`
    Circle,       // an ellipse filling the size
    Triangle,     // pointing along the local +x axis (turned with the object)
  };

  Shape shape = Shape::Rect;
  Vec2 size{1.0f, 1.0f};       // world units, before the object's scale
  Vec2 offset;                 // from the object's position, in its local axes
  Color color = Color::white();
  float cornerRadius = 0.15f;  // RoundedRect: the radius as a fraction of the shorter side
  float outline = 0.0f;        // 0: filled; above 0: only a band this many world units wide
  int sortingOrder = 0;        // with LineRenderer::sortingOrder
  bool rotateWithObject = true;
  bool followsAnimator = true; // false: drawn as is, whatever state an Animator above it shows
  bool enabled = true;         // a disabled sprite is not drawn
};

}  // namespace engine
