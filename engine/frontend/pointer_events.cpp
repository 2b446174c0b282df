// Folds the window's events into one frame's input.
#include "engine/frontend/pointer_events.h"

namespace engine::frontend {
namespace {

bool isBackKey(const SDL_KeyboardEvent& k) {
  return k.keysym.sym == SDLK_ESCAPE || k.keysym.sym == SDLK_AC_BACK;
}

Vec2 at(int x, int y, const Letterbox& window) {
  return window.toCanvas({static_cast<float>(x), static_cast<float>(y)});
}

}  // namespace

void PointerEvents::beginFrame() {
  frame_.pointerDown = frame_.pointerUp = false;
  frame_.backDown = frame_.backUp = false;
}

bool PointerEvents::fold(const SDL_Event& event, const Letterbox& window) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT || frame_.pointerHeld) return true;
      if (frame_.pointerUp) return false;
      frame_.pointerDown = frame_.pointerHeld = true;
      frame_.pointer = at(event.button.x, event.button.y, window);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT || !frame_.pointerHeld) return true;
      if (frame_.pointerUp) return false;
      frame_.pointerUp = true;
      frame_.pointerHeld = false;
      frame_.pointer = at(event.button.x, event.button.y, window);
      return true;
    case SDL_MOUSEMOTION:
      // After a release the position stays where it went up, for this frame's click.
      if (frame_.pointerUp) return false;
      frame_.pointer = at(event.motion.x, event.motion.y, window);
      return true;
    case SDL_KEYDOWN:
      if (!isBackKey(event.key) || event.key.repeat) return true;
      if (frame_.backUp || frame_.backDown) return false;
      frame_.backDown = frame_.backHeld = true;
      return true;
    case SDL_KEYUP:
      if (!isBackKey(event.key) || !frame_.backHeld) return true;
      frame_.backUp = true;
      frame_.backHeld = false;
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        if (frame_.pointerHeld) frame_.pointerUp = true, frame_.pointerHeld = false;
        if (frame_.backHeld) frame_.backUp = true, frame_.backHeld = false;
      }
      return true;
    default:
      return true;
  }
}

}  // namespace engine::frontend
