// Hides a gold change panel at the end of its animation (the animation calls DisableThisPanel).
#pragma once

#include "engine/component.h"

class GoldInstantAnim : public engine::Component {
public:
  // Hides the object this component sits on.
  void DisableThisPanel();
};
