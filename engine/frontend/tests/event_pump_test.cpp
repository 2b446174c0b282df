// The event pump on a real X display (run under Xvfb): it skips pumps with nothing to bring, yet
// every event reaches SDL's queue, and SDL's periodic work (a quit signal) still happens while the
// window is still.
#include "engine/frontend/event_pump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/frontend/window.h"

namespace {

using namespace std::chrono_literals;
using engine::frontend::EventPump;
using engine::frontend::Window;
using engine::frontend::WindowOptions;

// One window for every case: SDL's video is started once in the program.
class EventPumpTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    WindowOptions o;
    o.width = 270;
    o.height = 480;
    try {
      window = new Window(o);
    } catch (const std::exception& e) {
      problem = e.what();
    }
  }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(window, nullptr) << problem;
    pump.emplace(window->window());
    settle();
  }
  // Pumps as the frame loop does, one frame at a time, until `wanted` comes or `limit` passes; the
  // number of frames it took (1: the first), or nothing.
  std::optional<int> framesUntil(Uint32 wanted, std::chrono::milliseconds limit) {
    const auto start = std::chrono::steady_clock::now();
    for (int frames = 1; std::chrono::steady_clock::now() - start < limit; ++frames) {
      pump->pump();
      SDL_Event e;
      bool read = false;
      while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        read = true;
        if (e.type == wanted) return frames;
      }
      if (read) pump->busy();
      std::this_thread::sleep_for(16ms);
    }
    return std::nullopt;
  }
  // The window's opening events, read until quiet.
  void settle() { framesUntil(SDL_LASTEVENT, 300ms); }

  static Window* window;
  static std::string problem;
  std::optional<EventPump> pump;
};

Window* EventPumpTest::window = nullptr;
std::string EventPumpTest::problem;

TEST_F(EventPumpTest, OnX11ItSkipsAndStillBringsEveryEvent) {
  ASSERT_TRUE(pump->skips()) << "SDL is not on X11 here: " << SDL_GetCurrentVideoDriver();
  // A warp waits for the server, whose motion event then waits in Xlib's queue: the first pump
  // after it must bring it, not the periodic one.
  SDL_WarpMouseInWindow(window->window(), 100, 200);
  EXPECT_TRUE(framesUntil(SDL_MOUSEMOTION, 2000ms)) << "the pointer's motion never reached the queue";
  settle();
  SDL_WarpMouseInWindow(window->window(), 150, 250);
  EXPECT_EQ(framesUntil(SDL_MOUSEMOTION, 2000ms), 1) << "an event waited for the periodic pump";
}

TEST_F(EventPumpTest, AQuitSignalBecomesAQuitEventWhileNothingElseHappens) {
  std::raise(SIGTERM);  // SDL's handler notes it; a pump turns it into SDL_QUIT
  EXPECT_TRUE(framesUntil(SDL_QUIT, 3000ms)) << "no quit event";
}

}  // namespace
