// An orthographic camera: converts screen positions (pixels, origin top left) to world positions.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/drawn_field.h"

namespace engine {

class Camera : public Component {
public:
  // Half the height of the view in world units. Both fields are drawn fields
  // (engine/ui/drawn_field.h): assigned whole, read as their values.
  DrawnField<float> orthographicSize{*this, 5.0f};
  // Colour behind everything drawn.
  DrawnColor background{*this, {0.1f, 0.1f, 0.12f, 1.0f}};

  // The world point under a screen position, at z = 0, for the engine's screen size.
  Vec3 screenToWorld(Vec2 screen) const;
  // The screen position of a world point.
  Vec2 worldToScreen(Vec3 world) const;

  // The scene's main camera: the first shown camera on an object tagged "MainCamera", else the
  // first shown camera; nullptr when there is none.
  static Camera* main(Engine& engine);
};

}  // namespace engine
