// The engine's input source on the window's events.
#include "engine/frontend/sdl_input.h"

#include <SDL.h>

#include "engine/frontend/browser_back.h"
#include "engine/frontend/window.h"

namespace engine::frontend {

// Turns queued SDL events into one FrameInput per poll. Each event first sets the frame loop's
// flags through note, then is folded into the pointer state. A refused fold ends the reading, and
// that event opens the next poll, which keeps the events in order.
SdlInput::SdlInput(const Window& window) : window_(window), pump_(window.window()) {}

void SdlInput::note(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: quit = true; break;
    case SDL_KEYDOWN:
      // Holding F11 down asks for one toggle, not one per key repeat.
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_F11) toggleFullscreen = true;
      if (e.key.keysym.sym == SDLK_F12) captureKey = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND: paused = true; break;
    case SDL_APP_DIDENTERFOREGROUND: paused = false; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) paused = true;
      if (e.window.event == SDL_WINDOWEVENT_RESTORED) paused = false;
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) redraw = true;
      break;
    default: break;
  }
}

FrameInput SdlInput::poll() {
  events_.beginFrame();
  const Letterbox box = window_.pointerBox();
  // This event was noted when it was read, so it is only folded here; noting it again could raise
  // a flag the frame loop has already cleared.
  if (waiting_) {
    events_.fold(*waiting_, box);
    waiting_.reset();
  }
  pushBrowserBackPresses();
  pump_.pump();
  SDL_Event e;
  bool read = false;
  // Taken singly, so that whatever follows a refused event stays in SDL's queue.
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    read = true;
    note(e);
    if (!events_.fold(e, box)) {
      waiting_ = e;
      break;
    }
  }
  if (read) pump_.busy();
  return events_.frame();
}

}  // namespace engine::frontend
