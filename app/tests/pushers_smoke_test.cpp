// The real game in a real X server: starts `pushers` (under xvfb-run, from ctest), closes the
// first-visit help and taps a pusher with real mouse events sent by xdotool, and checks through
// the game's own UI dumps and screenshots that the move was counted and the picture changed; then
// ends the game with SIGTERM, which it must take as a window close and exit cleanly.
//
// Arguments: the pushers binary. Screenshots are kept in the test's data folder for a person.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

std::string gPushers;

std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class Game {
public:
  explicit Game(fs::path dir) : dir_(std::move(dir)) {
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "captures");
    std::vector<std::string> args = {gPushers, "--data-dir", dir_.string(), "--window", "540x960", "--no-sound"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, gPushers.c_str(), nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
  }
  ~Game() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }

  // Asks the game for a capture named `name` and waits for its dump.
  json capture(const std::string& name) {
    const fs::path request = dir_ / "captures" / "capture.request";
    std::ofstream(request) << name << "\n";
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (!fs::exists(request) && fs::exists(dir_ / "captures" / (name + ".json")))
        return json::parse(slurp(dir_ / "captures" / (name + ".json")));
      std::this_thread::sleep_for(50ms);
    }
    ADD_FAILURE() << "no capture '" << name << "' within 30 s; log:\n" << slurp(dir_ / "pushers.log");
    return json::object();
  }
  std::string screenshot(const std::string& name) const { return slurp(dir_ / "captures" / (name + ".png")); }

  // Clicks the left mouse button at window point (x, y) of the game's window.
  void click(float x, float y) {
    if (window_.empty()) {
      window_ = run("xdotool search --sync --onlyvisible --name '^Pushers$' 2>/dev/null | head -n 1");
      while (!window_.empty() && (window_.back() == '\n' || window_.back() == ' ')) window_.pop_back();
      ASSERT_FALSE(window_.empty()) << "xdotool found no game window";
    }
    const std::string cmd = "xdotool mousemove --window " + window_ + " " + std::to_string(static_cast<int>(x)) + " " +
                            std::to_string(static_cast<int>(y)) + " click 1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }

  // Ends the game as the desktop would, and returns its exit status.
  int terminate() {
    kill(pid_, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(50ms);
    }
    return -1;
  }

private:
  fs::path dir_;
  pid_t pid_ = -1;
  std::string window_;
};

const json* element(const json& dump, const std::string& path) {
  for (const json& e : dump["ui"])
    if (e["path"] == path) return &e;
  return nullptr;
}

bool hidden(const json& dump, const std::string& path) {
  for (const json& p : dump["hidden"])
    if (p == path) return true;
  return false;
}

struct Capture {
  json dump;
  std::string name;  // of its files in the captures folder
};

// Waits, capturing again and again, until `ready` holds for a dump.
template <class F>
Capture waitFor(Game& game, const std::string& what, F ready) {
  Capture c;
  for (int i = 0; i < 60; ++i) {
    c.name = what + "-" + std::to_string(i);
    c.dump = game.capture(c.name);
    if (c.dump.empty() || ready(c.dump)) return c;
    std::this_thread::sleep_for(100ms);
  }
  ADD_FAILURE() << "the game never reached: " << what;
  return c;
}

TEST(PushersSmoke, APusherTappedWithTheMouseMovesAndIsCounted) {
  Game game(fs::path(PUSHERS_BINARY_DIR) / "smoke-test-data");
  ASSERT_TRUE(game.started());

  // A fresh data folder: the puzzle scene opens on Beginner 1 with the help panel over it.
  json dump = waitFor(game, "start", [](const json& d) {
                return element(d, "Canvas/ExitPanel/btnClose") != nullptr && hidden(d, "Canvas/FateOut");
              }).dump;
  ASSERT_EQ(dump["scene"], "GameScene");
  EXPECT_EQ(dump["timeScale"], 0.0);
  const json* close = element(dump, "Canvas/ExitPanel/btnClose");
  ASSERT_NE(close, nullptr);
  const json& box = (*close)["window"];
  game.click(box[0].get<float>() + box[2].get<float>() / 2, box[1].get<float>() + box[3].get<float>() / 2);

  const Capture playing =
      waitFor(game, "playing", [](const json& d) { return hidden(d, "Canvas/ExitPanel") && d["timeScale"] == 1.0; });
  dump = playing.dump;
  const std::string before = game.screenshot(playing.name);
  const json* moves = element(dump, "Canvas/txtMoves");
  ASSERT_NE(moves, nullptr);
  EXPECT_EQ((*moves)["text"]["text"], "Moves:0");
  EXPECT_TRUE(dump["lines"].empty());  // no arm out

  const json* pusher = nullptr;
  for (const json& w : dump["world"])
    if (w["tag"] == "MACHINE") pusher = &w;
  ASSERT_NE(pusher, nullptr) << "no pusher drawn";
  game.click((*pusher)["window"][0].get<float>(), (*pusher)["window"][1].get<float>());

  const Capture tapped = waitFor(game, "tapped", [](const json& d) {
    const json* m = element(d, "Canvas/txtMoves");
    return m && (*m)["text"]["text"] == "Moves:1" && !d["lines"].empty();
  });
  const std::string after = game.screenshot(tapped.name);
  EXPECT_FALSE(before.empty());
  EXPECT_NE(before, after) << "the screen did not change after the tap";

  EXPECT_EQ(game.terminate(), 0) << "the game did not exit cleanly on SIGTERM";
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: pushers_smoke_test PUSHERS-BINARY\n");
    return 2;
  }
  gPushers = argv[1];
  return RUN_ALL_TESTS();
}
