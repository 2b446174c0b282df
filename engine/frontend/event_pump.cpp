// Pumps the window system's events, skipping pumps that cannot bring any.
#include "engine/frontend/event_pump.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
#include <poll.h>
#define PUSHERS_X11_PUMP 1
#endif

namespace engine::frontend {

EventPump::EventPump(SDL_Window* window) {
#ifdef PUSHERS_X11_PUMP
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 &&
      info.info.x11.display) {
    display_ = info.info.x11.display;
    fd_ = ConnectionNumber(info.info.x11.display);
  }
#else
  (void)window;
#endif
}

bool EventPump::mayHaveEvents() const {
#ifdef PUSHERS_X11_PUMP
  // Events Xlib read off the connection while answering another call wait in its own queue.
  if (QLength(static_cast<Display*>(display_)) > 0) return true;
  pollfd p{fd_, POLLIN, 0};
  return poll(&p, 1, 0) != 0;  // bytes to read, a closed connection or an error: SDL sees to it
#else
  return true;
#endif
}

void EventPump::pump() {
  const std::uint64_t now = SDL_GetTicks64();
  if (fd_ >= 0 && !busy_ && now - lastPumpMs_ < kMaxSkipMs && !mayHaveEvents()) return;
  SDL_PumpEvents();
  lastPumpMs_ = now;
  busy_ = false;
}

}  // namespace engine::frontend
