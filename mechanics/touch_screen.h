// Turns the player's taps into pusher activations: a tap on an idle pusher asks its arm to
// extend (when its way is free), a tap on a fully extended one asks it to retract. Every
// accepted tap sounds and counts one move.
#pragma once

#include "engine/component.h"

class TouchScreen : public engine::Component {
public:
  void onFrame() override;
};
