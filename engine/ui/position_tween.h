// A tween that moves its object's local position between two points, forwards or backwards.
//
// The tween keeps a factor, 0 at `from` and 1 at `to`, and while playing moves it by the frame
// time / duration in the direction played, then places the object at the eased point. Its clock is
// real time by default (`ignoreTimeScale`): menus pause the game with a time scale of 0 and their
// tweens go on. Like any frame handler it waits while its object is hidden.
//
// Once: stops at the end it runs to and then runs the onFinished handlers (each guarded).
// Loop: jumps back to the other end and goes on. PingPong: turns round at each end and goes on.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/easing.h"

namespace engine {

class PositionTween : public Component {
public:
  enum class Style { Once, Loop, PingPong };

  Vec3 from;                    // local position at factor 0
  Vec3 to;                      // local position at factor 1
  float duration = 1.0f;        // seconds from one end to the other; 0 or less jumps at once
  Easing easing = Easing::Linear;
  Style style = Style::Once;
  bool ignoreTimeScale = true;  // true: real time; false: game time (stops at time scale 0)
  std::vector<std::function<void()>> onFinished;  // run when a Once tween reaches its end

  // Back to the start: factor 0 and the object at `from`, direction forwards. Whether it plays is
  // left as it was, so a playing tween starts over.
  void reset();
  // Plays towards `to` (or towards `from`) from the current factor.
  void playForward();
  void playBackwards();
  // Stops where it is.
  void stop() { playing_ = false; }
  // Places the object at `factor` (clamped to 0..1) without changing whether it plays.
  void setFactor(float factor);

  bool playing() const { return playing_; }
  bool forwards() const { return direction_ > 0.0f; }
  float factor() const { return factor_; }

  void onFrame() override;

private:
  void apply();
  void finish();

  float factor_ = 0.0f;
  float direction_ = 1.0f;
  bool playing_ = false;
};

}  // namespace engine
