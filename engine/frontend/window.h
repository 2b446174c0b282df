// The game's window: portrait-shaped, resizable, sharp on high-DPI screens, optionally full
// screen, with its SDL renderer. The canvas is letterboxed into it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SDL_events.h>

#include "engine/frontend/letterbox.h"
#include "engine/frontend/window_memory.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine::frontend {

struct WindowOptions {
  std::string title = "Pushers";
  int width = 0;   // window points; 0: fit a portrait window into the screen
  int height = 0;
  bool fullscreen = false;
  std::string iconPng;      // the window's icon as the bytes of a PNG file; "": none
  std::string windowClass;  // the class the desktop knows the window by ("": SDL's own), set unless
                            // SDL_VIDEO_X11_WMCLASS is already
  // The top-left corner to open at; used only when the window would show on a screen there.
  std::optional<std::pair<int, int>> position;
};

class Window {
public:
  // Starts SDL's video and opens the window; throws std::runtime_error when it cannot, and when
  // there is no display (SDL's off-screen drivers are used only when SDL_VIDEODRIVER asks for them).
  explicit Window(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // The canvas in the renderer's pixels (for drawing) and in window points (for the pointer).
  Letterbox drawingBox() const;
  Letterbox pointerBox() const;
  // Into full screen, or back to the windowed size and place it had before. The window's new size
  // holds at once (window points), but the events of the change are held back, the news of the
  // new size among them, on which the software renderer makes the window's pixels anew: that is
  // left to a later frame (deliverHeldEvents()). Until then the renderer's output is as it was.
  void toggleFullscreen();
  // Sends the events that toggleFullscreen() held back, in order (to SDL's watchers, the
  // renderer's among them, and its queue); a frame at the new size is drawn only after this.
  void deliverHeldEvents();
  // The window's size and place when not in full screen (as it was before going full screen).
  WindowPlacement windowedPlacement() const;
  bool fullscreen() const;
  // The renderer's name ("opengl", "software" ...), for the log.
  std::string rendererName() const;

private:
  // The calls of toggleFullscreen(), while its filter holds the events.
  void switchFullscreen();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  WindowPlacement windowed_;  // the window's place and size before it went full screen
  std::vector<SDL_Event> held_;  // events held back by toggleFullscreen()
};

}  // namespace engine::frontend
