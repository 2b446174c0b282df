// A button: handlers bound to its click, run in order when the front end (or a test) clicks it.
//
// click() runs the bindings only when the button is enabled and interactable and its object is
// shown and not being destroyed; that check is made once, before the first binding. Each binding
// is its own handler: one that throws is logged (as "onClick #n" of the object) and the bindings
// after it still run. The bindings run from a copy taken at the click, so a handler may bind,
// clear, hide or destroy the button without disturbing the click under way.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/drawn_field.h"

namespace engine {

class Button : public Component {
public:
  struct Binding {
    std::function<void()> call;   // the handler, with its argument already applied
    std::optional<int> argument;  // the integer it was bound with, if any (for dumps and tests)
  };
  // How the front end draws the button's image.
  enum class Look { Normal, Pressed, Disabled };

  // The fields that decide how it is drawn are drawn fields (drawn_field.h).
  DrawnField<bool> interactable{*this, true};  // false: greyed (Look::Disabled) and takes no clicks
  bool enabled = true;  // false: takes no clicks, drawn as is (the component is switched off)
  DrawnField<bool> pressed{*this, false};  // set by the front end while the pointer holds it down
  DrawnField<bool> focused{*this, false};  // set by the keyboard control while Tab has brought focus here (a ring)
  DrawnColor normalColor{*this, Color::white()};
  DrawnColor pressedColor{*this, {0.78f, 0.78f, 0.78f, 1.0f}};
  DrawnColor disabledColor{*this, {0.78f, 0.78f, 0.78f, 0.5f}};

  // Adds a handler without argument, or one called with `argument`; both kinds run in the order
  // bound.
  void bind(std::function<void()> handler);
  void bind(std::function<void(int)> handler, int argument);
  void clearBindings() { bindings_.clear(); }
  const std::vector<Binding>& bindings() const { return bindings_; }

  // True when a click would run the bindings now.
  bool clickable() const;
  // Runs every binding (see the top of this file); returns whether the button took the click.
  bool click();

  Look look() const;
  // The tint for the current look, multiplied into the image's colour by the front end.
  Color tint() const;

private:
  std::vector<Binding> bindings_;
};

}  // namespace engine
