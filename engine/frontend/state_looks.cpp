// Animator states shown as poses.
#include "engine/frontend/state_looks.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/ui/animator.h"

namespace engine::frontend {

// Turns an animator's state, and the time spent in it, into a pose through the look registered
// under the state's name. While moving returns true the pose may still change; kick builds a look
// whose formula settles exactly at the still time it reports.
Pose StateLooks::pose(const Animator* animator) const {
  if (!animator) return {};
  const auto it = looks_.find(animator->state());
  if (it == looks_.end() || !it->second.pose) return {};
  return it->second.pose(animator->stateTime());
}

bool StateLooks::moving(const Animator* animator) const {
  if (!animator) return false;
  const auto it = looks_.find(animator->state());
  // Strictly less, matching kick, which already returns the settled pose at `still` itself.
  return it != looks_.end() && it->second.pose && animator->stateTime() < it->second.stillFrom;
}

const Animator* StateLooks::animatorAbove(const GameObject& object, const GameObject** owner) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (const auto* a = o->getComponent<Animator>()) {
      if (owner) *owner = o;
      return a;
    }
  if (owner) *owner = nullptr;
  return nullptr;
}

StateLook StateLooks::kick(float peak, float hold, float rise, float tilt, float glow) {
  // Keeps the divisions by `r` finite when `rise` is zero or negative.
  const float r = std::max(rise, 1e-3f);
  const float still = 8.0f * r;
  const auto look = [=](float t) {
    Pose p;
    // Settled for good after a while, exactly, so that a still screen is not drawn again.
    if (t >= still) {
      p.scale = hold;
      return p;
    }
    if (t < r) {
      // A quarter sine wave, leaving 1 fast and reaching `peak` gently: with peak 1.2, halfway
      // gives 1 + 0.2 * 0.707, about 1.14.
      const float u = t / r;
      p.scale = 1.0f + (peak - 1.0f) * std::sin(u * 1.5707964f);
    } else {
      // Decay is 1 at t = r, so the scale continues from `peak` without a jump; by 8r it is
      // exp(-7), about 0.001, so the snap to `hold` is tiny.
      const float decay = std::exp(-(t - r) / r);
      p.scale = hold + (peak - hold) * decay;
    }
    // The wobble swings once every 2r, so at 8r it has made four whole swings and meets the
    // settled angle of 0.
    const float fade = std::exp(-t / (2.0f * r));
    p.angle = tilt * std::sin(t * 6.2831855f / (2.0f * r)) * fade;
    p.brighten = std::clamp(glow * fade, 0.0f, 1.0f);
    return p;
  };
  return {look, still};
}

}  // namespace engine::frontend
