// The pusher's arm.
#include "mechanics/draw_line.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/animator.h"
#include "engine/ui/line_renderer.h"
#include "mechanics/board_motion.h"
#include "mechanics/control_machine.h"
#include "mechanics/probe.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kRestOffset = 0.05f;    // the rest point lies this much nearer the body than the idle tip
constexpr float kBackOff = 0.15f;       // settling with no target backs the tip off this much
constexpr float kBodyShortening = 0.65f;  // the arm body is this much shorter than the arm
constexpr float kBodyShift = 0.15f;     // the arm body sits this much beyond the arm's midpoint
constexpr float kReturnFactor = 0.1f;   // a retraction step covers this part of the remaining way

// Sets a point of the line; one that is there already is left alone without a call (every step
// of an idle arm sets both).
void placeEnd(engine::LineRenderer& line, int index, engine::Vec3 point) {
  const std::vector<engine::Vec3>& points = line.positions();
  if (static_cast<std::size_t>(index) < points.size() && points[static_cast<std::size_t>(index)] == point) return;
  line.setPosition(index, point);
}

float gapTo(DrawLine::TypeMachine type) { return type == DrawLine::TypeMachine::Up ? 0.60f : 0.55f; }

float bodyAngleOf(DrawLine::TypeMachine type) {
  switch (type) {
    case DrawLine::TypeMachine::Left: return kPi;
    case DrawLine::TypeMachine::Right: return -kPi;
    case DrawLine::TypeMachine::Up: return kPi / 2.0f;
    case DrawLine::TypeMachine::Down: return -kPi / 2.0f;
  }
  return 0.0f;
}

}  // namespace

float originAngleOf(DrawLine::TypeMachine type) {
  switch (type) {
    case DrawLine::TypeMachine::Left: return kPi;
    case DrawLine::TypeMachine::Right: return 0.0f;
    case DrawLine::TypeMachine::Up: return kPi / 2.0f;
    case DrawLine::TypeMachine::Down: return -kPi / 2.0f;
  }
  return 0.0f;
}

void DrawLine::onStart() {
  Canmove = true;
  lineRenderer = gameObject().getComponent<engine::LineRenderer>();
  if (!Destination) Destination = &gameObject();
  if (origin) origin->setRotation(originAngleOf(MachineType));
  if (lineRenderer) {
    lineRenderer->sortingOrder = 1;
    if (origin) lineRenderer->setPosition(0, origin->position());
  }
  DesStartPos = gameObject().position();
  motion_ = BoardMotion::of(engine());
}

void DrawLine::keepPlaces() {
  const std::uint64_t edits = engine().physics().edits();
  if (places_.edits == edits && places_.origin == origin) return;
  places_.tip = gameObject().position();
  if (origin) places_.start = origin->position();
  places_.origin = origin;
  places_.edits = edits;
}

void DrawLine::faceOrigin() {
  if (!origin) return;
  engine::PhysicsWorld& world = engine().physics();
  if (turned_.edits == world.edits() && turned_.origin == origin && turned_.facing == MachineType) return;
  origin->setRotation(originAngleOf(MachineType));
  turned_ = {world.edits(), origin, MachineType};
}

void DrawLine::placeLineEnds() {
  const engine::Vec3 tip = places_.tip;
  placeEnd(*lineRenderer, 1, {tip.x, tip.y, 0.0f});
  if (origin) placeEnd(*lineRenderer, 0, places_.start);
}

void DrawLine::onPhysicsStep() {
  const std::uint64_t edits = engine().physics().edits();
  if (stillAtRest(edits)) {
    // What the step would do: its places and turn are kept, the rest point is set from them, and
    // an idle arm's flags lead nowhere. The line's points are set, as something may have moved
    // them: not while nothing drawn has changed since this set them last.
    if (lineRenderer && linePlacedAt_ != engine().drawVersion()) {
      placeLineEnds();
      linePlacedAt_ = engine().drawVersion();
    }
    return;
  }
  rested_ = {};
  linePlacedAt_ = 0;
  if (lineRenderer) {
    keepPlaces();
    const engine::Vec3 tip = places_.tip;
    placeEnd(*lineRenderer, 1, {tip.x, tip.y, 0.0f});
  }
  OnEventUpdate();
  if (motion_ && (pushing || machineReturn)) motion_->moving();
}

bool DrawLine::gateOfOwnDirection() const {
  switch (MachineType) {
    case TypeMachine::Left: return CanpushLeft;
    case TypeMachine::Right: return CanpushRight;
    case TypeMachine::Up: return CanpushUp;
    case TypeMachine::Down: return CanpushDown;
  }
  return false;
}

void DrawLine::OnEventUpdate() {
  faceOrigin();

  if (idle()) {
    const engine::Vec2 back = axisOf(MachineType) * -kRestOffset;
    keepPlaces();
    const engine::Vec3 tip = places_.tip;
    DesStartPos = {tip.x + back.x, tip.y + back.y, 0.0f};
    if (lineRenderer && origin) placeEnd(*lineRenderer, 0, places_.start);
    // An idle arm's step ends here in effect: nothing below acts on its flags.
    rested_ = {places_.edits, origin, MachineType};
  }

  if (!CanControl) return;
  // A request waits for a still board: started while pieces still move, the arm would judge its
  // way by gates that have not seen them land, and could shove into a piece arriving from the
  // side or ride with one that another arm's tip is leaving.
  if (ispush && !pushing && motion_ && !motion_->still()) return;
  if (ispush && !gateOfOwnDirection()) {
    // A request whose way closed before the arm could start (the gate is refreshed every step) is
    // withdrawn: left pending, the arm would hang and later extend by itself.
    if (!pushing) {
      ispush = false;
      return;
    }
    // The way closed under the extending arm: it stops where it is and settles. Left waiting
    // for the gate, it would hang part-way out, counting as extending for ever.
    StopPush();
  }

  if (ispush) {
    if (_AnimRotate) _AnimRotate->setTrigger("rotate");
    switch (MachineType) {
      case TypeMachine::Left: MoveLeft(); break;
      case TypeMachine::Right: MoveRight(); break;
      case TypeMachine::Up: MoveUp(); break;
      case TypeMachine::Down: MoveDown(); break;
    }
    pushing = true;
    ispushinged = true;
    return;
  }

  if (pushing) {
    pushing = false;
    pushed = true;
    if (!isSubThisObj) {
      SubThisObj(MachineType);
      isSubThisObj = true;
    }
    if (!isAddCollider) {
      addColliderToLine(MachineType);
      isAddCollider = true;
    }
    return;
  }

  if (pushed && machineReturn) {
    if (_AnimRotate) {
      _AnimRotate->resetTrigger("rotate");
      _AnimRotate->setTrigger("return");
    }
    if (isAddCollider) {
      DestroyCollider();
      isAddCollider = false;
    }
    ReturnMachine();
  }
}

void DrawLine::MoveLeft() {
  if (!Canmove || !Destination) return;
  engine::Vec3 p = Destination->position();
  p.x -= speed * engine().time().fixedDeltaTime;
  Destination->setPosition(p);
}

void DrawLine::MoveRight() {
  if (!Canmove || !Destination) return;
  engine::Vec3 p = Destination->position();
  p.x += speed * engine().time().fixedDeltaTime;
  Destination->setPosition(p);
}

void DrawLine::MoveUp() {
  if (!Canmove || !Destination) return;
  engine::Vec3 p = Destination->position();
  p.y += speed * engine().time().fixedDeltaTime;
  Destination->setPosition(p);
}

void DrawLine::MoveDown() {
  if (!Canmove || !Destination) return;
  engine::Vec3 p = Destination->position();
  p.y -= speed * engine().time().fixedDeltaTime;
  Destination->setPosition(p);
}

void DrawLine::SubThisObj(TypeMachine type) {
  switch (type) {
    case TypeMachine::Left: SubThisObjLeft(); break;
    case TypeMachine::Right: SubThisObjRight(); break;
    case TypeMachine::Up: SubThisObjUp(); break;
    case TypeMachine::Down: SubThisObjDown(); break;
  }
}

namespace {

// Where a tip that backed off with no target ends along its axis: `back` is its coordinate
// along the axis after backing off (cells at whole numbers). The tip stays in the cell it lies in,
// and reaches no further into it than a tip settled against a piece in the next cell. A tip stopped
// head-on by another arm's tip stops wherever the steps brought them together, which can be up to
// a tenth of a cell beyond the other tip's centre; when that tip itself sits back from its cell's
// edge (after carrying a pusher), backing off alone would leave this tip reaching over the edge of
// its own cell, where a piece shoved towards it sees it half a cell early and drops back.
float keptInCell(float back, DrawLine::TypeMachine type) {
  const float furthest = std::floor(back) + 1.0f - gapTo(type);
  return std::min(back, furthest);
}

// Settles a tip along `type`'s axis: backs off when there is no target (kept in its cell, see
// keptInCell), else stands `gap` short of the target's centre; z = 0 either way.
void settle(engine::GameObject& tip, engine::ObjectRef& target, DrawLine::TypeMachine type) {
  engine::Vec3 p = tip.position();
  const engine::Vec2 axis = axisOf(type);
  if (!target) {
    // Signed coordinate along the axis, so that "further" is always "larger".
    if (axis.x != 0.0f) p.x = axis.x * keptInCell(axis.x * p.x - kBackOff, type);
    if (axis.y != 0.0f) p.y = axis.y * keptInCell(axis.y * p.y - kBackOff, type);
  } else {
    const engine::Vec3 t = target->position();
    if (axis.x != 0.0f) p.x = t.x - axis.x * gapTo(type);
    if (axis.y != 0.0f) p.y = t.y - axis.y * gapTo(type);
  }
  p.z = 0.0f;
  tip.setPosition(p);
  target = {};
}

}  // namespace

void DrawLine::SubThisObjUp() { settle(gameObject(), CurrentTarget, TypeMachine::Up); }
void DrawLine::SubThisObjDown() { settle(gameObject(), CurrentTarget, TypeMachine::Down); }
void DrawLine::SubThisObjLeft() { settle(gameObject(), CurrentTarget, TypeMachine::Left); }
void DrawLine::SubThisObjRight() { settle(gameObject(), CurrentTarget, TypeMachine::Right); }

void DrawLine::addColliderToLine(TypeMachine type) {
  engine::GameObject& tip = gameObject();
  engine::GameObject& body = engine().createObject("Collider");
  body.setTag("PLUM");
  auto& box = body.addComponent<engine::Collider>();
  box.isTrigger = true;
  body.setParent(&tip, true);

  const engine::Vec3 from = origin ? origin->position() : tip.parent()->position();
  const engine::Vec3 to = tip.position();
  const float length = engine::distance(from, to);
  box.size = {length - kBodyShortening, 1.0f};
  const engine::Vec2 axis = axisOf(type);
  body.setPosition({(from.x + to.x) / 2.0f + axis.x * kBodyShift, (from.y + to.y) / 2.0f + axis.y * kBodyShift, 0.0f});
  body.setRotation(bodyAngleOf(type));
}

void DrawLine::DestroyCollider() {
  engine::GameObject& tip = gameObject();
  if (tip.children().empty()) return;
  if (engine::GameObject* body = tip.findChild("Collider")) engine().destroy(*body);
}

void DrawLine::ReturnMachine() {
  engine::GameObject& tip = gameObject();
  const engine::Vec3 p = tip.position();
  tip.setPosition(p + (DesStartPos - p) * kReturnFactor);
}

void DrawLine::StopPush() {
  Canmove = false;
  ispush = false;
  if (ispushinged) pushed = true;
}

void DrawLine::ResetMachine() {
  isSubThisObj = false;
  ispush = false;
  machineReturn = false;
  ispushinged = false;
  pushed = false;
  Canmove = true;
  if (_AnimRotate) _AnimRotate->resetTrigger("return");
}

void DrawLine::onContactBegin(engine::GameObject& other) {
  const std::string& tag = other.tag();
  if (mechanics::isWallTag(tag)) {
    if (pushing) {
      CurrentTarget = &other;
      StopPush();
    }
    return;
  }
  if (tag == "MACHINE") {
    const auto* machine = other.getComponent<ControlMachine>();
    if (machine && machine->id == id) ResetMachine();
    return;
  }
  if (tag == "BLOCK") {
    CurrentTarget = &other;
    return;
  }
  if (tag == "PUSH") {
    DrawLine* p = other.getComponent<DrawLine>();
    if (!p || p->id == id) return;
    if (pushing && p->pushed) {
      StopPush();
      return;
    }
    if (!pushed && p->pushing) {
      engine::GameObject* body = gameObject().parent();
      const auto* own = body ? body->getComponent<ControlMachine>() : nullptr;
      if (!own) return;
      if (own->canOpposite(MachineType)) return;
      p->CurrentTarget = body;
      p->StopPush();
    }
    return;
  }
  if (tag == "PLUM") {
    engine::GameObject* ownerTip = other.parent();
    const DrawLine* owner = ownerTip ? ownerTip->getComponent<DrawLine>() : nullptr;
    if (owner && owner->id != id && pushing && !pushed) {
      CurrentTarget = &other;
      StopPush();
    }
  }
}
