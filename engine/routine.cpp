// Timed routines as C++20 coroutines.
#include "engine/routine.h"

#include "engine/engine.h"

namespace engine {
namespace {

// Records what a routine awaits and decides when it may go on. Each co_await stores its wait in
// the promise, stamped from the current engine's clock or a default Time without one; due compares
// it with the caller's times, and resume runs to the next wait.
const Time& clock() {
  Engine* e = Engine::current();
  static const Time none{};
  return e ? e->time() : none;
}

}  // namespace

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  wait = {RoutineWait::Kind::GameTime, clock().time + static_cast<double>(w.seconds), clock().frameCount};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
  wait = {RoutineWait::Kind::RealTime, clock().realtime + static_cast<double>(w.seconds), clock().frameCount};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = {RoutineWait::Kind::Frame, 0.0, clock().frameCount};
  return {};
}

void Routine::resume() {
  // Resuming an empty or finished handle is undefined behaviour.
  if (done()) return;
  handle_.resume();
  if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
}

bool Routine::due(double gameTime, double realTime, std::int64_t frame) const {
  if (done()) return false;
  const RoutineWait& w = handle_.promise().wait;
  // A WaitSeconds of 0 begun in frame 7 is due in frame 8 at the earliest.
  if (frame <= w.frame) return false;
  switch (w.kind) {
    case RoutineWait::Kind::Frame: return true;
    case RoutineWait::Kind::GameTime: return gameTime >= w.until;
    case RoutineWait::Kind::RealTime: return realTime >= w.until;
  }
  return false;
}

}  // namespace engine
