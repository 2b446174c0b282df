// Turns the player's taps into pusher activations: a tap on an idle pusher asks its arm to
// extend (when its way is free), a tap on a fully extended one asks it to retract. Every
// accepted tap sounds and counts one move. One arm extends at a time: while one extends, every
// tap is dropped; while one's extension is asked for and waits for the board to be still, taps
// asking another to extend are dropped (mechanics/rules/rules.h, taps while pieces move).
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class GameObject;
}

class TouchScreen : public engine::Component {
public:
  bool pointerTaps = true;         // false while the scene plays taps by itself (a watched solution)
  std::int64_t acceptedTaps = 0;   // taps that counted a move since the scene opened
  engine::Vec3 lastAcceptedAt;     // where the pusher of the last of them stood

  void onFrame() override;
  // A tap on the pusher body `machine`, as the pointer's tap does it (one extending arm at a
  // time, the sound when `withSound` and sound is on, the move). Returns whether it counted.
  bool TapMachine(engine::GameObject& machine, bool withSound = true);
};
