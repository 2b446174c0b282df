// The layout box of a UI object.
#include "engine/ui/ui_rect.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

constexpr ParentBox kCanvasBox{{kCanvasWidth, kCanvasHeight}, {0.5f, 0.5f}};

// Where an object's pivot lies on the canvas, the scale it draws at, and the box it gives its
// children.
struct Frame {
  Vec2 pivotOnCanvas;
  Vec2 scale;
  ParentBox box;
};

Frame frameOf(const GameObject* object) {
  if (!object || object->getComponent<Canvas>())
    return {{kCanvasWidth * 0.5f, kCanvasHeight * 0.5f}, {1.0f, 1.0f}, kCanvasBox};
  const Frame parent = frameOf(object->parent());
  const Vec3 p = object->localPosition();
  const Vec3 s = object->localScale();
  Frame f{parent.pivotOnCanvas + mul(parent.scale, {p.x, p.y}), mul(parent.scale, {s.x, s.y}), parent.box};
  // The parent's frame already holds the box that this rect's size is measured in.
  if (const auto* rect = object->getComponent<UiRect>())
    f.box = {mul(rect->anchorMax.value() - rect->anchorMin.value(), parent.box.size) + rect->sizeDelta.value(), rect->pivot};
  return f;
}

}  // namespace

ParentBox childSpaceOf(const GameObject* object) { return frameOf(object).box; }

Vec2 UiRect::size() const {
  const ParentBox parent = childSpaceOf(gameObject().parent());
  return mul(anchorMax.value() - anchorMin.value(), parent.size) + sizeDelta.value();
}

Box UiRect::localBox() const {
  const Vec2 s = size();
  return {Vec2{} - mul(pivot, s), s};
}

namespace {

// The anchors' reference point in the parent's space (measured from the parent's pivot).
Vec2 anchorReference(const UiRect& rect) {
  const ParentBox parent = childSpaceOf(rect.gameObject().parent());
  const Vec2 parentMin = Vec2{} - mul(parent.pivot, parent.size);
  const Vec2 fraction = rect.anchorMin.value() + mul(rect.anchorMax.value() - rect.anchorMin.value(), rect.pivot);
  return parentMin + mul(fraction, parent.size);
}

}  // namespace

Vec2 UiRect::anchoredPosition() const { return gameObject().localPosition().xy() - anchorReference(*this); }

void UiRect::setAnchoredPosition(Vec2 position) {
  const Vec2 p = position + anchorReference(*this);
  gameObject().setLocalPosition({p.x, p.y, gameObject().localPosition().z});
}

Box UiRect::canvasBox() const {
  const Frame f = frameOf(&gameObject());
  const Vec2 scaled = mul(size(), f.scale);
  return {f.pivotOnCanvas - mul(pivot, scaled), scaled};
}

GameObject& addUiBox(Engine& engine, GameObject& parent, std::string name, Vec2 position, Vec2 size) {
  GameObject& object = engine.createObject(std::move(name), &parent);
  auto& rect = object.addComponent<UiRect>();
  rect.sizeDelta = size;
  rect.setAnchoredPosition(position);
  return object;
}

}  // namespace engine
