// Pointer and key input, read once per frame from an input source: the primary pointer (left mouse
// button or first touch) and the device's back key (Escape on a desktop).
#pragma once

#include <deque>
#include <memory>

#include "engine/math.h"

namespace engine {

// What the devices did during one frame. Screen positions are in pixels, origin at the top left.
struct FrameInput {
  bool pointerDown = false;   // the pointer went down in this frame
  bool pointerHeld = false;   // the pointer is down
  bool pointerUp = false;     // the pointer went up in this frame
  Vec2 pointer;               // the pointer's position
  bool backHeld = false;      // the back key is held down
  bool backDown = false;      // the back key went down in this frame
  bool backUp = false;        // the back key was released in this frame
};

// Where each frame's input comes from (the window's events, or a script).
class InputSource {
public:
  virtual ~InputSource() = default;
  // Called once at the start of every frame.
  virtual FrameInput poll() = 0;
};

// Plays back queued frames, one per poll; an empty queue gives a frame with nothing happening
// (the pointer keeps its last position). For tests and headless runs.
class ScriptedInput : public InputSource {
public:
  FrameInput poll() override;
  void push(FrameInput frame) { queue_.push_back(frame); }
  // Queues a frame in which the pointer goes down and up at `screen`.
  void tap(Vec2 screen);
  // Queues a frame in which the back key is held.
  void holdBack();
  bool empty() const { return queue_.empty(); }

private:
  std::deque<FrameInput> queue_;
  Vec2 last_;
};

// The frame's input as the game reads it.
class Input {
public:
  const FrameInput& frame() const { return frame_; }
  bool pointerWentDown() const { return frame_.pointerDown; }
  bool pointerHeld() const { return frame_.pointerHeld; }
  bool pointerWentUp() const { return frame_.pointerUp; }
  Vec2 pointerPosition() const { return frame_.pointer; }
  bool backKeyHeld() const { return frame_.backHeld; }
  bool backKeyWentDown() const { return frame_.backDown; }
  bool backKeyReleased() const { return frame_.backUp; }

  void setFrame(const FrameInput& frame) { frame_ = frame; }

private:
  FrameInput frame_;
};

}  // namespace engine
