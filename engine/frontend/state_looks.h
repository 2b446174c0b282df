// How an animation controller's state shows on the sprites below it: a pose (scale, tilt,
// brightening) as a function of the time spent in the state.
//
// The program registers a look per state name; states without a look (the default "Idle") show the
// plain pose. The world renderer takes the pose from the Animator on a sprite's object or on its
// nearest ancestor that has one, and applies it about that object's position.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace engine::frontend {

struct Pose {
  float scale = 1.0f;     // multiplies the sprite's size and its offset from the animated object
  float angle = 0.0f;     // radians, added to the sprite's rotation about the animated object
  float brighten = 0.0f;  // 0..1, blends the sprite's colour towards white
};

// A look: the pose after so many seconds in the state, and the time from which it holds still
// (the front end draws a frame again while a shown pose may still change; never, by default).
struct StateLook {
  std::function<Pose(float secondsInState)> pose;
  float stillFrom = std::numeric_limits<float>::infinity();

  StateLook() = default;
  template <class F>
    requires std::is_invocable_r_v<Pose, F, float> && (!std::is_same_v<std::decay_t<F>, StateLook>)
  StateLook(F f, float still = std::numeric_limits<float>::infinity())  // NOLINT: a look from its function
      : pose(std::move(f)), stillFrom(still) {}
};

class StateLooks {
public:
  void set(std::string state, StateLook look) {
    looks_[std::move(state)] = std::move(look);
    ++version_;
  }
  // The pose for the animator's current state; the plain pose without an animator or a look.
  Pose pose(const Animator* animator) const;
  // True while the animator's pose may still change by itself as its state's time runs on.
  bool moving(const Animator* animator) const;
  // Rises with every look set, so that a drawing made with the old looks is known to be stale.
  std::uint64_t version() const { return version_; }
  // The animator on `object` or its nearest ancestor, and that ancestor.
  static const Animator* animatorAbove(const GameObject& object, const GameObject** owner);

  // A ready look: swells to `peak` scale over `rise` seconds, settles to `hold`, with a wobble of
  // `tilt` radians that dies away; brightens by `glow` while it lasts; holds exactly still from
  // 8 x `rise` seconds on.
  static StateLook kick(float peak, float hold, float rise, float tilt, float glow);

private:
  std::map<std::string, StateLook, std::less<>> looks_;
  std::uint64_t version_ = 0;
};

}  // namespace engine::frontend
