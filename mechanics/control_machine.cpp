// The body of a pusher.
#include "mechanics/control_machine.h"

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

void ControlMachine::keepFlags() {
  engine::GameObject* seen[4] = {};
  castProbes(seen);
  for (Direction d : mechanics::kProbeOrder) {
    engine::GameObject* hit = seen[static_cast<int>(d)];
    bool& can = slot(d).can;
    bool& gate = gateOf(d);
    const bool facesAndIdle = _DrawPush->MachineType == mechanics::typeOf(d) && !_DrawPush->pushed;
    if (!hit) {
      can = !_DrawPush->pushed;
      gate = true;
      continue;
    }
    const std::string& tag = hit->tag();
    if (mechanics::isWallTag(tag) || tag == "PLUM") {
      can = false;
      if (facesAndIdle) gate = false;
    } else if (tag == "BLOCK") {
      can = false;
      if (auto* block = hit->getComponent<ControlBlock>(); block && facesAndIdle) gate = block->slot(d).can;
    } else if (tag == "PUSH") {
      const DrawLine* arm = hit->getComponent<DrawLine>();
      if (!arm || arm->id == id) continue;  // the own tip leaves the flags as they were
      can = false;
      engine::GameObject* owner = mechanics::ownerOf(*arm);
      auto* machine = owner ? owner->getComponent<ControlMachine>() : nullptr;
      if (machine && facesAndIdle) gate = machine->slot(d).can;
    } else if (tag == "MACHINE") {
      auto* machine = hit->getComponent<ControlMachine>();
      if (!machine || machine->id == id) continue;  // the own body leaves the flags as they were
      can = false;
      if (facesAndIdle) gate = machine->slot(d).can;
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
