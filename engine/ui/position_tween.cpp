// A position tween's clock and placement.
#include "engine/ui/position_tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"

namespace engine {

void PositionTween::reset() {
  direction_ = 1.0f;
  setFactor(0.0f);
}

void PositionTween::playForward() {
  direction_ = 1.0f;
  playing_ = true;
}

void PositionTween::playBackwards() {
  direction_ = -1.0f;
  playing_ = true;
}

void PositionTween::setFactor(float factor) {
  factor_ = std::clamp(factor, 0.0f, 1.0f);
  apply();
}

void PositionTween::apply() {
  // Easing is applied only here and factor_ itself stays linear in time, so turning round midway
  // retraces the same curve.
  const float k = ease(easing, factor_);
  gameObject().setLocalPosition(from + (to - from) * k);
}

void PositionTween::onFrame() {
  if (!playing_) return;
  const Time& t = engine().time();
  const float dt = ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime;
  // Without a positive duration the step is a whole run, which reaches the end from any factor in
  // one frame.
  const float step = duration > 0.0f ? dt / duration : 1.0f;
  float f = factor_ + direction_ * step;
  const bool pastEnd = direction_ > 0.0f ? f >= 1.0f : f <= 0.0f;
  if (!pastEnd) {
    factor_ = f;
    apply();
    return;
  }
  switch (style) {
    case Style::Once:
      factor_ = direction_ > 0.0f ? 1.0f : 0.0f;
      apply();
      finish();
      return;
    // Floor wraps both ways: 1.25 played forwards goes on from 0.25, and -0.25 played backwards
    // from 0.75.
    case Style::Loop:
      // Carry the overshoot into the next run; a duration shorter than a frame lands on an end.
      f -= std::floor(f);
      if (duration <= 0.0f) f = direction_ > 0.0f ? 1.0f : 0.0f;
      break;
    case Style::PingPong:
      // The overshoot is mirrored at the end: 1.2 becomes 0.8 going back, and -0.2 becomes 0.2
      // going forwards.
      f = direction_ > 0.0f ? 2.0f - f : -f;
      direction_ = -direction_;
      // direction_ is already reversed here, so forwards now means the tween has just reached
      // `from`.
      if (duration <= 0.0f) f = direction_ > 0.0f ? 0.0f : 1.0f;
      break;
  }
  // Catches a frame longer than a whole run, such as 2.5 mirrored to -0.5.
  factor_ = std::clamp(f, 0.0f, 1.0f);
  apply();
}

void PositionTween::finish() {
  // Cleared before the handlers run, so one that calls playForward() leaves the tween playing.
  playing_ = false;
  const auto handlers = onFinished;  // a handler may rebind or restart the tween
  for (std::size_t i = 0; i < handlers.size(); ++i)
    engine().guard(&gameObject(), this, "onFinished #" + std::to_string(i + 1), handlers[i]);
}

}  // namespace engine
