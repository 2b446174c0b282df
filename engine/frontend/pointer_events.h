// Folds the window's events into one frame's input: the left mouse button (touches arrive as mouse
// events too) as the primary pointer, in canvas pixels, Escape or the Android back key as the
// back key, the keys the game reads (letters, Enter, Space, Tab, Backspace, arrows; auto-repeats
// marked) in the order pressed, and the wheel's notches summed.
//
// One frame holds at most one press and one release of each: an event that would press again
// after a release in the same frame is refused and waits for the next frame, so quick clicks are
// never lost or merged. Losing the window's focus releases a held pointer and back key.
#pragma once

#include <SDL_events.h>

#include "engine/frontend/letterbox.h"
#include "engine/input.h"

namespace engine::frontend {

class PointerEvents {
public:
  // Starts a new frame: the held states carry over, the edges are cleared.
  void beginFrame();
  // Adds an event; false when it must wait for the next frame. `window` maps window points to the
  // canvas. Events it does not know are taken and ignored.
  bool fold(const SDL_Event& event, const Letterbox& window);
  const FrameInput& frame() const { return frame_; }

private:
  FrameInput frame_;
};

}  // namespace engine::frontend
