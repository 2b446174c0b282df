// Pointer and key input, read once per frame from an input source: the primary pointer (left mouse
// button or first touch), the device's back key (Escape on a desktop), the keyboard's other keys
// and the mouse wheel.
//
// The back key belongs to the scene that saw it go down: a release whose press came before the
// last scene load is not reported (backKeyReleased is false), so one press never acts in two
// scenes. A press and a release within one frame count as one press (both edges in that frame).
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/math.h"

namespace engine {

// The keys the game reads besides the back key (which stays apart, see FrameInput).
enum class Key {
  Enter, Space, Tab, Backspace, Up, Down, Left, Right,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
};

// One key going down, with the modifiers held at that moment. `repeat` marks the key's own
// auto-repeat while it is held.
struct KeyPress {
  Key key = Key::Enter;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool repeat = false;
};

// What the devices did during one frame. Screen positions are in pixels, origin at the top left.
struct FrameInput {
  bool pointerDown = false;   // the pointer went down in this frame
  bool pointerHeld = false;   // the pointer is down
  bool pointerUp = false;     // the pointer went up in this frame
  Vec2 pointer;               // the pointer's position
  bool backHeld = false;      // the back key is held down
  bool backDown = false;      // the back key went down in this frame
  bool backUp = false;        // the back key was released in this frame
  std::vector<KeyPress> keys{}; // the keys that went down in this frame, in order
  Vec2 wheel{};               // wheel notches in this frame: x to the right, y away from the player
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
  void push(FrameInput frame) { queue_.push_back(std::move(frame)); }
  // Queues a frame in which the pointer goes down and up at `screen`.
  void tap(Vec2 screen);
  // Queues a frame in which the back key goes down and stays held.
  void holdBack();
  // Queues a frame in which the back key is released.
  void releaseBack();
  // Queues a frame in which `key` goes down (with ctrl when asked).
  void press(Key key, bool ctrl = false);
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
  // The back key was released in this frame, and it went down in this scene.
  bool backKeyReleased() const { return frame_.backUp && backPressSeen_; }
  const std::vector<KeyPress>& keys() const { return frame_.keys; }
  // True when `key` went down in this frame (not by auto-repeat) with ctrl as asked.
  bool keyWentDown(Key key, bool ctrl = false) const;
  Vec2 wheel() const { return frame_.wheel; }

  // Step 2 of the frame: the new frame's input, and the back key's bookkeeping.
  void beginFrame(FrameInput frame);
  // Replaces what the rest of the frame reads (input taken by an overlay or a dialog).
  void setFrame(FrameInput frame) { frame_ = std::move(frame); }
  // Takes the back key's press away from the scene: its edges vanish from this frame and its
  // later release is not reported.
  void takeBackPress();
  // Takes a key press out of this frame, so that no one after the taker sees it.
  void takeKey(std::size_t index);
  // Called at a scene load: a press already under way belongs to the scene before.
  void sceneLoaded() { backPressSeen_ = false; }

private:
  FrameInput frame_;
  bool backPressSeen_ = false;
};

}  // namespace engine
