// Small builders for the menu scenes' UI objects: boxes, labels, images, buttons and panels, placed
// by their pivot on the 1080 x 1920 canvas (origin at the parent's pivot, y up).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/ui/alignment.h"

namespace engine {
class Engine;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace menus {

inline constexpr engine::Color kInk{0.12f, 0.13f, 0.17f, 1.0f};       // dark text on light faces
inline constexpr engine::Color kPaper{0.96f, 0.96f, 0.97f, 1.0f};     // light text on dark faces
inline constexpr engine::Color kMuted{0.62f, 0.65f, 0.72f, 1.0f};     // secondary text
inline constexpr engine::Color kAccent{0.98f, 0.75f, 0.18f, 1.0f};    // gold
// Button faces dark enough for light captions (at least 4.5:1, tests/contrast_test.cpp).
inline constexpr engine::Color kButtonBlue{0.12f, 0.36f, 0.72f, 1.0f};
inline constexpr engine::Color kButtonGreen{0.13f, 0.45f, 0.3f, 1.0f};
inline constexpr engine::Color kButtonViolet{0.45f, 0.26f, 0.75f, 1.0f};
inline constexpr engine::Color kLockedText{0.75f, 0.78f, 0.85f, 1.0f};  // on a locked button's cover
inline constexpr engine::Color kBackdrop{0.11f, 0.12f, 0.16f, 1.0f};  // behind every menu

// The scene's camera: one world unit per canvas unit, centred on the canvas, so that world-space
// lines line up with the UI.
engine::GameObject& menuCamera(engine::Engine& e);
// A root object with a Canvas.
engine::GameObject& canvasRoot(engine::Engine& e, std::string name, int sortingOrder = 0);

// An object with a UiRect of `size` whose pivot lies at `position`.
engine::GameObject& uiBox(engine::Engine& e, engine::GameObject& parent, std::string name, engine::Vec2 position,
                          engine::Vec2 size);
// A box that fills its parent.
engine::GameObject& uiFill(engine::Engine& e, engine::GameObject& parent, std::string name);

engine::Text& label(engine::Engine& e, engine::GameObject& parent, std::string name, std::string text,
                    engine::Vec2 position, engine::Vec2 size, float fontSize, engine::Color color = kPaper,
                    engine::Alignment alignment = engine::Alignment::MiddleCenter);
engine::Image& image(engine::Engine& e, engine::GameObject& parent, std::string name, std::string_view sprite,
                     engine::Vec2 position, engine::Vec2 size, engine::Color color = engine::Color::white());
// A button with an image face and, unless `caption` is empty, a centred caption "Text".
engine::GameObject& button(engine::Engine& e, engine::GameObject& parent, std::string name, std::string caption,
                           engine::Vec2 position, engine::Vec2 size, std::function<void()> onClick,
                           std::string_view sprite = "button", engine::Color face = kButtonBlue);
// A hidden dialog panel with a title; it carries an engine::Dialog for its keys (set its buttons with
// dialogKeys).
engine::GameObject& panel(engine::Engine& e, engine::GameObject& parent, std::string name, std::string title,
                          engine::Vec2 size);

// Enter or Space on the dialog `panel` presses `defaultButton`; the back key presses `cancelButton`
// (nullptr: the screen's own back-key rules apply).
void dialogKeys(engine::GameObject& panel, engine::GameObject* defaultButton, engine::GameObject* cancelButton = nullptr);

}  // namespace menus
