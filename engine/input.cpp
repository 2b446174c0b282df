// Pointer and key input.
#include "engine/input.h"

namespace engine {

// Plays queued frames one per poll, and holds the current frame while the game reads it. A back
// key release counts only while backPressSeen_ is set: beginFrame sets it on a press, and a scene
// load or takeBackPress clears it.
FrameInput ScriptedInput::poll() {
  if (queue_.empty()) {
    FrameInput idle;
    idle.pointer = last_;
    return idle;
  }
  FrameInput f = std::move(queue_.front());
  queue_.pop_front();
  last_ = f.pointer;
  return f;
}

void ScriptedInput::tap(Vec2 screen) {
  FrameInput f;
  f.pointerDown = f.pointerHeld = f.pointerUp = true;
  f.pointer = screen;
  push(std::move(f));
}

void ScriptedInput::holdBack() {
  FrameInput f;
  f.pointer = last_;
  f.backHeld = f.backDown = true;
  push(std::move(f));
}

void ScriptedInput::releaseBack() {
  FrameInput f;
  f.pointer = last_;
  f.backUp = true;
  push(std::move(f));
}

void ScriptedInput::press(Key key, bool ctrl) {
  FrameInput f;
  f.pointer = last_;
  KeyPress k;
  k.key = key;
  k.ctrl = ctrl;
  f.keys.push_back(k);
  push(std::move(f));
}

bool Input::keyWentDown(Key key, bool ctrl) const {
  for (const KeyPress& k : frame_.keys)
    if (k.key == key && k.ctrl == ctrl && !k.alt && !k.repeat) return true;
  return false;
}

// frame_ is still the previous frame at the first test, so a release stays reportable through its
// own frame.
void Input::beginFrame(FrameInput frame) {
  // A release ends the press it belonged to; a press in this frame belongs to the running scene.
  if (frame_.backUp) backPressSeen_ = false;
  frame_ = std::move(frame);
  if (frame_.backDown) backPressSeen_ = true;
}

void Input::takeBackPress() {
  frame_.backDown = frame_.backUp = false;
  backPressSeen_ = false;
}

// Later keys move down one index, so a loop over keys() must not step on after taking one.
void Input::takeKey(std::size_t index) {
  if (index < frame_.keys.size()) frame_.keys.erase(frame_.keys.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace engine
