// A dump of what is on screen as JSON.
#include "engine/frontend/ui_dump.h"

#include <nlohmann/json.hpp>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/frontend/ui_tree.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/line_renderer.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace engine::frontend {
namespace {

using nlohmann::json;

// Builds one JSON text from the live engine state in three passes. The UI pass turns the list from
// collectUi into objects in drawing order; a second pass walks down from root canvases to list the
// paths of UI objects that are switched off; a third goes over the active objects for sprites and
// lines. Small helpers turn vectors, boxes, colours and enums into JSON values. Boxes and sprite
// positions are written both in their own space and in window points, through the letterbox passed
// in.
json color(Color c) { return json::array({c.r, c.g, c.b, c.a}); }
json pair(Vec2 v) { return json::array({v.x, v.y}); }
json box(const Box& b) { return json::array({b.min.x, b.min.y, b.size.x, b.size.y}); }

std::string pathOf(const GameObject& o) {
  std::string path = o.name();
  // Walks up to the root and puts each ancestor's name in front, so a button "Ok" in "Panel" under
  // "Menu" gives "Menu/Panel/Ok". Siblings that share a name share a path.
  for (const GameObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

const char* fillName(Image::FillMethod m) {
  switch (m) {
    case Image::FillMethod::Horizontal: return "horizontal";
    case Image::FillMethod::Vertical: return "vertical";
    case Image::FillMethod::Radial: return "radial";
  }
  // Reached only by a value outside the enumerators; the dump then holds an empty name.
  return "";
}

const char* lookName(Button::Look l) {
  switch (l) {
    case Button::Look::Normal: return "normal";
    case Button::Look::Pressed: return "pressed";
    case Button::Look::Disabled: return "disabled";
  }
  return "";
}

const char* shapeName(Sprite::Shape s) {
  switch (s) {
    case Sprite::Shape::Rect: return "rect";
    case Sprite::Shape::RoundedRect: return "rounded";
    case Sprite::Shape::Circle: return "circle";
    case Sprite::Shape::Triangle: return "triangle";
  }
  return "";
}

// The fields above the component blocks are always present. A component block is added only when
// its pointer is set, so a reader must test for the key before using it.
json element(const UiElement& e, const Letterbox& window) {
  json j{{"name", e.object->name()},
         {"path", pathOf(*e.object)},
         {"depth", e.depth},
         {"canvasOrder", e.canvas ? e.canvas->sortingOrder.value() : 0},
         {"box", box(e.box)},
         {"window", box(unitsBoxToWindow(e.box, window))}};
  if (e.text)
    j["text"] = {{"text", e.text->text.value()}, {"color", color(e.text->color)}, {"fontSize", e.text->fontSize.value()},
                 {"enabled", e.text->enabled.value()}};
  if (e.image)
    j["image"] = {{"sprite", e.image->sprite.value()}, {"color", color(e.image->color)},
                  {"enabled", e.image->enabled.value()}, {"fill", e.image->fillAmount()},
                  {"fillMethod", fillName(e.image->fillMethod)}};
  if (e.button)
    j["button"] = {{"interactable", e.button->interactable.value()}, {"enabled", e.button->enabled},
                   {"pressed", e.button->pressed.value()},           {"clickable", e.button->clickable()},
                   {"look", lookName(e.button->look())}};
  if (e.scroll)
    j["scroll"] = {{"horizontal", e.scroll->horizontalNormalizedPosition()},
                   {"vertical", e.scroll->verticalNormalizedPosition()},
                   {"dragging", e.scroll->dragging()}};
  return j;
}

// Carries the hidden state down: once an ancestor is inactive, every descendant counts as hidden
// even if its own switch is on. With Panel off and its child Ok on, both paths are listed.
void hiddenBelow(const GameObject& o, bool hidden, json& out) {
  const bool h = hidden || !o.activeSelf();
  // An object without a UiRect is left out of the list, but the walk still goes on to its
  // children.
  if (h && o.getComponent<UiRect>()) out.push_back(pathOf(o));
  for (const GameObject* c : o.children()) hiddenBelow(*c, h, out);
}

}  // namespace

std::string uiDumpJson(Engine& engine, const Letterbox& window) {
  json j;
  j["frame"] = engine.time().frameCount;
  j["scene"] = engine.activeScene();
  j["timeScale"] = engine.time().timeScale;
  j["window"] = {{"width", window.outer.x}, {"height", window.outer.y}, {"scale", window.scale},
                 {"offset", pair(window.offset)}};

  json ui = json::array();
  // The order of this array is the drawing order, so later entries lie on top of earlier ones.
  for (const UiElement& e : collectUi(engine)) ui.push_back(element(e, window));
  j["ui"] = std::move(ui);

  json hidden = json::array();
  // Starts at parentless objects with a Canvas; nested canvases are met on the way down. The root
  // itself is not listed, but when it is inactive its children start as hidden.
  for (GameObject* o : engine.objects())
    if (!o->parent() && o->getComponent<Canvas>())
      for (const GameObject* c : o->children()) hiddenBelow(*c, !o->activeSelf(), hidden);
  j["hidden"] = std::move(hidden);

  // May be null, in which case sprites are still listed but without their "window" point.
  const Camera* camera = Camera::main(engine);
  json world = json::array();
  json lines = json::array();
  for (GameObject* o : engine.objects()) {
    if (!o->activeInHierarchy()) continue;
    // The first enabled sprite stands for the object (a target shows its ring or its pad).
    const Sprite* sprite = nullptr;
    // The loop runs over all components, and the !sprite test keeps the first match from being
    // replaced by later ones.
    for (const auto& c : o->components())
      if (const auto* s = dynamic_cast<const Sprite*>(c.get()); s && s->enabled && !sprite) sprite = s;
    if (sprite) {
      const Vec3 p = o->position();
      json w{{"name", o->name()}, {"tag", o->tag()}, {"position", pair(p.xy())}};
      if (camera) w["window"] = pair(window.toWindow(camera->worldToScreen(p)));
      w["sprite"] = {{"shape", shapeName(sprite->shape)}, {"color", color(sprite->color)},
                     {"sortingOrder", sprite->sortingOrder.value()}};
      // Present only when the object has an Animator.
      if (const auto* a = o->getComponent<Animator>()) w["state"] = a->state();
      world.push_back(std::move(w));
    }
    // A line needs two points to have ends. Only the first and last are written, so a line through
    // A, B and C shows as A to C.
    if (const auto* line = o->getComponent<LineRenderer>(); line && line->enabled && line->positionCount() >= 2)
      lines.push_back({{"object", o->name()},
                       {"from", pair(line->position(0).xy())},
                       {"to", pair(line->position(line->positionCount() - 1).xy())},
                       {"color", color(line->startColor)},
                       {"width", line->width.value()},
                       {"sortingOrder", line->sortingOrder.value()}});
  }
  j["world"] = std::move(world);
  j["lines"] = std::move(lines);
  // Indents by one space per level, which puts each value on its own line.
  return j.dump(1);
}

}  // namespace engine::frontend
