// Builders of the small scenes that the drawing tests render: a world sprite (UI boxes: engine::addUiBox).
#pragma once

#include "engine/engine.h"
#include "engine/ui/sprite.h"

namespace engine::frontend::testing {

inline Sprite& addSprite(Engine& e, const char* name, Vec3 at, Color color, int order = 0, Vec2 size = {1, 1}) {
  GameObject& o = e.createObject(name);
  o.setPosition(at);
  auto& s = o.addComponent<Sprite>();
  s.color = color;
  s.sortingOrder = order;
  s.size = size;
  return s;
}

}  // namespace engine::frontend::testing
