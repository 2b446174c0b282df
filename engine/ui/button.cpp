// A button's bindings and click.
#include "engine/ui/button.h"

#include <string>
#include <utility>

#include "engine/engine.h"

namespace engine {

// Stores both kinds of handler as calls without arguments, so that a click can run them in one
// loop, each under the engine's guard, once clickable() has agreed.
void Button::bind(std::function<void()> handler) { bindings_.push_back({std::move(handler), std::nullopt}); }

void Button::bind(std::function<void(int)> handler, int argument) {
  bindings_.push_back({[h = std::move(handler), argument] { h(argument); }, argument});
}

bool Button::clickable() const {
  const GameObject& o = gameObject();
  return enabled && interactable && !o.isBeingDestroyed() && o.activeInHierarchy();
}

bool Button::click() {
  if (!clickable()) return false;
  const std::vector<Binding> bindings = bindings_;
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    // Numbered from 1, so the first binding is reported as "onClick #1".
    const std::string handler = "onClick #" + std::to_string(i + 1);
    engine().guard(&gameObject(), this, handler, [&] { bindings[i].call(); });
  }
  return true;
}

Button::Look Button::look() const {
  // Tested before pressed, so a button disabled while held down is drawn as disabled.
  if (!interactable) return Look::Disabled;
  return pressed ? Look::Pressed : Look::Normal;
}

Color Button::tint() const {
  switch (look()) {
    case Look::Pressed: return pressedColor;
    case Look::Disabled: return disabledColor;
    case Look::Normal: break;
  }
  return normalColor;
}

}  // namespace engine
