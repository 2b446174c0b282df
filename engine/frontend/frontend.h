// The desktop front end: the window, drawing, pointer dispatch, sound and captures around an
// engine, and the frame loop that runs whatever scene the engine has loaded.
//
// Construction opens the window, gives the engine the window's input source and the SDL sound
// player, sets the engine's screen size to the canvas (so cameras convert in canvas pixels) and
// installs the UI dispatch and then the keyboard control (engine/ui/keyboard.h) as frame hooks.
// run() then loops: one engine frame, the drawing, the captures asked for, present, and a wait
// that holds about 60 frames a second. A frame identical to
// the one on screen is not sent again (nothing to rasterise), unless the window asks for a redraw. Scenes change
// through Engine::loadScene as usual; the loop does not care which scene runs.
//
// Captures: F12 writes <captureDir>/capture-<frame>.png and .json. A request file
// <captureDir>/capture.request holding a base name (one line) makes the next drawn frame write
// <captureDir>/<base>.png and <base>.json, and then the request file is removed (so a test waits
// for it to disappear). `dumpOnFrame` N writes <dumpDir>/frame-N.png and .json once.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/frontend/picture_book.h"
#include "engine/frontend/state_looks.h"
#include "engine/frontend/window.h"

namespace engine {
class Engine;
class KeyboardControl;
}

namespace engine::frontend {

class OutputWarmUp;
class RequestWatch;
class SceneRenderer;
class SdlInput;
class UiDispatch;

struct FrontendOptions {
  WindowOptions window;
  std::string fontPath;                  // "" : PUSHERS_FONT, then fontconfig
  std::filesystem::path captureDir;      // F12 captures and the request file; "" : none
  std::int64_t dumpOnFrame = -1;         // frame number to capture once; -1: none
  std::filesystem::path dumpDir;
  bool sound = true;                     // false: no audio device is opened
  std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
};

struct RunStats {
  double firstFrameMs = 0.0;     // from startedAt to the first presented frame
  std::int64_t frames = 0;
  std::int64_t framesDrawn = 0;  // frames that differed from the one before and were presented
  double cpuMsPerFrame = 0.0;    // process CPU time per frame, after the first 30 frames
  // The same split by frames drawn and presented, and frames equal to the one on screen (frames
  // that wrote a capture left out).
  double cpuMsPerDrawnFrame = 0.0;
  double cpuMsPerStillFrame = 0.0;
  // Frames that prepare the first one at a new window size (after a full-screen toggle) and
  // present nothing, left out of both.
  std::int64_t framesPreparing = 0;
  double cpuMsPerPreparingFrame = 0.0;
  // The heaviest of those frames: its process CPU time and its frame number.
  double worstFrameCpuMs = 0.0;
  std::int64_t worstFrame = 0;
  std::int64_t framesOver4Ms = 0;  // of those frames, the ones that took more than 4 ms of CPU
  double peakMemoryMb = 0.0;     // peak resident set size
};

class Frontend {
public:
  Frontend(Engine& engine, FrontendOptions options);
  ~Frontend();
  Frontend(const Frontend&) = delete;
  Frontend& operator=(const Frontend&) = delete;

  PictureBook& pictures() { return pictures_; }
  StateLooks& looks() { return looks_; }
  Window& window() { return *window_; }

  // Runs frames until the window is closed or `stop` (checked after each frame) returns true.
  RunStats run(const std::function<bool()>& stop = {});
  // One frame of run(), for a loop that someone else paces (the browser's animation frame): false
  // once the window is closed or `stop` returns true.
  bool frame(const std::function<bool()>& stop = {});
  // The figures of the frames run so far.
  RunStats stats() const;
  // Writes <base>.png and <base>.json of the next drawn frame.
  void requestCapture(std::filesystem::path base) { pending_ = std::move(base); }
  // Writes the frame being made as a PNG at `path`, once it is drawn (at the end of this frame when
  // asked from inside one). Failures are logged.
  void requestScreenshot(std::filesystem::path path) { screenshots_.push_back(std::move(path)); }

private:
  std::vector<std::filesystem::path> capturesAsked();
  void capture(const std::filesystem::path& base);

  Engine& engine_;
  FrontendOptions options_;
  PictureBook pictures_;
  StateLooks looks_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<SceneRenderer> renderer_;
  std::unique_ptr<OutputWarmUp> warmUp_;  // after a full-screen toggle
  std::shared_ptr<UiDispatch> dispatch_;
  std::shared_ptr<KeyboardControl> keyboard_;
  SdlInput* input_ = nullptr;  // owned by the engine
  std::unique_ptr<RequestWatch> request_;  // the request file in captureDir; null without one
  std::filesystem::path pending_;
  std::vector<std::filesystem::path> screenshots_;
  bool requestSeen_ = false;
  struct Loop;
  std::unique_ptr<Loop> loop_;
};

}  // namespace engine::frontend
