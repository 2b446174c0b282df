// How an animation controller's state shows on the sprites below it: a pose (scale, tilt,
// brightening) as a function of the time spent in the state.
//
// The program registers a look per state name; states without a look (the default "Idle") show the
// plain pose. The world renderer takes the pose from the Animator on a sprite's object or on its
// nearest ancestor that has one, and applies it about that object's position.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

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

using StateLook = std::function<Pose(float secondsInState)>;

class StateLooks {
public:
  void set(std::string state, StateLook look) { looks_[std::move(state)] = std::move(look); }
  // The pose for the animator's current state; the plain pose without an animator or a look.
  Pose pose(const Animator* animator) const;
  // The animator on `object` or its nearest ancestor, and that ancestor.
  static const Animator* animatorAbove(const GameObject& object, const GameObject** owner);

  // A ready look: swells to `peak` scale over `rise` seconds, settles to `hold`, with a wobble of
  // `tilt` radians that dies away; brightens by `glow` while it lasts; holds exactly still from
  // 8 x `rise` seconds on.
  static StateLook kick(float peak, float hold, float rise, float tilt, float glow);

private:
  std::map<std::string, StateLook, std::less<>> looks_;
};

}  // namespace engine::frontend
