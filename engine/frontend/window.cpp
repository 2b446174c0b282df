// The game's window.
#include "engine/frontend/window.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "engine/log.h"
#include "engine/ui/canvas.h"

namespace engine::frontend {
namespace {

constexpr Vec2 kCanvas{kCanvasWidth, kCanvasHeight};

// A portrait window that fills most of the screen's height.
void defaultSize(int& w, int& h) {
  SDL_Rect usable{0, 0, 1280, 800};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  h = std::max(480, static_cast<int>(static_cast<float>(usable.h) * 0.9f));
  w = static_cast<int>(static_cast<float>(h) * kCanvasWidth / kCanvasHeight);
}

// True when the machine has a GPU render node. Without one, OpenGL would run on Mesa's software
// rasteriser, which costs more CPU and about 90 MB more memory than SDL's own software renderer.
// A browser's page has no /dev to look in: there the question is whether the page can draw through
// WebGL.
#ifdef __EMSCRIPTEN__
EM_JS(int, pushers_has_webgl, (), {
  try {
    return document.createElement("canvas").getContext("webgl") ? 1 : 0;
  } catch (error) {
    return 0;
  }
});
#endif

bool hasGpu() {
#ifdef __EMSCRIPTEN__
  static const bool webgl = pushers_has_webgl() != 0;  // asked once: each question makes a context
  return webgl;
#else
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
#endif
}

// Shows `png` as the window's icon (on X11 its _NET_WM_ICON); a picture that does not decode is
// logged and the window keeps the desktop's default.
void setIcon(SDL_Window* window, const std::string& png) {
  SDL_Surface* icon = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
  if (!icon) {
    Log::warning(std::string("window: the icon does not decode: ") + IMG_GetError());
    return;
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

// The screens attached now, in window points.
std::vector<ScreenArea> screens() {
  std::vector<ScreenArea> out;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r{};
    if (SDL_GetDisplayBounds(i, &r) == 0) out.push_back({r.x, r.y, r.w, r.h});
  }
  return out;
}

}  // namespace

Window::Window(const WindowOptions& options) {
  // SDL_RENDER_DRIVER, when set, chooses the renderer; otherwise no GPU means software drawing.
  const char* chosen = std::getenv("SDL_RENDER_DRIVER");
  if ((!chosen || !*chosen) && !hasGpu()) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // SDL reads the window class from the environment when it creates the window; the desktop
  // matches it to the launcher's StartupWMClass.
  if (!options.windowClass.empty()) {
    ::setenv("SDL_VIDEO_X11_WMCLASS", options.windowClass.c_str(), 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.windowClass.c_str(), 0);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
  // With no display SDL falls back to drawing off screen, and the game would run unseen. Those
  // drivers are taken only when SDL_VIDEODRIVER names them.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && (!asked || driver != asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set, or the "
                             "display cannot be reached); start the game from a desktop session");
  }
  int w = options.width, h = options.height;
  if (w <= 0 || h <= 0) defaultSize(w, h);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
  // SDL's software renderer in a browser paints a picture of the window's size in points at the
  // canvas's top left: without WebGL the canvas keeps one pixel per point, and the picture fills it.
  if (!hasGpu()) flags &= ~SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (options.position && showsOnAScreen({options.position->first, options.position->second, w, h}, screens()))
    std::tie(x, y) = *options.position;
  window_ = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
  windowed_ = {x, y, w, h};  // what leaving full screen returns to
  if (!window_) {
    const std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open the window: " + why);
  }
  SDL_SetWindowMinimumSize(window_, kMinimumWindowWidth, kMinimumWindowHeight);
  if (!options.iconPng.empty()) setIcon(window_, options.iconPng);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    const std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot create a renderer: " + why);
  }
}

Window::~Window() {
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Letterbox Window::drawingBox() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return Letterbox::fit(kCanvas, {static_cast<float>(w), static_cast<float>(h)});
}

Letterbox Window::pointerBox() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return Letterbox::fit(kCanvas, {static_cast<float>(w), static_cast<float>(h)});
}

WindowPlacement Window::windowedPlacement() const {
  if (fullscreen()) return windowed_;
  WindowPlacement p;
  SDL_GetWindowPosition(window_, &p.x, &p.y);
  SDL_GetWindowSize(window_, &p.w, &p.h);
  return p;
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::toggleFullscreen() {
  // While the calls run, every event SDL sends is taken out of its flow before its watchers (the
  // renderer's among them) see it, and kept. A change of SDL's event filter empties its queue:
  // what waits there is set aside meanwhile and put back as it was.
  std::vector<SDL_Event> waiting;
  for (SDL_Event e; SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;) waiting.push_back(e);
  SDL_EventFilter previous = nullptr;
  void* previousData = nullptr;
  if (SDL_GetEventFilter(&previous, &previousData) != SDL_TRUE) previous = nullptr;
  const auto hold = [](void* self, SDL_Event* e) -> int {
    static_cast<Window*>(self)->held_.push_back(*e);
    return 0;
  };
  SDL_SetEventFilter(hold, this);
  switchFullscreen();
  SDL_SetEventFilter(previous, previous ? previousData : nullptr);
  if (!waiting.empty()) SDL_PeepEvents(waiting.data(), static_cast<int>(waiting.size()), SDL_ADDEVENT, 0, 0);
}

void Window::deliverHeldEvents() {
  for (SDL_Event& e : std::exchange(held_, {})) SDL_PushEvent(&e);
}

void Window::switchFullscreen() {
  if (!fullscreen()) {
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowFullscreen(window_, 0);
  // Leaving full screen, SDL can keep the full-screen size as the window's (when no resize comes
  // back from the window system), and the frames and the pointer would follow it: the windowed
  // size and place are set again, which also tells the renderer. Each is set only when it is not
  // already so, since each costs round trips to the window system (and a size sent again makes the
  // window's pixels anew).
  int w = 0, h = 0, x = 0, y = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w != windowed_.w || h != windowed_.h) SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
  SDL_GetWindowPosition(window_, &x, &y);
  if (x != windowed_.x || y != windowed_.y) SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
}

std::string Window::rendererName() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
  return info.name;
}

}  // namespace engine::frontend
