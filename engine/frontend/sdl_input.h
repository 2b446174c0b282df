// The engine's input source on the window's events, polled once per frame (step 2 of the frame);
// the window system is pumped only when it may have events (event_pump.h).
// Besides the pointer and back key it notes what the frame loop acts on: the window closed, the
// full-screen key (F11), the capture key (F12), and the application going to the background.
#pragma once

#include <optional>

#include <SDL_events.h>

#include "engine/frontend/event_pump.h"
#include "engine/frontend/pointer_events.h"
#include "engine/input.h"

namespace engine::frontend {

class Window;

class SdlInput : public InputSource {
public:
  explicit SdlInput(const Window& window);
  FrameInput poll() override;

  // Set by poll; the frame loop reads and clears them.
  bool quit = false;
  bool toggleFullscreen = false;
  bool captureKey = false;
  bool redraw = false;         // the window was exposed or resized: draw even an unchanged frame
  std::optional<bool> paused;  // the application went to the background (true) or came back

private:
  void note(const SDL_Event& event);
  const Window& window_;
  EventPump pump_;
  PointerEvents events_;
  std::optional<SDL_Event> waiting_;  // refused by the last frame, first in the next
};

}  // namespace engine::frontend
