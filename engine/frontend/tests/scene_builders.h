// Builders of the small scenes that the drawing tests render: a world sprite and a UI box.
#pragma once

#include "engine/engine.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_rect.h"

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

// A UI object of `size` centred at `at` in its parent.
inline GameObject& addUiBox(Engine& e, const char* name, GameObject& parent, Vec2 at, Vec2 size) {
  GameObject& o = e.createObject(name, &parent);
  auto& r = o.addComponent<UiRect>();
  r.sizeDelta = size;
  r.setAnchoredPosition(at);
  return o;
}

}  // namespace engine::frontend::testing
