// Keyboard control of the UI: dialogs' default and cancel keys, Tab focus between buttons, and
// shortcut keys that click buttons. Runs as a frame hook (step 5 of the frame), before the
// components' frame handlers, so that a key it uses is gone when they look.
//
// Scope: the front-most shown Dialog (in drawing order: canvases by sorting order, then parents
// before children, later siblings on top), or the whole UI when none is shown. Only buttons inside
// the scope take keys, and a dialog in scope takes every key press and wheel notch of the frame:
// nothing under a modal dialog reacts to the keyboard.
//
// Each key press of the frame, in order:
//   Tab / Shift+Tab  moves the focus to the next / previous clickable button in scope, in drawing
//                    order, wrapping; the focused button has Button::focused set (drawn as a ring)
//   Enter / Space    clicks the focused button; with none, the scope dialog's default button
//   a shortcut       (KeyShortcut on a button's object) clicks that button when it is clickable
// Auto-repeats click nothing. Keys that nothing here takes stay in the frame for the components
// (the board's cell highlight reads the arrows, Enter and Space).
// The back key, when the scope dialog has a cancel button, clicks it and is taken from the scene
// (its release is not reported either); otherwise it is left to the scene's own back-key rules.
#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/input.h"

namespace engine {

class Button;
class Engine;

// Marks a panel as a dialog: it rises above earlier dialogs when shown, and scopes the keyboard.
class Dialog : public Component {
public:
  Button* defaultButton = nullptr;  // clicked by Enter or Space when no focused button takes them
  Button* cancelButton = nullptr;   // clicked by the back key; nullptr: the scene's rules decide
  void onCreate() override { gameObject().risesWhenShown = true; }
  // Takes the default and cancel buttons from these objects' buttons (nullptr: none).
  void setButtons(GameObject* defaultObject, GameObject* cancelObject = nullptr);
};

// A key (with or without Ctrl) that clicks the button on the same object.
struct KeyChord {
  Key key = Key::Enter;
  bool ctrl = false;
};

class KeyShortcut : public Component {
public:
  std::vector<KeyChord> keys;  // any of them clicks the button
};

class KeyboardControl {
public:
  explicit KeyboardControl(Engine& engine) : engine_(engine) {}

  // Adds the frame hook; the hook shares ownership of the control.
  static std::shared_ptr<KeyboardControl> install(Engine& engine);
  // One frame of keyboard control from the engine's current frame input.
  void frame();

  bool active = true;  // false: the hook does nothing
  // The focused button, or nullptr.
  Button* focused() const;
  // The front-most shown dialog, or nullptr.
  Dialog* frontDialog() const;

private:
  void focus(Button* button);
  void moveFocus(int step, const Dialog* scope);
  bool clickShortcut(const KeyPress& key, const Dialog* scope);

  Engine& engine_;
  ObjectRef focus_;
};

// Every shown object of the UI in drawing order (the keyboard's notion of what is in front).
std::vector<GameObject*> shownUiInDrawingOrder(Engine& engine);

}  // namespace engine
