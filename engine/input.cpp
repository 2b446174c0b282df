// Pointer and key input.
#include "engine/input.h"

namespace engine {

FrameInput ScriptedInput::poll() {
  if (queue_.empty()) return FrameInput{.pointer = last_};
  FrameInput f = queue_.front();
  queue_.pop_front();
  last_ = f.pointer;
  return f;
}

void ScriptedInput::tap(Vec2 screen) {
  push(FrameInput{.pointerDown = true, .pointerHeld = true, .pointerUp = true, .pointer = screen});
}

void ScriptedInput::holdBack() {
  push(FrameInput{.pointer = last_, .backHeld = true, .backDown = true});
}

}  // namespace engine
