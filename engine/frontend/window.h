// The game's window: portrait-shaped, resizable, sharp on high-DPI screens, optionally full
// screen, with its SDL renderer. The canvas is letterboxed into it.
#pragma once

#include <optional>
#include <string>
#include <utility>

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
  // Into full screen, or back to the windowed size and place it had before.
  void toggleFullscreen();
  // The window's size and place when not in full screen (as it was before going full screen).
  WindowPlacement windowedPlacement() const;
  bool fullscreen() const;
  // The renderer's name ("opengl", "software" ...), for the log.
  std::string rendererName() const;

private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  WindowPlacement windowed_;  // the window's place and size before it went full screen
};

}  // namespace engine::frontend
