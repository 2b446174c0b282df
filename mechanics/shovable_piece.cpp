// What pushers and blocks share as pieces that an arm can shove.
#include "mechanics/shovable_piece.h"

#include "mechanics/board_motion.h"

using mechanics::Direction;

mechanics::RideSlot ShovablePiece::slot(Direction d) {
  switch (d) {
    case Direction::Up: return {CanUp, pushingUp, pushingUped};
    case Direction::Down: return {CanDown, pushingdown, pushingdowned};
    case Direction::Left: return {CanLeft, pushingLeft, pushingLefted};
    case Direction::Right: break;
  }
  return {CanRight, pushingRight, pushingRighted};
}

bool ShovablePiece::riding() const {
  return pushingRight || pushingRighted || pushingLeft || pushingLefted || pushingUp || pushingUped || pushingdown ||
         pushingdowned;
}

void ShovablePiece::resetFlags() {
  CanUp = CanLeft = CanRight = CanDown = true;
  pushingRight = pushingRighted = pushingLeft = pushingLefted = false;
  motion_ = BoardMotion::of(engine());
}

void ShovablePiece::reportMotion() {
  if (motion_ && riding()) motion_->moving();
}

engine::GameObject* ShovablePiece::pointOf(Direction d) const {
  switch (d) {
    case Direction::Up: return PointUp;
    case Direction::Down: return PointDown;
    case Direction::Left: return PointLeft;
    case Direction::Right: break;
  }
  return PointRight;
}

void ShovablePiece::castProbes(engine::GameObject* (&seen)[4]) const {
  for (Direction d : mechanics::kProbeOrder) {
    engine::GameObject* point = pointOf(d);
    seen[static_cast<int>(d)] = point ? mechanics::probe(*point, d, size) : nullptr;
  }
}
