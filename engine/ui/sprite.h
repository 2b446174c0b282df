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
#include "engine/ui/drawn_field.h"

namespace engine {

class Sprite : public Component {
public:
  enum class Shape {
    Rect,
    RoundedRect,  // corners rounded by `cornerRadius`
    Circle,       // an ellipse filling the size
    Triangle,     // pointing along the local +x axis (turned with the object)
  };

  // Drawn fields (drawn_field.h): assigned whole, read as their values.
  DrawnField<Shape> shape{*this, Shape::Rect};
  DrawnVec2 size{*this, {1.0f, 1.0f}};         // world units, before the object's scale
  DrawnVec2 offset{*this, {}};                 // from the object's position, in its local axes
  DrawnColor color{*this, Color::white()};
  DrawnField<float> cornerRadius{*this, 0.15f};  // RoundedRect: the radius as a fraction of the shorter side
  DrawnField<float> outline{*this, 0.0f};      // 0: filled; above 0: only a band this many world units wide
  DrawnField<int> sortingOrder{*this, 0};      // with LineRenderer::sortingOrder
  DrawnField<bool> rotateWithObject{*this, true};
  DrawnField<bool> followsAnimator{*this, true};  // false: drawn as is, whatever state an Animator above it shows
  DrawnField<bool> enabled{*this, true};       // a disabled sprite is not drawn
};

}  // namespace engine
