// A decorative line of the start screen: point 0 placed once at `origin`, point 1 following
// `Destination` every frame (a demonstration pusher's arm).
#pragma once

#include "engine/component.h"

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine

class ControlLineUI : public engine::Component {
public:
  engine::LineRenderer* lineRenderer = nullptr;  // the line on this object, taken at start
  engine::GameObject* origin = nullptr;          // where point 0 goes, once
  engine::GameObject* Destination = nullptr;     // where point 1 goes, every frame

  // Throws std::logic_error when this object has no line or `origin` is unset.
  void onStart() override;
  // Throws std::logic_error when `Destination` is unset.
  void onFrame() override;
};
