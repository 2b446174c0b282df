// The transition overlay: shown at a board change, it fades itself out and hides itself.
#pragma once

#include "engine/component.h"

namespace engine {
class Image;
}

namespace board {

class FateOut : public engine::Component {
public:
  float duration = 0.35f;  // seconds of real time from opaque to gone

  void onFrame() override;

private:
  float elapsed_ = 0.0f;
};

}  // namespace board
