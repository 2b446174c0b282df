// Builders for the menu scenes' UI objects.
#include "menus/ui_build.h"

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/keyboard.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "menus/menu_pictures.h"

namespace menus {

using engine::GameObject;
using engine::Vec2;

// Stands at the origin and looks at the plane z = 0, where uiBox places its objects, from ten
// units away.
GameObject& menuCamera(engine::Engine& e) {
  GameObject& object = e.createObject("Main Camera");
  object.setTag("MainCamera");
  object.setPosition({0.0f, 0.0f, -10.0f});
  auto& camera = object.addComponent<engine::Camera>();
  // The orthographic size is half the visible height: 960 for a canvas 1920 high, which makes one
  // world unit equal one canvas unit.
  camera.orthographicSize = engine::kCanvasHeight * 0.5f;
  camera.background = kBackdrop;
  return object;
}

GameObject& canvasRoot(engine::Engine& e, std::string name, int sortingOrder) {
  GameObject& object = e.createObject(std::move(name));
  object.addComponent<engine::Canvas>().sortingOrder = sortingOrder;
  return object;
}

// The position is local, so a box moves with its parent; {0, 0} puts its pivot on the parent's
// pivot.
GameObject& uiBox(engine::Engine& e, GameObject& parent, std::string name, Vec2 position, Vec2 size) {
  GameObject& object = e.createObject(std::move(name), &parent);
  auto& rect = object.addComponent<engine::UiRect>();
  rect.sizeDelta = size;
  object.setLocalPosition({position.x, position.y, 0.0f});
  return object;
}

GameObject& uiFill(engine::Engine& e, GameObject& parent, std::string name) {
  GameObject& object = e.createObject(std::move(name), &parent);
  auto& rect = object.addComponent<engine::UiRect>();
  // The anchors span the parent from corner to corner and sizeDelta adds nothing to that, so the
  // box takes the parent's size: 600 x 400 in a parent of 600 x 400. A nonzero sizeDelta would
  // make it larger or smaller than the parent by that amount.
  rect.anchorMin = {0.0f, 0.0f};
  rect.anchorMax = {1.0f, 1.0f};
  rect.sizeDelta = {0.0f, 0.0f};
  return object;
}

// Returns the Text component rather than its object, so that callers can go on setting it, as
// button and panel do with bold. The object in the scene owns it.
engine::Text& label(engine::Engine& e, GameObject& parent, std::string name, std::string text, Vec2 position,
                    Vec2 size, float fontSize, engine::Color color, engine::Alignment alignment) {
  auto& t = uiBox(e, parent, std::move(name), position, size).addComponent<engine::Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  t.color = color;
  t.alignment = alignment;
  return t;
}

engine::Image& image(engine::Engine& e, GameObject& parent, std::string name, std::string_view sprite,
                     Vec2 position, Vec2 size, engine::Color color) {
  auto& img = uiBox(e, parent, std::move(name), position, size).addComponent<engine::Image>();
  img.sprite = std::string(sprite);
  img.color = color;
  return img;
}

GameObject& button(engine::Engine& e, GameObject& parent, std::string name, std::string caption, Vec2 position,
                   Vec2 size, std::function<void()> onClick, std::string_view sprite, engine::Color face) {
  GameObject& object = uiBox(e, parent, std::move(name), position, size);
  auto& img = object.addComponent<engine::Image>();
  img.sprite = std::string(sprite);
  img.color = face;
  object.addComponent<engine::Button>().bind(std::move(onClick));
  // The caption is a child with the button's full size, so it moves and hides with the face. Its
  // font follows the height: a button 120 high gets 43.2. An empty caption creates no child, so
  // looking up "Text" under such a button finds nothing.
  if (!caption.empty()) label(e, object, "Text", std::move(caption), {0.0f, 0.0f}, size, size.y * 0.36f).bold = true;
  return object;
}

GameObject& panel(engine::Engine& e, GameObject& parent, std::string name, std::string title, Vec2 size) {
  GameObject& object = uiBox(e, parent, std::move(name), {0.0f, 0.0f}, size);
  auto& img = object.addComponent<engine::Image>();
  img.sprite = std::string(pictures::kPanel);
  img.color = {0.16f, 0.18f, 0.24f, 1.0f};
  // The title is placed from the panel's centre. For a panel of 900 x 1200 its middle is at y =
  // 600 - 90 = 510 and its box is 820 x 100, which leaves 40 units free above it and at either
  // side.
  label(e, object, "Title", std::move(title), {0.0f, size.y * 0.5f - 90.0f}, {size.x - 80.0f, 100.0f}, 64.0f).bold =
      true;
  object.addComponent<engine::Dialog>();
  // Hiding the panel also hides whatever is added under it later, so a scene can fill it without
  // anything showing before it is opened.
  object.setActive(false);
  return object;
}

void dialogKeys(GameObject& panel, GameObject* defaultButton, GameObject* cancelButton) {
  // Without an engine::Dialog on the object the call does nothing, so the object should come from
  // panel(), which adds one.
  if (auto* d = panel.getComponent<engine::Dialog>()) d->setButtons(defaultButton, cancelButton);
}

}  // namespace menus
