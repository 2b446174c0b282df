// A block.
#include "mechanics/control_block.h"

#include "mechanics/draw_line.h"

using mechanics::Direction;

void ControlBlock::onStart() { resetFlags(); }

void ControlBlock::onPhysicsStep() {
  engine::GameObject* seen[4] = {};
  castProbes(seen);
  for (Direction d : mechanics::kProbeOrder) {
    engine::GameObject* hit = seen[static_cast<int>(d)];
    bool& can = canOf(d);
    if (!hit)
      can = true;
    else if (mechanics::isSolidTag(*hit))
      can = false;
  }
  // The block's stop leaves the arm's target to the arm, which recorded it at the first touch.
  endRides(false, [this](Direction) {
    if (CurrentPushing) CurrentPushing->StopPush();
  });
  reportMotion();
}

void ControlBlock::onContactBegin(engine::GameObject& other) {
  if (!other.compareTag("PUSH")) return;
  DrawLine* p = other.getComponent<DrawLine>();
  if (!p || !p->pushing) return;
  CurrentPushing = p;
  mechanics::onTipContact(*this, *p, [](DrawLine& arm) { arm.StopPush(); });
}
