// The gold change panel's animation: each time the panel is shown it rises a little from where it
// was placed, and at the end hides itself through the GoldInstantAnim on its object.
#pragma once

#include "engine/component.h"
#include <cstdint>

#include "engine/math.h"

class GoldInstantRise : public engine::Component {
public:
  float duration = 1.2f;  // seconds of real time: the panel also shows while the game is paused
  float rise = 90.0f;     // canvas units travelled upwards

  void onStart() override;
  void onFrame() override;

private:
  engine::Vec3 home_;        // where the scene placed the panel
  float elapsed_ = 0.0f;
  std::int64_t lastFrame_ = -2;  // the last frame this ran in; a gap means the panel was hidden
};
