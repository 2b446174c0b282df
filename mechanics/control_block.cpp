// A block.
#include "mechanics/control_block.h"

#include "mechanics/draw_line.h"

using mechanics::Direction;

void ControlBlock::onStart() {
  CanUp = CanLeft = CanRight = CanDown = true;
  pushingRight = pushingRighted = pushingLeft = pushingLefted = false;
}

mechanics::RideSlot ControlBlock::slot(Direction d) {
  switch (d) {
    case Direction::Up: return {CanUp, pushingUp, pushingUped};
    case Direction::Down: return {CanDown, pushingdown, pushingdowned};
    case Direction::Left: return {CanLeft, pushingLeft, pushingLefted};
    case Direction::Right: break;
  }
  return {CanRight, pushingRight, pushingRighted};
}

engine::GameObject* ControlBlock::pointOf(Direction d) const {
  switch (d) {
    case Direction::Up: return PointUp;
    case Direction::Down: return PointDown;
    case Direction::Left: return PointLeft;
    case Direction::Right: break;
  }
  return PointRight;
}

void ControlBlock::onPhysicsStep() {
  engine::GameObject* seen[4] = {};
  for (Direction d : mechanics::kProbeOrder)
    if (engine::GameObject* point = pointOf(d)) seen[static_cast<int>(d)] = mechanics::probe(*point, d, size);
  for (Direction d : mechanics::kProbeOrder) {
    engine::GameObject* hit = seen[static_cast<int>(d)];
    bool& can = slot(d).can;
    if (!hit)
      can = true;
    else if (mechanics::isSolidTag(*hit))
      can = false;
  }

  for (Direction d : mechanics::kRideOrder) {
    mechanics::RideSlot s = slot(d);
    if (!s.can && !s.ended && s.riding) {
      s.riding = false;
      s.ended = true;
      mechanics::dropOnCell(gameObject());
      if (CurrentPushing) CurrentPushing->StopPush();
      return;
    }
    if (CurrentPushing && !s.can && s.ended && !s.riding && !CurrentPushing->ispush) {
      s.ended = false;
      CurrentPushing = nullptr;
    }
  }
}

void ControlBlock::onContactBegin(engine::GameObject& other) {
  if (!other.compareTag("PUSH")) return;
  DrawLine* p = other.getComponent<DrawLine>();
  if (!p || !p->pushing) return;
  CurrentPushing = p;
  mechanics::onTipContact(*this, *p, [](DrawLine& arm) { arm.StopPush(); });
}
