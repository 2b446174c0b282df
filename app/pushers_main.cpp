// The game's program: the windowed front end around the engine, opening on the start screen.
#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#ifndef __EMSCRIPTEN__
#include "app/window_icon.h"
#endif
#include "board/game_scene.h"
#include "board/piece_templates.h"
#include "board/puzzle_session.h"
#include "engine/engine.h"
#include "app/game_looks.h"
#include "engine/frontend/frontend.h"
#include "engine/frontend/window_memory.h"
#include "engine/log.h"
#include "engine/store/data_folder.h"
#include "engine/store/memory_key_value_store.h"
#include "engine/store/open_store.h"
#include "menus/select_map_scene.h"
#include "menus/start_scene.h"
#include "progress/storage_local.h"
#include "services/chupscreen.h"
#include "services/platform/capture_device.h"
#include "services/platform/http_fetch.h"
#include "services/platform/service_platform.h"
#include "services/platform/services_config.h"
#include "util/shipped_assets.h"

namespace {

struct Options {
  std::string dataDir;
  engine::frontend::FrontendOptions frontend;
  std::int64_t frames = -1;  // stop after this many frames; -1: run until the window closes
  bool stats = false;
  std::string servicesFile;  // "": the shipped services/config/services.json
  std::string captureFrames;  // "": no image sequence
  std::int64_t captureRate = 30;
  float captureEvery = 0.1f;
  std::string levelFile;  // --level: play this file in relaxed mode, storing nothing
};

void usage(std::FILE* to) {
  std::fprintf(to,
               "usage: pushers [options]\n"
               "  --data-dir DIR          where progress, settings and the log are kept\n"
               "  --fullscreen            start in full screen (F11 switches)\n"
               "  --window WxH            window size in points (default: fits the screen)\n"
               "  --capture-dir DIR       F12 and DIR/capture.request write a screenshot and a UI dump\n"
               "  --dump-on-frame N DIR   write DIR/frame-N.png and DIR/frame-N.json at frame N\n"
               "  --frames N              quit after N frames\n"
               "  --stats                 print start-up time, CPU per frame and peak memory at exit\n"
               "  --no-sound              open no audio device\n"
               "  --font FILE             the UI font (default: DejaVu Sans through fontconfig)\n"
               "  --services FILE         advertising, purchase, analytics and update settings\n"
               "                          (default: services/config/services.json of the game)\n"
               "  --capture-frames DIR    write an image sequence into DIR: game time runs at\n"
               "                          --capture-rate N frames a second (default 30), a shot\n"
               "                          whenever more than --capture-every MS milliseconds of\n"
               "                          game time have passed (default 100)\n"
               "  --level FILE            play that level file in relaxed mode, storing nothing\n"
               "  --version               print the version and exit\n"
               "  --help                  show this text\n"
               "Tap a pusher to push; tap it again to pull its arm back. Escape is the back key.\n"
               "On the puzzle screen Ctrl+Z or Backspace undoes a tap, H shows a hint (25 gold in\n"
               "challenge mode), and Solution plays the answer of a puzzle already solved.\n");
}

[[noreturn]] void bad(const std::string& problem) {
  std::fprintf(stderr, "pushers: %s\n", problem.c_str());
  usage(stderr);
  std::exit(2);
}

std::int64_t number(const std::string& text, const char* what) {
  try {
    std::size_t used = 0;
    const long long v = std::stoll(text, &used);
    if (used == text.size() && v >= 0) return v;
  } catch (const std::exception&) {
  }
  bad(std::string(what) + " takes a whole number, not '" + text + "'");
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) bad(a + " needs a value");
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      usage(stdout);
      std::exit(0);
    } else if (a == "--version") {
      std::printf("pushers %s\n", PUSHERS_VERSION);
      std::exit(0);
    } else if (a == "--data-dir") {
      o.dataDir = value();
    } else if (a == "--fullscreen") {
      o.frontend.window.fullscreen = true;
    } else if (a == "--window") {
      const std::string v = value();
      const auto x = v.find('x');
      if (x == std::string::npos) bad("--window takes WxH, as 540x960");
      o.frontend.window.width = static_cast<int>(number(v.substr(0, x), "--window"));
      o.frontend.window.height = static_cast<int>(number(v.substr(x + 1), "--window"));
      if (o.frontend.window.width < 90 || o.frontend.window.height < 160) bad("--window is at least 90x160");
    } else if (a == "--capture-dir") {
      o.frontend.captureDir = value();
    } else if (a == "--dump-on-frame") {
      o.frontend.dumpOnFrame = number(value(), "--dump-on-frame");
      o.frontend.dumpDir = value();
    } else if (a == "--frames") {
      o.frames = number(value(), "--frames");
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--no-sound") {
      o.frontend.sound = false;
    } else if (a == "--font") {
      o.frontend.fontPath = value();
    } else if (a == "--level") {
      o.levelFile = value();
    } else if (a == "--services") {
      o.servicesFile = value();
    } else if (a == "--capture-frames") {
      o.captureFrames = value();
    } else if (a == "--capture-rate") {
      o.captureRate = number(value(), "--capture-rate");
      if (o.captureRate < 1 || o.captureRate > 1000) bad("--capture-rate is 1 to 1000");
    } else if (a == "--capture-every") {
      o.captureEvery = static_cast<float>(number(value(), "--capture-every (milliseconds)")) / 1000.0f;
    } else {
      bad("unknown option '" + a + "'");
    }
  }
  return o;
}

// The advertising network, purchase package, analytics and update settings of this run. Settings
// that cannot be read leave the services silent (no advertisement, no shop, no events), with a
// log line; the game itself plays on.
void installServices(const Options& options, const std::filesystem::path& assets, const std::filesystem::path& dataDir) {
  const std::filesystem::path file =
      options.servicesFile.empty() ? assets / "services/config/services.json" : std::filesystem::path(options.servicesFile);
  try {
    services::installServicePlatform(services::loadServicesConfig(file), assets, dataDir);
    engine::Log::info("services: settings from " + file.string());
  } catch (const std::exception& e) {
    engine::Log::error(std::string("services: ") + e.what() + "; advertising, purchases and analytics are off");
  }
}

// Why a level file would not load, as the puzzle scene's loader says it (its logged errors), or ""
// when it loads: the file is played headless once, with progress in memory.
std::string levelProblem(const std::string& file) {
  engine::LogCapture log;
  try {
    board::SessionOptions options;
    options.challenge = false;
    options.assetRoot = util::findAssetDir().string();
    board::PuzzleSession check(file, std::make_unique<engine::MemoryKeyValueStore>(), options);
    return "";
  } catch (const std::exception& e) {
    std::string problem;
    for (const auto& line : log.lines())
      if (line.level == engine::LogLevel::Error) problem += line.text + "\n";
    return problem + "pushers: " + e.what();
  }
}

#ifdef __EMSCRIPTEN__
// In a browser the page runs the frames, one per animation frame, after main() has returned: the
// game lives on the heap for as long as the page is open.
struct BrowserGame {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::frontend::Frontend> frontend;
};

// A page cannot close itself: when the game ends (its Exit), the frames stop, what the store keeps
// is saved, and the page says how to play again.
EM_JS(void, pushers_show_ended, (), {
  if (Module.setStatus) Module.setStatus("The game has ended. Reload the page to play again.");
});

void browserFrame(void* game) {
  BrowserGame& g = *static_cast<BrowserGame*>(game);
  if (g.frontend->frame() && !g.engine->quitRequested()) return;
  emscripten_cancel_main_loop();
  g.engine->store().save();
  pushers_show_ended();
}
#endif

int runGame(const Options& options) {
  // A level of the player's own is checked before any window opens, and played with progress in
  // memory: no progress file, log file or service data is written.
  const bool ownLevel = !options.levelFile.empty();
  if (ownLevel) {
    engine::Log::setEchoToStderr(false);
    if (const std::string problem = levelProblem(options.levelFile); !problem.empty()) {
      std::fprintf(stderr, "%s\n", problem.c_str());
      return 1;
    }
    engine::Log::setEchoToStderr(true);
  }
  const std::filesystem::path dataDir = engine::resolveDataDir(options.dataDir);
  std::error_code ec;
  if (!ownLevel) std::filesystem::create_directories(dataDir, ec);
  // Lines go to standard error until the log file is open, and on when it cannot be.
  const bool logFile = !ownLevel && engine::Log::openFile((dataDir / "pushers.log").string());
#ifndef __EMSCRIPTEN__
  if (logFile) engine::Log::setEchoToStderr(false);
#endif  // in a browser the lines go on to the page's console, the one place they can be read
  engine::Log::info(std::string("pushers ") + PUSHERS_VERSION + " starting; data in " + dataDir.string());

#ifndef __EMSCRIPTEN__
  // The service platform (worker threads, the advertising network's objects) goes after the
  // engine that uses it.
  struct ServicesAtExit {
    ~ServicesAtExit() { services::platform() = {}; }
  } servicesAtExit;
#endif
  // Without its level set the game has nothing to show: it stops here, naming where it looked.
  const std::filesystem::path assets = util::findAssetDir();
  util::requireLevelSet(assets);
  engine::Log::info("resources from " + assets.string());
  engine::EngineSettings settings;
  settings.assetRoot = assets.string();
  auto engineOwner = std::make_unique<engine::Engine>(settings);
  engine::Engine& e = *engineOwner;
  try {
    if (ownLevel)
      e.setStore(std::make_unique<engine::MemoryKeyValueStore>());
    else
      e.setStore(engine::openPersistentStore(dataDir));
  } catch (const engine::StoreInUseError&) {
    std::fprintf(stderr, "pushers: another copy of the game is using %s; close it first (or use --data-dir).\n",
                 dataDir.string().c_str());
    return 1;
  }
  // Progress that will not be saved is said on standard error too, whatever the log does.
  if (const std::string problem = e.store().problem(); !problem.empty() && logFile)
    std::fprintf(stderr, "pushers: %s (see %s)\n", problem.c_str(), (dataDir / "pushers.log").string().c_str());
  if (!ownLevel) installServices(options, assets, dataDir);
  board::registerPieceTemplates(e.templates());
  board::registerGameScene(e);
  menus::registerStartScene(e);
  menus::registerSelectMap(e);

  engine::frontend::FrontendOptions frontendOptions = options.frontend;
  if (frontendOptions.captureDir.empty()) frontendOptions.captureDir = dataDir / "captures";
#ifndef __EMSCRIPTEN__
  frontendOptions.window.iconPng = windowIconPng();
#endif
  frontendOptions.window.windowClass = PUSHERS_APP_ID;
  // The window as the player left it, unless this run says how to open it.
  engine::frontend::WindowOptions& window = frontendOptions.window;
  if (window.width == 0 && !window.fullscreen)
    if (const auto last = engine::frontend::recalledWindow(e.store())) {
      window.width = last->w;
      window.height = last->h;
      window.position = {last->x, last->y};
    }
  auto frontendOwner = std::make_unique<engine::frontend::Frontend>(e, frontendOptions);
  engine::frontend::Frontend& frontend = *frontendOwner;
  app::registerLooks(frontend.pictures(), frontend.looks());

  if (ownLevel) {
    board::prepareLevelFile(e, options.levelFile, false);
    StorageLocal::Instance()->setInstantHelpPanel(1);  // straight to the board
    e.loadSceneNow("GameScene");
  } else {
    e.loadSceneNow("StartScene");
  }
  if (!options.captureFrames.empty()) {
    services::captureDevice().setCapture([&frontend](const std::string& path) { frontend.requestScreenshot(path); });
    auto& tool = e.createObject("chupscreen").addComponent<chupscreen>();
    tool.folder = options.captureFrames;
    tool.frameRate = static_cast<std::int32_t>(options.captureRate);
    tool.timechup = options.captureEvery;
  }
#ifdef __EMSCRIPTEN__
  emscripten_set_main_loop_arg(browserFrame, new BrowserGame{std::move(engineOwner), std::move(frontendOwner)}, 0, 0);
  return 0;
#else
  const std::int64_t limit = options.frames;
  const auto stats =
      frontend.run([&] { return e.quitRequested() || (limit >= 0 && e.time().frameCount >= limit); });
  engine::frontend::rememberWindow(e.store(), frontend.window().windowedPlacement());

  const std::string line = "{\"firstFrameMs\": " + std::to_string(stats.firstFrameMs) +
                           ", \"frames\": " + std::to_string(stats.frames) +
                           ", \"framesDrawn\": " + std::to_string(stats.framesDrawn) +
                           ", \"cpuMsPerFrame\": " + std::to_string(stats.cpuMsPerFrame) +
                           ", \"cpuMsPerDrawnFrame\": " + std::to_string(stats.cpuMsPerDrawnFrame) +
                           ", \"cpuMsPerStillFrame\": " + std::to_string(stats.cpuMsPerStillFrame) +
                           ", \"framesPreparing\": " + std::to_string(stats.framesPreparing) +
                           ", \"cpuMsPerPreparingFrame\": " + std::to_string(stats.cpuMsPerPreparingFrame) +
                           ", \"worstFrameCpuMs\": " + std::to_string(stats.worstFrameCpuMs) +
                           ", \"worstFrame\": " + std::to_string(stats.worstFrame) +
                           ", \"framesOver4Ms\": " + std::to_string(stats.framesOver4Ms) +
                           ", \"peakMemoryMb\": " + std::to_string(stats.peakMemoryMb) + "}";
  engine::Log::info("run: " + line);
  if (options.stats) std::printf("%s\n", line.c_str());
  return 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  Options options = parse(argc, argv);
  options.frontend.startedAt = started;
  int code = 1;
  try {
    code = runGame(options);
  } catch (const std::exception& e) {
    engine::Log::error(std::string("pushers: ") + e.what());
    std::fprintf(stderr, "pushers: %s\n", e.what());
    code = 1;
  }
#ifndef __EMSCRIPTEN__
  // An update check still in flight ends within its time limit; the TLS library must not be torn
  // down under it.
  if (!services::HttpFetch::waitForWorkers(std::chrono::seconds(15)))
    engine::Log::warning("pushers: a web request was still running at exit");
  SDL_Quit();
#endif
  return code;
}
