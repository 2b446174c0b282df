// Timed routines: game-time waits stall at time scale 0, real-time waits go on, frame waits,
// routines ending with their component, and a throwing routine.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"

namespace {

using engine::Engine;
using engine::Routine;

// Builds a fresh engine in each test, attaches a component whose coroutines count their own
// progress, and steps frames by hand with chosen lengths, so that the expected counts are exact.
// The endless loops of Host raise a counter only after a wait has ended, so a counter equals the
// number of waits completed. Frames advance through tick for one and run for several.
struct Host : engine::Component {
  int gameTicks = 0;
  int realTicks = 0;
  int frames = 0;
  Routine gameClock() {
    for (;;) {
      co_await engine::WaitSeconds{0.1f};
      ++gameTicks;
    }
  }
  Routine realClock() {
    for (;;) {
      co_await engine::WaitRealSeconds{0.1f};
      ++realTicks;
    }
  }
  Routine frameCounter() {
    for (;;) {
      co_await engine::NextFrame{};
      ++frames;
    }
  }
};

TEST(Routines, GameTimeWaitsStallAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
  Engine e;
  auto& host = e.createObject("host").addComponent<Host>();
  host.startRoutine(host.gameClock());
  host.startRoutine(host.realClock());
  e.run(10, 0.05f);  // 0.5 s
  EXPECT_EQ(host.gameTicks, 5);  // 0.1 s waits end at 0.1, 0.2, ... 0.5
  EXPECT_EQ(host.realTicks, 5);
  // Twenty frames of 0.05 s still add 1 s of real time, so ten more 0.1 s waits end and realTicks
  // goes from 5 to 15.
  e.time().timeScale = 0.0f;
  e.run(20, 0.05f);  // 1 s paused
  EXPECT_EQ(host.gameTicks, 5);
  EXPECT_EQ(host.realTicks, 15);
}

TEST(Routines, AFrameWaitEndsInTheNextFrameAndNeverInTheSameOne) {
  Engine e;
  auto& host = e.createObject("host").addComponent<Host>();
  host.startRoutine(host.frameCounter());
  EXPECT_EQ(host.frames, 0);
  // A frame of zero length ends the wait too: the count follows frames, not elapsed time.
  e.tick(0.0f);
  EXPECT_EQ(host.frames, 1);
  e.run(5, 0.0f);
  EXPECT_EQ(host.frames, 6);
}

TEST(Routines, ARoutineRunsAtOnceToItsFirstWaitAndCanStartAFreshOne) {
  Engine e;
  struct Chain : engine::Component {
    int steps = 0;
    Routine step() {
      ++steps;
      co_await engine::WaitSeconds{0.01f};
      if (steps < 5) startRoutine(step());  // as the star fill does: start anew, end this one
    }
  };
  auto& c = e.createObject("c").addComponent<Chain>();
  c.startRoutine(c.step());
  EXPECT_EQ(c.steps, 1);
  // Four waits remain after the first step, so ten frames leave room to spare and a count of 5
  // also shows that the chain stopped.
  e.run(10, 0.02f);
  EXPECT_EQ(c.steps, 5);
}

TEST(Routines, RoutinesEndWithTheirComponentAndWaitWhileHidden) {
  Engine e;
  auto& host = e.createObject("host").addComponent<Host>();
  host.startRoutine(host.frameCounter());
  e.run(2, 0.0f);
  host.gameObject().setActive(false);
  e.run(3, 0.0f);
  EXPECT_EQ(host.frames, 2);
  host.gameObject().setActive(true);
  // The count goes from 2 to 3, not 6: frames missed while hidden are not made up.
  e.tick(0.0f);
  EXPECT_EQ(host.frames, 3);
  e.destroy(host.gameObject());
  e.run(3, 0.0f);  // the routine went with the component: nothing dangles (the sanitizers check)
}

TEST(Routines, AThrowingRoutineIsLoggedAndEnds) {
  engine::Log::setEchoToStderr(false);
  engine::LogCapture log;
  Engine e;
  struct Bad : engine::Component {
    int resumed = 0;
    Routine fail() {
      co_await engine::NextFrame{};
      ++resumed;
      throw std::runtime_error("star images missing");
    }
  };
  auto& b = e.createObject("Controller").addComponent<Bad>();
  b.startRoutine(b.fail());
  // The throw comes in the first frame; the other three would push resumed past 1 if the routine
  // were resumed again.
  e.run(4, 0.0f);
  EXPECT_EQ(b.resumed, 1);
  EXPECT_EQ(log.count("exception in routine of 'Controller'"), 1);
  engine::Log::setEchoToStderr(true);
}

}  // namespace
