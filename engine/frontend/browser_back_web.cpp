// The browser's back gesture as the back key.
#include <SDL.h>
#include <emscripten.h>

#include "engine/frontend/browser_back.h"

namespace {

// Listens once; returns the back gestures since the last call. Browsers skip, going back, history
// entries that a page added without the player's doing, so the entry is added at an input event.
EM_JS(int, pushers_take_back_gestures, (), {
  var back = Module.pushersBack;
  if (!back) {
    back = Module.pushersBack = {armed: false, presses: 0};
    var arm = function() {
      if (back.armed) return;
      back.armed = true;
      history.pushState({pushers: true}, "");
    };
    ["pointerdown", "touchstart", "keydown"].forEach(function(type) {
      window.addEventListener(type, arm, {capture: true, passive: true});
    });
    window.addEventListener("popstate", function() {
      if (!back.armed) return;
      back.armed = false;
      back.presses++;
    });
  }
  var presses = back.presses;
  back.presses = 0;
  return presses;
});

void pushBackKey(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = SDLK_AC_BACK;
  e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  SDL_PushEvent(&e);
}

}  // namespace

namespace engine::frontend {

void pushBrowserBackPresses() {
  for (int n = pushers_take_back_gestures(); n > 0; --n) {
    pushBackKey(SDL_KEYDOWN);
    pushBackKey(SDL_KEYUP);
  }
}

}  // namespace engine::frontend
