// Easing curves for tweens: map the elapsed fraction 0..1 to the travelled fraction 0..1.
#pragma once

namespace engine {

enum class Easing {
  Linear,
  EaseIn,     // starts slowly (quadratic)
  EaseOut,    // ends slowly (quadratic)
  EaseInOut,  // slow at both ends (smoothstep)
};

// The curve's value at t, with t clamped to 0..1; ease(e, 0) = 0 and ease(e, 1) = 1 exactly.
float ease(Easing easing, float t);

}  // namespace engine
