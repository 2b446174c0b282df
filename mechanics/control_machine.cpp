// The body of a pusher.
#include "mechanics/control_machine.h"


#include "engine/engine.h"
#include "mechanics/control_block.h"
#include "mechanics/draw_line.h"

using mechanics::Direction;

void ControlMachine::onStart() {
  if (_DrawPush) _DrawPush->id = id;
  resetFlags();
}

bool& ControlMachine::gateOf(Direction d) {
  switch (d) {
    case Direction::Up: return _DrawPush->CanpushUp;
    case Direction::Down: return _DrawPush->CanpushDown;
    case Direction::Left: return _DrawPush->CanpushLeft;
    case Direction::Right: break;
  }
  return _DrawPush->CanpushRight;
}

bool ControlMachine::canOpposite(DrawLine::TypeMachine type) const {
  switch (type) {
    case DrawLine::TypeMachine::Left: return CanRight;
    case DrawLine::TypeMachine::Right: return CanLeft;
    case DrawLine::TypeMachine::Up: return CanDown;
    case DrawLine::TypeMachine::Down: break;
  }
  return CanUp;
}

void ControlMachine::onPhysicsStep() {
  if (!_DrawPush) return;
  keepFlags();
  endRides(true, [this](Direction d) {
    DrawLine& carrier = *CurrentPushing;
    carrier.CurrentTarget = &gameObject();
    carrier.SubThisObj(mechanics::typeOf(d));
    carrier.StopPush();
  });
  reportMotion();
}

const ControlMachine::Neighbours& ControlMachine::findNeighbours(const Probes& probes) {
  neighbours_ = {probes.version, engine().componentsAdded(), {}, {}, {}};
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* hit = probes.hit[i];
    switch (probes.met[i]) {
      case mechanics::Met::Block: neighbours_.block[i] = hit->getComponent<ControlBlock>(); break;
      case mechanics::Met::Tip:
        if (const DrawLine* arm = hit->getComponent<DrawLine>()) {
          neighbours_.arm[i] = arm;
          engine::GameObject* owner = mechanics::ownerOf(*arm);
          neighbours_.machine[i] = owner ? owner->getComponent<ControlMachine>() : nullptr;
        }
        break;
      case mechanics::Met::Machine: neighbours_.machine[i] = hit->getComponent<ControlMachine>(); break;
      default: break;
    }
  }
  return neighbours_;
}

namespace {
// The arm's gates by direction, as members (gateOf).
constexpr bool DrawLine::*kGate[4] = {&DrawLine::CanpushUp, &DrawLine::CanpushDown, &DrawLine::CanpushLeft,
                                      &DrawLine::CanpushRight};
}  // namespace

void ControlMachine::keepFlags() {
  const Probes& probes = castProbes();
  const Neighbours& near = neighbours(probes);
  DrawLine& arm = *_DrawPush;
  const int facing = static_cast<int>(mechanics::directionOf(arm.MachineType));
  const bool idle = !arm.pushed;
  // Each direction writes only its own flags and reads only others' pieces: the probe order is
  // the order of the directions.
  for (int i = 0; i < 4; ++i) {
    bool& can = this->*kCan[i];
    bool& gate = arm.*kGate[i];
    const bool facesAndIdle = i == facing && idle;
    switch (probes.met[i]) {
      case mechanics::Met::Nothing:
        can = idle;
        gate = true;
        break;
      case mechanics::Met::Wall:
      case mechanics::Met::ArmBody:
        can = false;
        if (facesAndIdle) gate = false;
        break;
      case mechanics::Met::Block:
        can = false;
        if (facesAndIdle && near.block[i]) gate = near.block[i]->canOf(static_cast<Direction>(i));
        break;
      case mechanics::Met::Tip:
        if (!near.arm[i] || near.arm[i]->id == id) break;  // the own tip leaves the flags as they were
        can = false;
        if (facesAndIdle && near.machine[i]) gate = near.machine[i]->canOf(static_cast<Direction>(i));
        break;
      case mechanics::Met::Machine:
        if (!near.machine[i] || near.machine[i]->id == id) break;  // the own body leaves the flags as they were
        can = false;
        if (facesAndIdle) gate = near.machine[i]->canOf(static_cast<Direction>(i));
        break;
      case mechanics::Met::Other: break;
    }
  }
}

void ControlMachine::stopAgainstThis(DrawLine& arm) {
  arm.CurrentTarget = &gameObject();
  arm.StopPush();
}

void ControlMachine::onContactBegin(engine::GameObject& other) {
  if (!other.compareTag("PUSH")) return;
  DrawLine* p = other.getComponent<DrawLine>();
  if (!p || p->id == id || !p->pushing) return;
  CurrentPushing = p;
  if (_DrawPush && (_DrawPush->pushed || _DrawPush->ispush || _DrawPush->pushing)) {
    stopAgainstThis(*p);
    return;
  }
  mechanics::onTipContact(*this, *p, [this](DrawLine& arm) { stopAgainstThis(arm); });
}
