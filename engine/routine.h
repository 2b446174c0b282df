// Timed routines as C++20 coroutines: a routine runs on a component, waits game time, real time
// or one frame between its steps, and ends with the component.
//
//   engine::Routine Blink(Image& image) {
//     co_await engine::WaitSeconds{0.5f};   // game time: stalls while the time scale is 0
//     image.color = Color::black();
//     co_await engine::NextFrame{};
//   }
//   component.startRoutine(Blink(image));
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

// Waits this many seconds of game time (scaled by the time scale; stalls while it is 0).
struct WaitSeconds {
  float seconds;
};
// Waits this many seconds of real time, whatever the time scale.
struct WaitRealSeconds {
  float seconds;
};
// Waits until the next frame's routine phase.
struct NextFrame {};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { Frame, GameTime, RealTime };
  Kind kind = Kind::Frame;
  double until = 0.0;          // game or real time at which the wait ends
  std::int64_t frame = 0;      // frame in which it suspended; a wait never ends in that frame
};

class Routine {
public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    std::suspend_always await_transform(WaitSeconds w);
    std::suspend_always await_transform(WaitRealSeconds w);
    std::suspend_always await_transform(NextFrame);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  // Resumes the routine to its next wait; rethrows what the routine threw (it has then ended).
  void resume();
  // True when the routine's current wait has ended at this game time, real time and frame.
  bool due(double gameTime, double realTime, std::int64_t frame) const;

private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace engine
