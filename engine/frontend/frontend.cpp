// The desktop front end and its frame loop.
#include "engine/frontend/frontend.h"

#include <SDL.h>
#include <sys/resource.h>

#include <utility>
#include <vector>
#include <fstream>

#include "engine/engine.h"
#include "engine/frontend/cpu_clock.h"
#include "engine/frontend/font_lookup.h"
#include "engine/frontend/output_warm_up.h"
#include "engine/frontend/request_watch.h"
#include "engine/frontend/scene_renderer.h"
#include "engine/frontend/screenshot.h"
#include "engine/frontend/sdl_input.h"
#include "engine/frontend/sdl_sound_player.h"
#include "engine/frontend/ui_dispatch.h"
#include "engine/frontend/ui_dump.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/keyboard.h"

namespace engine::frontend {
namespace {

// Also the time step handed to the engine on the first frame, when there is no earlier frame to
// measure from.
constexpr double kFrameSeconds = 1.0 / 60.0;
// Frames left out of the CPU figures: the clock is read at the end of frame 30, so frame 31 is the
// first one counted.
constexpr std::int64_t kWarmUpFrames = 30;
constexpr const char* kRequestFile = "capture.request";
// Of a frame's CPU time, what the warm-up after a full-screen toggle may take up to.
constexpr double kWarmUpBudgetSeconds = 0.0015;

// Linux reports ru_maxrss in kilobytes, so 204800 becomes 200 MB.
double peakMemoryMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

}  // namespace

// What run() and frame() keep from frame to frame.
struct Frontend::Loop {
  using Clock = std::chrono::steady_clock;
  RunStats stats;
  Clock::time_point last = Clock::now();
  // Set by frame() and read by run(), which sleeps for what is left of the frame counted from
  // here.
  Clock::time_point begun;  // when the frame now running began
  double cpuAtWarm = 0.0;
  // Sums of CPU seconds by kind of frame; stats() divides each by its own frame count.
  double drawnCpu = 0.0, stillCpu = 0.0, preparingCpu = 0.0;
  std::int64_t drawnFrames = 0, stillFrames = 0;
  float frameSeconds = static_cast<float>(kFrameSeconds);
};

// The window comes first, because the scene renderer, the warm-up and the input are all built on
// it.
Frontend::Frontend(Engine& engine, FrontendOptions options) : engine_(engine), options_(std::move(options)) {
  window_ = std::make_unique<Window>(options_.window);
  Log::info("window: renderer " + window_->rendererName());
  renderer_ = std::make_unique<SceneRenderer>(window_->renderer(), findFonts(options_.fontPath), pictures_, looks_);
  warmUp_ = std::make_unique<OutputWarmUp>(*window_);
  auto input = std::make_unique<SdlInput>(*window_);
  // The engine takes ownership of the input below; this plain pointer stays usable only while that
  // object is the engine's input source.
  input_ = input.get();
  engine_.setInputSource(std::move(input));
  if (options_.sound) engine_.setSoundPlayer(std::make_unique<SdlSoundPlayer>());
  engine_.setScreenSize(kCanvasWidth, kCanvasHeight);
  dispatch_ = UiDispatch::install(engine_, pictures_);
  // After the pointer's dispatch, which takes every input (keys too) while an overlay is up.
  keyboard_ = KeyboardControl::install(engine_);
  if (!options_.captureDir.empty()) request_ = std::make_unique<RequestWatch>(options_.captureDir / kRequestFile);
}

Frontend::~Frontend() {
  // The engine may outlive the window: leave it with sources that need nothing of this object.
  dispatch_->active = false;
  keyboard_->active = false;
  // Cleared before the engine is given another source, since this pointer refers to the one being
  // replaced.
  input_ = nullptr;
  engine_.setInputSource(std::make_unique<ScriptedInput>());
}

// Writes the picture first and the JSON last, under a temporary name that is then renamed. Whoever
// waits for the .json file therefore never finds it half written, and finds the picture already
// there. A failure is logged and the frame loop goes on.
void Frontend::capture(const std::filesystem::path& base) {
  try {
    saveScreenshot(window_->renderer(), base.string() + ".png");
    const std::filesystem::path json = base.string() + ".json";
    const std::filesystem::path temp = json.string() + ".part";
    {
      // The inner block closes the stream, so its text has reached the file before the rename.
      std::ofstream out(temp);
      out << uiDumpJson(engine_, window_->pointerBox());
      if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    std::filesystem::rename(temp, json);
    Log::info("capture: wrote " + base.string() + ".png and .json");
  } catch (const std::exception& e) {
    Log::error(std::string("capture: ") + e.what());
  }
}

// Gathers this frame's captures as paths without an extension, from up to four sources; several
// may ask in the same frame.
std::vector<std::filesystem::path> Frontend::capturesAsked() {
  std::vector<std::filesystem::path> bases;
  const std::int64_t frame = engine_.time().frameCount;
  if (!pending_.empty()) bases.push_back(std::exchange(pending_, {}));
  if (input_->captureKey && !options_.captureDir.empty())
    bases.push_back(options_.captureDir / ("capture-" + std::to_string(frame)));
  // Cleared even without a capture directory, so that an old key press does not linger.
  input_->captureKey = false;
  if (frame == options_.dumpOnFrame && !options_.dumpDir.empty())
    bases.push_back(options_.dumpDir / ("frame-" + std::to_string(frame)));
  if (request_ && request_->present()) {
    std::string base;
    std::ifstream in(request_->file());
    in >> base;
    // Reading stops at white space, so "shot one" gives "shot". A name with a slash yields no
    // capture, yet still counts as seen, so its request file is removed as well.
    if (!base.empty() && base.find('/') == std::string::npos) bases.push_back(options_.captureDir / base);
    // An empty file may still be being written: it is read again at the next frame.
    requestSeen_ = !base.empty();
  }
  return bases;
}

// Runs one frame: engine tick, captures asked for, drawing, saving, presenting, then the accounts.
// A quit already noted returns false before any of this; `stop` is asked only after the whole
// frame is done.
bool Frontend::frame(const std::function<bool()>& stop) {
  if (input_->quit) return false;
  if (!loop_) loop_ = std::make_unique<Loop>();
  using Clock = Loop::Clock;
  RunStats& stats = loop_->stats;
  auto& last = loop_->last;
  float& frameSeconds = loop_->frameSeconds;
  double& cpuAtWarm = loop_->cpuAtWarm;
  double &drawnCpu = loop_->drawnCpu, &stillCpu = loop_->stillCpu, &preparingCpu = loop_->preparingCpu;
  std::int64_t &drawnFrames = loop_->drawnFrames, &stillFrames = loop_->stillFrames;
  const auto begin = loop_->begun = Clock::now();
  const double cpuAtBegin = cpuSeconds();
  // Measured from start to start, so it includes the sleep in run().
  if (stats.frames > 0) frameSeconds = std::chrono::duration<float>(begin - last).count();
  last = begin;
  if (input_->paused) {
    engine_.pauseApplication(*input_->paused);
    input_->paused.reset();
  }
  engine_.tick(frameSeconds);
  if (input_->toggleFullscreen) {
    window_->toggleFullscreen();
    warmUp_->start();
  }
  input_->toggleFullscreen = false;

  const std::vector<std::filesystem::path> captures = capturesAsked();
  // The first frame is forced too.
  const bool asked = !captures.empty() || !screenshots_.empty() || stats.frames == 0;
  if (asked) {
    window_->deliverHeldEvents();
    warmUp_->cancel();
  }
  // After a toggle the frame waits for the new size's memory (output_warm_up.h), still asking for
  // a redraw; a capture does not wait.
  DrawStats drawn;
  const auto prepare = [this](double deadline) { return renderer_->prepare(engine_, window_->drawingBox(), deadline); };
  const auto fit = [this] { renderer_->fitKeptFrame(); };
  // The deadline counts from the frame's beginning, so the tick uses up part of it: after a tick
  // of 1.0 ms of CPU time, 0.5 ms is left for preparing.
  const bool preparing = warmUp_->active() && warmUp_->step(cpuAtBegin + kWarmUpBudgetSeconds, fit, prepare);
  if (!preparing) {
    const bool force = asked || input_->redraw;
    // Cleared only when drawing happens, so a redraw asked for during preparation is kept for the
    // frame that ends it.
    input_->redraw = false;
    drawn = renderer_->draw(engine_, window_->drawingBox(), force);
  }
  // Pixels are read back before SDL_RenderPresent, after which SDL no longer guarantees the back
  // buffer's contents.
  for (const auto& base : captures) capture(base);
  // Each path has its own try block, so one failed file does not keep the others from being
  // written.
  for (const auto& path : std::exchange(screenshots_, {})) {
    try {
      saveScreenshot(window_->renderer(), path.string());
    } catch (const std::exception& e) {
      Log::error("screenshot " + path.string() + ": " + e.what());
    }
  }
  // Removed only after the capture was attempted; the error code keeps a failed removal from
  // throwing out of the frame.
  if (requestSeen_) {
    std::error_code ec;
    std::filesystem::remove(request_->file(), ec);
    requestSeen_ = false;
  }
  // When nothing was drawn, nothing is presented and the window keeps its last picture.
  if (drawn.drawn) {
    if (stats.framesDrawn == 0)
      Log::info("first frame: " + std::to_string(drawn.triangles) + " triangles, " + std::to_string(drawn.texts) +
                " texts");
    SDL_RenderPresent(window_->renderer());
    ++stats.framesDrawn;
  }
  ++stats.frames;
  if (stats.frames == 1) {
    stats.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - options_.startedAt).count();
    Log::info("first frame drawn " + std::to_string(static_cast<int>(stats.firstFrameMs)) + " ms after start");
  }
  if (stats.frames == kWarmUpFrames) cpuAtWarm = cpuSeconds();
  // Frames drawn whole for a capture are left out of the split: writing a PNG is not play.
  if (stats.frames > kWarmUpFrames && captures.empty()) {
    const double spentCpu = cpuSeconds() - cpuAtBegin;
    // A frame that prepares the one at a new size shows nothing new, but it is not still either:
    // the window changed.
    (drawn.drawn ? drawnCpu : preparing ? preparingCpu : stillCpu) += spentCpu;
    // Must choose in the same order as the line above, or a sum would be divided by another kind's
    // count.
    ++(drawn.drawn ? drawnFrames : preparing ? stats.framesPreparing : stillFrames);
    const double spentMs = spentCpu * 1000.0;
    if (spentMs > 4.0) ++stats.framesOver4Ms;
    if (spentMs > stats.worstFrameCpuMs) {
      stats.worstFrameCpuMs = spentMs;
      stats.worstFrame = engine_.time().frameCount;
    }
  }
  return !(stop && stop());
}

// The overall average takes all process CPU time since frame 30, including capture frames and work
// between frames, so it need not match the split figures. With 90 frames and 0.12 s spent since
// then, it is 120 / 60 = 2 ms.
RunStats Frontend::stats() const {
  if (!loop_) return {};
  RunStats stats = loop_->stats;
  if (stats.frames > kWarmUpFrames)
    stats.cpuMsPerFrame =
        (cpuSeconds() - loop_->cpuAtWarm) * 1000.0 / static_cast<double>(stats.frames - kWarmUpFrames);
  if (loop_->drawnFrames > 0)
    stats.cpuMsPerDrawnFrame = loop_->drawnCpu * 1000.0 / static_cast<double>(loop_->drawnFrames);
  if (loop_->stillFrames > 0)
    stats.cpuMsPerStillFrame = loop_->stillCpu * 1000.0 / static_cast<double>(loop_->stillFrames);
  if (stats.framesPreparing > 0)
    stats.cpuMsPerPreparingFrame = loop_->preparingCpu * 1000.0 / static_cast<double>(stats.framesPreparing);
  stats.peakMemoryMb = peakMemoryMb();
  return stats;
}

RunStats Frontend::run(const std::function<bool()>& stop) {
  while (frame(stop)) {
    const double spent = std::chrono::duration<double>(Loop::Clock::now() - loop_->begun).count();
    // The cast drops the fraction: after 5.2 ms of work, 11.47 ms remain and the delay is 11 ms. A
    // frame that overran gets no delay, and the lost time is not made up later.
    if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
  }
  return stats();
}

}  // namespace engine::frontend
