// Pumps the window system's events into SDL's queue once per frame, or skips the pump when it can
// have nothing to bring. On X11 a pump costs several reads of the display connection and Xlib's
// locking even when no event came (the bulk of a still frame's input step); so the pump runs only
// when the connection has bytes to read or Xlib already holds events, in the frame after one that
// read events, and at least every `kMaxSkip` (SDL's own periodic work there: signals turned into a
// quit event, the screen saver, focus changes it applies late, requests it left unflushed). Other
// video drivers pump every frame.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace engine::frontend {

class EventPump {
public:
  explicit EventPump(SDL_Window* window);
  // Brings the window system's events into SDL's queue if there may be any.
  void pump();
  // Tells the pump that the last frame's events were not all quiet (it pumps again next frame).
  void busy() { busy_ = true; }
  // Whether pumps can be skipped here (the X11 driver).
  bool skips() const { return fd_ >= 0; }

  static constexpr std::uint64_t kMaxSkipMs = 100;

private:
  bool mayHaveEvents() const;

  [[maybe_unused]] void* display_ = nullptr;  // the X11 display, when SDL runs on X11
  int fd_ = -1;              // its connection
  std::uint64_t lastPumpMs_ = 0;
  bool busy_ = true;
};

}  // namespace engine::frontend
