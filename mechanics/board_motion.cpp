// The board's stillness.
#include "mechanics/board_motion.h"

#include "engine/engine.h"

void BoardMotion::onPhysicsStep() {
  // The count stops at kStillSteps, so a long rest can't overflow it.
  if (stillSteps_ < kStillSteps) ++stillSteps_;
}

BoardMotion* BoardMotion::of(engine::Engine& e) { return e.findObjectOfType<BoardMotion>(); }
