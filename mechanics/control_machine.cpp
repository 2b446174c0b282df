// The body of a pusher.
#include "mechanics/control_machine.h"


#include "engine/engine.h"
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

namespace {
// What a wall or an arm body gives a facing, idle arm's gate.
constexpr bool kClosed = false;
}  // namespace

const ControlMachine::Neighbours& ControlMachine::findNeighbours(const Probes& probes) {
  using Rule = Way::Rule;
  neighbours_ = {probes.version, engine().componentsAdded(), {}};
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* hit = probes.hit[i];
    Way& way = neighbours_.way[i];
    switch (probes.met[i]) {
      case mechanics::Met::Nothing: way.rule = Rule::kFree; break;
      case mechanics::Met::Wall:
      case mechanics::Met::ArmBody: way = {Rule::kShut, nullptr, &kClosed}; break;
      case mechanics::Met::Block: {
        const ControlBlock* block = hit->getComponent<ControlBlock>();
        way = {Rule::kShut, nullptr, block ? &(block->*kCan[i]) : nullptr};
        break;
      }
      case mechanics::Met::Tip:
        // A tip with no arm leaves the flags as they are.
        if (const DrawLine* arm = hit->getComponent<DrawLine>()) {
          engine::GameObject* owner = mechanics::ownerOf(*arm);
          const ControlMachine* machine = owner ? owner->getComponent<ControlMachine>() : nullptr;
          way = {Rule::kShut, &arm->id, machine ? &(machine->*kCan[i]) : nullptr};
        }
        break;
      case mechanics::Met::Machine:
        if (const ControlMachine* machine = hit->getComponent<ControlMachine>())
          way = {Rule::kShut, &machine->id, &(machine->*kCan[i])};
        break;
      case mechanics::Met::Other: break;
    }
  }
  return neighbours_;
}

namespace {

// One direction's flags from what its probe met (`way`), for a machine numbered `id`.
inline void keepWay(const ControlMachine::Way& way, bool& can, bool& gate, bool facesAndIdle, bool idle, int id) {
  using Rule = ControlMachine::Way::Rule;
  if (way.rule == Rule::kFree) {
    can = idle;
    gate = true;
    return;
  }
  if (way.rule == Rule::kLeave || (way.id && *way.id == id)) return;  // the own tip or body leaves them too
  can = false;
  if (facesAndIdle && way.gate) gate = *way.gate;
}

}  // namespace

inline void ControlMachine::keepFlags() {
  const Probes& probes = castProbes();
  const Way* ways = neighbours(probes).way;
  DrawLine& arm = *_DrawPush;
  const Direction facing = mechanics::directionOf(arm.MachineType);
  const bool idle = !arm.pushed;
  // In the probe order; each direction writes only its own flags and reads only others' pieces.
  keepWay(ways[0], CanUp, arm.CanpushUp, idle && facing == Direction::Up, idle, id);
  keepWay(ways[1], CanDown, arm.CanpushDown, idle && facing == Direction::Down, idle, id);
  keepWay(ways[2], CanLeft, arm.CanpushLeft, idle && facing == Direction::Left, idle, id);
  keepWay(ways[3], CanRight, arm.CanpushRight, idle && facing == Direction::Right, idle, id);
}

void ControlMachine::onPhysicsStep() {
  if (!_DrawPush) return;
  keepFlags();
  // With no ride and no ended one, neither the scan nor the report has anything to do.
  if (!riding()) return;
  endRides(true, [this](Direction d) {
    DrawLine& carrier = *CurrentPushing;
    carrier.CurrentTarget = &gameObject();
    carrier.SubThisObj(mechanics::typeOf(d));
    carrier.StopPush();
  });
  reportMotion();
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
