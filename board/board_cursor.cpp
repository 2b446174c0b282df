// The board's keyboard highlight.
#include "board/board_cursor.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/ui/sprite.h"

namespace board {

// Turns queued key presses into steps over the cells and at most one pointer-down per frame. The
// ring sprite's enabled flag doubles as the state that decides whether a key only reveals the
// highlight or acts on it.
void BoardCursor::onCreate() {
  ring = &gameObject().addComponent<engine::Sprite>();
  ring->shape = engine::Sprite::Shape::RoundedRect;
  ring->size = {1.0f, 1.0f};
  ring->cornerRadius = 0.14f;
  ring->outline = 0.09f;
  ring->color = {1.0f, 0.85f, 0.3f, 1.0f};  // the focus ring's colour
  ring->sortingOrder = 50;                   // above the pieces and their arms
  ring->enabled = false;
}

bool BoardCursor::shown() const { return ring && ring->enabled; }

void BoardCursor::onFrame() {
  engine::Input& input = engine().input();
  bool tap = false;
  // The index advances only past keys left for others; takeKey(i) removes the entry, so the next
  // one slides into the same slot.
  for (std::size_t i = 0; i < input.keys().size();) {
    const engine::KeyPress k = input.keys()[i];
    int dx = 0, dy = 0;
    switch (k.key) {
      case engine::Key::Left: dx = -1; break;
      case engine::Key::Right: dx = 1; break;
      case engine::Key::Up: dy = 1; break;
      case engine::Key::Down: dy = -1; break;
      case engine::Key::Enter:
      case engine::Key::Space: break;
      default: ++i; continue;
    }
    if (k.ctrl || k.alt) {
      ++i;
      continue;
    }
    // shown() is read before the ring is enabled below, so a revealing key does nothing else. With
    // the ring hidden at (0, 0), Right then Enter in one frame shows it, then taps (0, 0).
    if (dx == 0 && dy == 0) {
      // Enter or Space: a tap where the ring is, once it is in sight.
      tap = tap || (shown() && !k.repeat);
    } else if (shown()) {
      x = std::clamp(x + dx, 0, 5);
      y = std::clamp(y + dy, 0, 7);
    }
    if (ring) ring->enabled = true;
    input.takeKey(i);
  }
  gameObject().setPosition({static_cast<float>(x), static_cast<float>(y), 0.0f});
  if (!tap) return;
  engine::Camera* camera = engine::Camera::main(engine());
  if (!camera) return;
  // Edits a copy of the frame, so its other input survives the added tap.
  engine::FrameInput frame = input.frame();
  frame.pointerDown = true;
  frame.pointer = camera->worldToScreen({static_cast<float>(x), static_cast<float>(y), 0.0f});
  input.setFrame(std::move(frame));
}

}  // namespace board
