// Easing curves.
#include "engine/ui/easing.h"

#include <algorithm>

namespace engine {

// Clamps t first, so overshoot lands on an endpoint; at 0.25, EaseIn gives 0.0625 and EaseOut
// 0.4375.
float ease(Easing easing, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (easing) {
    case Easing::EaseIn: return t * t;
    case Easing::EaseOut: return t * (2.0f - t);
    case Easing::EaseInOut: return t * t * (3.0f - 2.0f * t);
    case Easing::Linear: break;
  }
  return t;
}

}  // namespace engine
