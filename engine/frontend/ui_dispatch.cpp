// Pointer dispatch to the UI.
#include "engine/frontend/ui_dispatch.h"

#include "engine/engine.h"
#include "engine/frontend/letterbox.h"
#include "engine/frontend/picture_book.h"
#include "engine/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"

namespace engine::frontend {
namespace {

// The climb stops at the canvas object without looking at it. The nearest button is returned even
// if it cannot be clicked; hitTest decides that.
Button* buttonAbove(GameObject* o) {
  for (; o && !o->getComponent<Canvas>(); o = o->parent())
    if (auto* b = o->getComponent<Button>()) return b;
  return nullptr;
}

// An area whose viewport misses the point is passed over, and the search goes on to the areas
// around it.
ScrollRect* scrollAbove(GameObject* o, Vec2 point) {
  for (; o && !o->getComponent<Canvas>(); o = o->parent())
    if (auto* s = o->getComponent<ScrollRect>())
      if (contains(viewportBox(*s), point)) return s;
  return nullptr;
}

}  // namespace

PointerHit hitTest(const std::vector<UiElement>& elements, Vec2 point, const PictureBook& pictures) {
  PointerHit hit;
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    const UiElement& e = *it;
    if (e.clip && !contains(*e.clip, point)) continue;
    const bool image = e.image && e.image->enabled;
    const bool inside = contains(e.box, point);
    const bool modal = image && pictures.find(e.image->sprite).modal;
    // A modal picture passes even when the point is outside its box, but only while its image is
    // enabled.
    if (!((image || e.button) && inside) && !modal) continue;
    hit.target = e.object;
    // Outside its box a modal picture is hit with no button and no scroll area, so the pointer is
    // swallowed.
    if (inside) {
      Button* b = buttonAbove(e.object);
      // A nearest button that is not clickable ends the search; one further up is not tried.
      hit.button = b && b->clickable() ? b : nullptr;
      hit.scroll = scrollAbove(e.object, point);
    }
    return hit;
  }
  // Reached only when nothing took the pointer, so that empty space inside a viewport can still be
  // dragged.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    if (it->scroll && contains(viewportBox(*it->scroll), point) && (!it->clip || contains(*it->clip, point))) {
      hit.scroll = it->scroll;
      return hit;
    }
  return hit;
}

std::shared_ptr<UiDispatch> UiDispatch::install(Engine& engine, const PictureBook& pictures) {
  auto dispatch = std::make_shared<UiDispatch>(engine, pictures);
  engine.addFrameHook([dispatch] { dispatch->frame(); });
  return dispatch;
}

// The button is looked up through its object each time, so one removed during a gesture gives
// nullptr.
Button* UiDispatch::pressedButton() const {
  GameObject* o = pressed_.get();
  return o && !o->isBeingDestroyed() ? o->getComponent<Button>() : nullptr;
}

ScrollRect* UiDispatch::scrollArea() const {
  GameObject* o = scroll_.get();
  return o && !o->isBeingDestroyed() ? o->getComponent<ScrollRect>() : nullptr;
}

bool UiDispatch::overlayShown() const {
  for (const GameObject* o : engine_.objects())
    if (const auto* c = o->getComponent<Canvas>(); c && c->sortingOrder >= overlayOrder && o->activeInHierarchy())
      return true;
  return false;
}

void UiDispatch::frame() {
  // A copy: the engine's own input may be emptied below while this dispatch still works from the
  // full one.
  const FrameInput in = engine_.input().frame();
  if (!active) return;
  const bool anyInput = in.pointerDown || in.pointerHeld || in.pointerUp || in.backDown || in.backHeld || in.backUp ||
                        !in.keys.empty() || !(in.wheel == Vec2{});
  const bool overlay = anyInput && overlayShown();
  if (overlay) {
    FrameInput none;
    // The pointer's position is kept; the presses, keys and wheel are withheld from whatever reads
    // the input later.
    none.pointer = in.pointer;
    engine_.input().setFrame(none);
  }
  if (!in.pointerDown && !tracking_) return;
  const Vec2 point = pixelsToUnits(in.pointer);
  std::vector<UiElement> elements = collectUi(engine_);
  // A button beneath that was pressed before the overlay appeared can no longer be hit, so
  // releasing over it does not click.
  if (overlay)
    std::erase_if(elements, [this](const UiElement& e) { return !e.canvas || e.canvas->sortingOrder < overlayOrder; });

  if (in.pointerDown) {
    if (Button* old = pressedButton()) old->pressed = false;
    const PointerHit hit = hitTest(elements, point, pictures_);
    pressed_ = hit.button ? &hit.button->gameObject() : nullptr;
    scroll_ = hit.scroll ? &hit.scroll->gameObject() : nullptr;
    if (hit.button) hit.button->pressed = true;
    downAt_ = last_ = point;
    tracking_ = true;
    dragging_ = false;
  }

  ScrollRect* scroll = scrollArea();
  // With the threshold at 12, a move of exactly 12 units is still a press and 13 starts a drag.
  if (!dragging_ && scroll && (point - downAt_).length() > dragThreshold) {
    if (Button* b = pressedButton()) b->pressed = false;
    pressed_ = nullptr;
    // If the area refuses the drag it is forgotten for this gesture, and as the press is already
    // dropped, the release clicks nothing.
    dragging_ = scroll->beginDrag(downAt_);
    if (!dragging_) scroll_ = nullptr;
  }
  if (dragging_ && scroll && !(point == last_)) scroll->drag(point);
  last_ = point;

  // Looked up again because starting a drag clears pressed_.
  Button* button = pressedButton();
  // Tested anew each frame, so the press goes away when the pointer slides off and returns when it
  // comes back.
  if (button && !dragging_) button->pressed = hitTest(elements, point, pictures_).button == button;

  // A pointer that is no longer held ends the gesture even without a pointerUp, but only a
  // pointerUp can click.
  if (in.pointerUp || !in.pointerHeld) {
    if (dragging_) {
      if (scroll) scroll->endDrag();
    } else if (button) {
      const bool over = button->pressed;
      button->pressed = false;
      if (over && in.pointerUp) button->click();
    }
    pressed_ = nullptr;
    scroll_ = nullptr;
    tracking_ = false;
    dragging_ = false;
  }
}

}  // namespace engine::frontend
