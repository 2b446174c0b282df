// A block.
#include "mechanics/control_block.h"

#include "mechanics/draw_line.h"

using mechanics::Direction;

void ControlBlock::onStart() { resetFlags(); }

void ControlBlock::onPhysicsStep() {
  const Probes& probes = castProbes();
  // In the probe order (Up, Down, Left, Right); another object leaves its flag as it is.
  const auto keep = [](mechanics::Met met, bool& can) {
    if (met == mechanics::Met::Nothing)
      can = true;
    else if (mechanics::isSolid(met))
      can = false;
  };
  keep(probes.met[0], CanUp);
  keep(probes.met[1], CanDown);
  keep(probes.met[2], CanLeft);
  keep(probes.met[3], CanRight);
  // With no ride and no ended one, neither the scan nor the report has anything to do.
  if (!riding()) return;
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
