// The body of a pusher.
#include "mechanics/control_machine.h"

#include <string_view>

#include "mechanics/control_block.h"
#include "mechanics/draw_line.h"

using mechanics::Direction;

void ControlMachine::onStart() {
  // The arm carries the body's id, so that probes and contacts can tell this pusher's own tip from
  // another's.
  if (_DrawPush) _DrawPush->id = id;
  resetFlags();
}

// Dereferences the arm unchecked: call it only once _DrawPush is known to be set, as onPhysicsStep
// makes sure before keepFlags.
bool& ControlMachine::gateOf(Direction d) {
  switch (d) {
    case Direction::Up: return _DrawPush->CanpushUp;
    case Direction::Down: return _DrawPush->CanpushDown;
    case Direction::Left: return _DrawPush->CanpushLeft;
    case Direction::Right: break;
  }
  return _DrawPush->CanpushRight;
}

// An arm met by another extending tip asks this about its own body: when the body can't give way
// backwards, the arm stops the other tip.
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
  // Flags come first, so that the ride check judges the way ahead by this step's probes.
  keepFlags();
  endRides(true, [this](Direction d) {
    DrawLine& carrier = *CurrentPushing;
    // The target must be set before SubThisObj, which reads it to place the tip short of this body
    // and then clears it.
    carrier.CurrentTarget = &gameObject();
    carrier.SubThisObj(mechanics::typeOf(d));
    carrier.StopPush();
  });
  reportMotion();
}

// The shove flag tells whether this body could be shoved that way, the gate whether its arm may
// extend that way. They differ: with the arm idle and facing Right, a block on the right makes
// CanRight false, but the gate stays open while that block can itself move right. The neighbour's
// flag may date from its previous step.
void ControlMachine::keepFlags() {
  engine::GameObject* seen[4] = {};
  castProbes(seen);
  const Direction facing = mechanics::directionOf(_DrawPush->MachineType);
  const bool idle = !_DrawPush->pushed;
  for (Direction d : mechanics::kProbeOrder) {
    engine::GameObject* hit = seen[static_cast<int>(d)];
    bool& can = canOf(d);
    bool& gate = gateOf(d);
    const bool facesAndIdle = d == facing && idle;
    if (!hit) {
      // An extended arm anchors its body, so even a free side can't be shoved into; the gate opens
      // regardless.
      can = !_DrawPush->pushed;
      gate = true;
      continue;
    }
    // A view compares its length first: most tags differ from most names by length alone.
    const std::string_view tag = hit->tag();
    if (mechanics::isWallTag(tag) || tag == "PLUM") {
      can = false;
      if (facesAndIdle) gate = false;
    } else if (tag == "BLOCK") {
      can = false;
      // Only the idle arm's facing gate follows a neighbour; the others keep their last value.
      if (!facesAndIdle) continue;
      if (auto* block = hit->getComponent<ControlBlock>()) gate = block->canOf(d);
    } else if (tag == "PUSH") {
      const DrawLine* arm = hit->getComponent<DrawLine>();
      if (!arm || arm->id == id) continue;  // the own tip leaves the flags as they were
      can = false;
      if (!facesAndIdle) continue;
      engine::GameObject* owner = mechanics::ownerOf(*arm);
      if (auto* machine = owner ? owner->getComponent<ControlMachine>() : nullptr) gate = machine->canOf(d);
    } else if (tag == "MACHINE") {
      auto* machine = hit->getComponent<ControlMachine>();
      if (!machine || machine->id == id) continue;  // the own body leaves the flags as they were
      can = false;
      if (facesAndIdle) gate = machine->canOf(d);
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
  // A pusher whose arm is requested, extending or extended does not ride: it stops the touching
  // tip instead.
  if (_DrawPush && (_DrawPush->pushed || _DrawPush->ispush || _DrawPush->pushing)) {
    stopAgainstThis(*p);
    return;
  }
  mechanics::onTipContact(*this, *p, [this](DrawLine& arm) { stopAgainstThis(arm); });
}
