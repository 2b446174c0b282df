// Turns the player's taps into pusher activations: a tap on an idle pusher asks its arm to
// extend (when its way is free), a tap on a fully extended one asks it to retract. Every
// accepted tap sounds and counts one move. One arm extends at a time: while one extends, every
// tap is dropped; while one's extension is asked for and waits for the board to be still, taps
// asking another to extend are dropped (mechanics/rules/rules.h, taps while pieces move).
#pragma once

#include "engine/component.h"

class TouchScreen : public engine::Component {
public:
  void onFrame() override;
};
