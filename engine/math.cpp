// Small value types of the engine.
#include "engine/math.h"

#include <cfenv>

namespace engine {

float roundHalfToEven(float v) {
  // nearbyint rounds in the current rounding mode, which is round-to-nearest-even unless changed.
  const int previous = std::fegetround();
  if (previous != FE_TONEAREST) std::fesetround(FE_TONEAREST);
  const float r = std::nearbyint(v);
  if (previous != FE_TONEAREST) std::fesetround(previous);
  return r;
}

}  // namespace engine
