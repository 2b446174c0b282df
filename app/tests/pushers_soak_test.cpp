// A soak of the real window: the game (the sanitizer build, under xvfb-run from ctest) takes a
// seeded stream of random input for a while: clicks on whatever the screen offers and anywhere
// else, drags, Escape and other keys, over every screen it reaches, puzzles included. A game
// quit through its own exit panel is started again. It fails on a crash or a non-zero exit, on
// any sanitizer report, on a frame loop that stops advancing (a capture request not served, or
// a frame count that does not grow), and on memory growth beyond a bound; it prints the actions,
// the scenes reached and the peak memory.
//
// Arguments: the pushers binary, then optionally the seconds to run (default 60) and the seed
// (default 17).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/tests/game_driver.h"

namespace {

using namespace game_driver;
using namespace std::chrono_literals;

std::string gPushers;
double gSeconds = 60;
unsigned gSeed = 17;

const fs::path kRoot = fs::path(PUSHERS_BINARY_DIR) / "pushers-soak";
const fs::path kData = kRoot / "data";
const fs::path kServices = kRoot / "services.json";
const fs::path kErrors = kRoot / "stderr.txt";

// Resident memory may grow this much past its level at kSettle into a game's life (the
// sanitizer's quarantine of freed memory is capped at 16 MiB for the soak, below).
constexpr std::int64_t kGrowthBoundKiB = 64 * 1024;
constexpr auto kSettle = 10s;
// A capture request not served within this long means the frame loop has stopped.
constexpr auto kStall = 10s;

// The dialogs' and focus keys, the puzzle bar's shortcuts, and a few keys that mean nothing.
const std::vector<std::string> kKeys = {"Return", "space", "Tab", "shift+Tab", "Left", "Right", "Up",     "Down",
                                        "BackSpace", "ctrl+z", "r", "n",   "p",         "h",    "Home", "a", "1"};

// The start screen's exit panel's Yes, which ends the game: taken only now and then, so that the
// soak gets past the start screen.
const std::string kQuit = "Canvas/ExitPanel/btnYes";

// The buttons on screen that take clicks, and the pushers on the board. The ones that lead on
// (the start screen's modes, the selection grids' items, the pushers) come several times over,
// so that a random pick reaches the puzzles as well as every panel on the way.
std::vector<Point> targetsOf(const json& dump, bool mayQuit) {
  std::vector<Point> out;
  for (const json& e : dump.value("ui", json::array())) {
    const std::string path = e["path"];
    if (!clickable(e) || hidden(dump, path) || (!mayQuit && dump["scene"] == "StartScene" && path == kQuit)) continue;
    const bool leadsOn = path.find("/ContainsContent/") != std::string::npos || path == "Canvas/btnChallenger" ||
                         path == "Canvas/btnRelax";
    const Point p = middleOf(e);
    if (p.x < 0 || p.y < 0 || p.x > dump["window"]["width"] || p.y > dump["window"]["height"]) continue;  // scrolled away
    out.insert(out.end(), leadsOn ? 4 : 1, p);
  }
  for (const json& w : dump.value("world", json::array()))
    if (w["tag"] == "MACHINE") out.insert(out.end(), 3, Point{w["window"][0].get<double>(), w["window"][1].get<double>()});
  return out;
}

// Sanitizer and runtime reports in the game's standard error.
std::vector<std::string> reportsIn(const std::string& errors) {
  std::vector<std::string> found;
  for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: "}) {
    const std::size_t at = errors.find(mark);
    if (at != std::string::npos) found.push_back(errors.substr(at, errors.find('\n', at) - at));
  }
  return found;
}

struct Figures {
  std::map<std::string, int> actions;
  std::map<std::string, int> scenes;  // captures seen in each scene
  int puzzles = 0;                    // captures with a puzzle on the board
  int starts = 0;
  int captures = 0;
  std::int64_t peakKiB = 0;
  std::int64_t worstGrowthKiB = 0;
};

TEST(PushersSoak, RandomInputOverEveryScreenNeitherCrashesNorStallsNorGrows) {
  fs::remove_all(kRoot);
  fs::create_directories(kRoot);
  writeServiceSettings(kServices, fs::path(PUSHERS_ASSET_DIR) / "services/config/products.json");
  // A small quarantine keeps freed memory from counting as growth; leaks are still found.
  const char* asan = std::getenv("ASAN_OPTIONS");
  setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":quarantine_size_mb=16").c_str(), 1);

  std::mt19937 random(gSeed);
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const auto anywhere = [&](const json& dump) {
    const double w = dump["window"]["width"].get<double>(), h = dump["window"]["height"].get<double>();
    return Point{std::uniform_real_distribution<double>(0, w)(random), std::uniform_real_distribution<double>(0, h)(random)};
  };

  Figures figures;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(gSeconds);
  while (std::chrono::steady_clock::now() < end && !HasFailure()) {
    Game game(gPushers, {"--window", "540x960", "--no-sound", "--services", kServices.string()}, kData, kErrors);
    ASSERT_TRUE(game.started());
    ++figures.starts;
    const auto born = std::chrono::steady_clock::now();
    std::int64_t settledKiB = 0;
    std::int64_t lastFrame = -1;
    json dump;
    for (int step = 0; std::chrono::steady_clock::now() < end; ++step) {
      if (step % 3 == 0) {
        dump = game.capture("soak", kStall, true);
        if (game.exited()) break;
        ASSERT_FALSE(dump.empty()) << "the frame loop stalled: no capture in " << kStall.count() << " s";
        ++figures.captures;
        const std::int64_t frame = dump["frame"].get<std::int64_t>();
        ASSERT_GT(frame, lastFrame) << "the frame count stopped at " << lastFrame;
        lastFrame = frame;
        const std::string scene = dump["scene"];
        ++figures.scenes[scene];
        const json world = dump.value("world", json::array());
        if (scene == "GameScene" && std::any_of(world.begin(), world.end(), [](const json& w) { return w["tag"] == "MACHINE"; }))
          ++figures.puzzles;
        const std::int64_t kib = game.residentKiB();
        figures.peakKiB = std::max(figures.peakKiB, kib);
        if (std::chrono::steady_clock::now() - born < kSettle) {
          settledKiB = kib;
        } else {
          figures.worstGrowthKiB = std::max(figures.worstGrowthKiB, kib - settledKiB);
          ASSERT_LE(kib - settledKiB, kGrowthBoundKiB) << "resident memory grew from " << settledKiB << " KiB to " << kib;
        }
      }
      const std::vector<Point> targets = targetsOf(dump, pick(10) == 0);
      const int roll = pick(100);
      if (roll < 65 && !targets.empty()) {
        const Point p = targets[static_cast<std::size_t>(pick(static_cast<int>(targets.size())))];
        game.click(p.x, p.y);
        ++figures.actions["click on a control or pusher"];
      } else if (roll < 75) {
        const Point p = anywhere(dump);
        game.click(p.x, p.y);
        ++figures.actions["click anywhere"];
      } else if (roll < 85) {
        game.drag(anywhere(dump), anywhere(dump));
        ++figures.actions["drag"];
      } else if (roll < 90) {
        game.key("Escape");
        ++figures.actions["Escape"];
      } else {
        game.key(kKeys[static_cast<std::size_t>(pick(static_cast<int>(kKeys.size())))]);
        ++figures.actions["other key"];
      }
      if (game.exited()) break;
    }
    if (game.exited()) {
      // Only the exit panel's Yes ends the game by itself, and cleanly.
      ASSERT_EQ(game.status(), 0) << "the game ended with status " << game.status() << ":\n" << slurp(kErrors);
      continue;
    }
    ASSERT_EQ(game.terminate(), 0) << "the game did not exit cleanly at the end:\n" << slurp(kErrors);
  }

  const std::string errors = slurp(kErrors);
  for (const std::string& report : reportsIn(errors)) ADD_FAILURE() << report << "\n" << errors;
  int total = 0;
  std::printf("soak: seed %u, %.0f s, %d game start(s), %d captures\n", gSeed, gSeconds, figures.starts,
              figures.captures);
  for (const auto& [kind, count] : figures.actions) {
    std::printf("soak: %5d x %s\n", count, kind.c_str());
    total += count;
  }
  std::printf("soak: %d actions\n", total);
  for (const auto& [scene, count] : figures.scenes) std::printf("soak: scene %s in %d captures\n", scene.c_str(), count);
  std::printf("soak: a puzzle on the board in %d captures\n", figures.puzzles);
  std::printf("soak: peak resident memory %lld KiB, worst growth after %lld s %lld KiB (bound %lld KiB)\n",
              static_cast<long long>(figures.peakKiB), static_cast<long long>(kSettle.count()),
              static_cast<long long>(figures.worstGrowthKiB), static_cast<long long>(kGrowthBoundKiB));
  EXPECT_EQ(figures.scenes.size(), 3u) << "the soak did not reach every scene";
  EXPECT_GT(figures.puzzles, 0) << "the soak never reached a puzzle";
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: pushers_soak_test PUSHERS-BINARY [SECONDS [SEED]]\n");
    return 2;
  }
  gPushers = argv[1];
  if (argc > 2) gSeconds = std::atof(argv[2]);
  if (argc > 3) gSeed = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
  return RUN_ALL_TESTS();
}
