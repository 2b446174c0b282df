// Folds the window's events into one frame's input.
#include "engine/frontend/pointer_events.h"

#include <optional>

namespace engine::frontend {
namespace {

bool isBackKey(const SDL_KeyboardEvent& k) {
  return k.keysym.sym == SDLK_ESCAPE || k.keysym.sym == SDLK_AC_BACK;
}

// The game's name for a key, or nothing for keys it does not read.
std::optional<Key> gameKey(SDL_Keycode sym) {
  // Counts on SDL's letter codes and the Key letters both running in alphabetical order without
  // gaps: SDLK_c is SDLK_a + 2 and becomes Key::A + 2.
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (sym - SDLK_a));
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_SPACE: return Key::Space;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    default: return std::nullopt;
  }
}

Vec2 at(int x, int y, const Letterbox& window) {
  return window.toCanvas({static_cast<float>(x), static_cast<float>(y)});
}

}  // namespace

// Held states and the pointer's position stay. Refused events must be folded again after this
// call, since the edges cleared here are what made fold() refuse them.
void PointerEvents::beginFrame() {
  frame_.pointerDown = frame_.pointerUp = false;
  frame_.backDown = frame_.backUp = false;
  frame_.keys.clear();
  frame_.wheel = {};
}

bool PointerEvents::fold(const SDL_Event& event, const Letterbox& window) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // A second press while held is taken without effect, so the press position stays that of the
      // first.
      if (event.button.button != SDL_BUTTON_LEFT || frame_.pointerHeld) return true;
      // For down, up, down in one frame, the third event stops here and is accepted once
      // beginFrame() has cleared pointerUp.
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
      if (const auto key = gameKey(event.key.keysym.sym)) {
        const Uint16 mod = event.key.keysym.mod;
        KeyPress press;
        press.key = *key;
        press.shift = (mod & KMOD_SHIFT) != 0;
        press.ctrl = (mod & KMOD_CTRL) != 0;
        press.alt = (mod & (KMOD_ALT | KMOD_GUI)) != 0;
        press.repeat = event.key.repeat != 0;
        frame_.keys.push_back(press);
        return true;
      }
      // Auto-repeats of a held back key are consumed, so holding it gives one press.
      if (!isBackKey(event.key) || event.key.repeat) return true;
      if (frame_.backUp || frame_.backDown) return false;
      frame_.backDown = frame_.backHeld = true;
      return true;
    case SDL_KEYUP:
      // Both back keys share one held state: the first release ends it, and a release with no
      // press held is ignored.
      if (!isBackKey(event.key) || !frame_.backHeld) return true;
      frame_.backUp = true;
      frame_.backHeld = false;
      return true;
    case SDL_MOUSEWHEEL: {
      // SDL negates the amounts when the direction is flipped, so y = -2 flipped adds +2 to the
      // sum.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      frame_.wheel = frame_.wheel + Vec2{static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)} * flip;
      return true;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // The release happens at the last known position. The real button-up, if it still comes,
        // finds nothing held and is ignored.
        if (frame_.pointerHeld) frame_.pointerUp = true, frame_.pointerHeld = false;
        if (frame_.backHeld) frame_.backUp = true, frame_.backHeld = false;
      }
      return true;
    default:
      return true;
  }
}

}  // namespace engine::frontend
