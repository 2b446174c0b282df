// The UI as drawn.
#include "engine/frontend/ui_tree.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace engine::frontend {
namespace {

// Flattens the canvas trees into one list of UI elements. Active canvases with no canvas above
// them are gathered and sorted, then each one's children are walked depth first, carrying down the
// canvas, the depth and the clip box. Scroll areas narrow that clip for what lies beneath them.
// The box helpers serve this walk and other callers.
bool insideAnotherCanvas(const GameObject& o) {
  for (const GameObject* p = o.parent(); p; p = p->parent())
    if (p->getComponent<Canvas>()) return true;
  return false;
}

// Adds the object before its children, which gives the parent-first order. The clip is passed by
// value, so narrowing it here affects this subtree and not the siblings.
void visit(GameObject& o, const Canvas* canvas, int depth, std::optional<Box> clip, std::vector<UiElement>& out) {
  if (!o.activeSelf() || o.isBeingDestroyed()) return;
  UiElement e;
  e.object = &o;
  e.canvas = canvas;
  e.depth = depth;
  // Stored before this object's own viewport is applied: a scroll area is clipped by the areas
  // around it, not by itself.
  e.clip = clip;
  if (const auto* rect = o.getComponent<UiRect>()) {
    e.box = rect->canvasBox();
    e.image = o.getComponent<Image>();
    e.text = o.getComponent<Text>();
    e.button = o.getComponent<Button>();
    e.scroll = o.getComponent<ScrollRect>();
    out.push_back(e);
  }
  if (const auto* scroll = o.getComponent<ScrollRect>()) {
    const Box view = viewportBox(*scroll);
    clip = clip ? intersect(*clip, view) : view;
  }
  // Depth grows through objects without a UiRect too, so depths in the list can skip a number.
  for (GameObject* child : o.children()) visit(*child, canvas, depth + 1, clip, out);
}

}  // namespace

std::vector<UiElement> collectUi(Engine& engine) {
  std::vector<std::pair<GameObject*, const Canvas*>> canvases;
  for (GameObject* o : engine.objects())
    if (const auto* c = o->getComponent<Canvas>())
      if (o->activeInHierarchy() && !insideAnotherCanvas(*o)) canvases.emplace_back(o, c);
  // Stability keeps canvases of equal order in the sequence engine.objects() gave them.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const auto& a, const auto& b) { return a.second->sortingOrder < b.second->sortingOrder; });
  std::vector<UiElement> out;
  for (const auto& [object, canvas] : canvases)
    for (GameObject* child : object->children()) visit(*child, canvas, 1, std::nullopt, out);
  return out;
}

// All four edges count as inside, so a point on a border shared by two boxes is in both.
bool contains(const Box& box, Vec2 p) {
  return p.x >= box.min.x && p.y >= box.min.y && p.x <= box.max().x && p.y <= box.max().y;
}

Box intersect(const Box& a, const Box& b) {
  const Vec2 lo{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)};
  const Vec2 hi{std::min(a.max().x, b.max().x), std::min(a.max().y, b.max().y)};
  // For spans 0 to 10 and 20 to 30, lo is 20 and hi is 10; the clamp turns the -10 into size 0.
  return {lo, {std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)}};
}

Box viewportBox(const ScrollRect& scroll) {
  // Without a viewport set, the scroll object's own box is used; without a UiRect there, the whole
  // canvas.
  const GameObject& view = scroll.viewport ? *scroll.viewport.value() : scroll.gameObject();
  if (const auto* rect = view.getComponent<UiRect>()) return rect->canvasBox();
  return {{0.0f, 0.0f}, {kCanvasWidth, kCanvasHeight}};
}

}  // namespace engine::frontend
