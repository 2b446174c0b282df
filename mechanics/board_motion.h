// The board's stillness: whether any arm extends, stops or returns, or any piece rides, and for
// how many physics steps none has. Arms and pieces report their motion at every physics step; an
// arm asked to extend waits for a still board, so that it starts from a board at rest whose every
// probe and gate sees it as it stands.
#pragma once

#include "engine/component.h"

namespace engine {
class Engine;
}

class BoardMotion : public engine::Component {
public:
  // Still steps needed before an extension may start: a gate copies a neighbour's flag, which may
  // itself lag one step behind the probes.
  static constexpr int kStillSteps = 3;

  void onPhysicsStep() override;
  // Something moved in this step (or was set moving in this frame).
  void moving() { stillSteps_ = 0; }
  // No arm or piece has moved for kStillSteps physics steps.
  bool still() const { return stillSteps_ >= kStillSteps; }

  // The scene's watch, or nullptr when the scene has none.
  static BoardMotion* of(engine::Engine& e);

private:
  int stillSteps_ = 0;
};
