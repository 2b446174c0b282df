// The engine's clocks for one frame and one physics step.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
  // Global time scale: 1 is normal speed, 0 pauses game time, physics steps and game-time waits.
  float timeScale = 1.0f;
  // Fixed physics step in seconds of game time.
  float fixedDeltaTime = 0.02f;
  // The longest frame time fed to game time and the physics accumulator, in seconds; a longer
  // frame (a stall, a debugger stop) is cut to this so that the physics catches up in bounded work.
  float maximumDeltaTime = 1.0f / 3.0f;
  // Capture frame rate: above 0, every frame counts as exactly 1 / captureFramerate seconds of
  // real time, whatever the caller measured, and that time is not cut by maximumDeltaTime (image
  // sequences of the game advance evenly however slowly frames are made). 0: off.
  int captureFramerate = 0;

  // Scaled game time of the current frame: min(real frame time, maximumDeltaTime) x timeScale.
  float deltaTime = 0.0f;
  // Real time of the current frame, uncut and unscaled.
  float unscaledDeltaTime = 0.0f;
  // Game time since the engine started (sum of deltaTime).
  double time = 0.0;
  // Real time since the engine started (sum of unscaledDeltaTime).
  double realtime = 0.0;
  // Frames begun since the engine started; the first frame is 1.
  std::int64_t frameCount = 0;
  // Physics steps run since the engine started.
  std::int64_t physicsStepCount = 0;
  // True while the engine runs the physics-step handlers, the world step and its contacts.
  bool inPhysicsStep = false;
};

}  // namespace engine
