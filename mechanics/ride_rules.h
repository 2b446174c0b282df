// The riding scheme that pushers and blocks share: whether a touching arm tip carries a piece or
// is stopped by it, and how a ride ends when the piece's way ahead closes.
#pragma once

#include "engine/game_object.h"
#include "mechanics/draw_line.h"
#include "mechanics/probe.h"

namespace mechanics {

// One direction's flags of a piece: `can` = it could be shoved that way now; `riding` = it rides
// on a tip moving that way; `ended` = that ride has ended and waits to be released.
struct RideSlot {
  bool& can;
  bool& riding;
  bool& ended;
};

inline Direction directionOf(DrawLine::TypeMachine type) {
  switch (type) {
    case DrawLine::TypeMachine::Left: return Direction::Left;
    case DrawLine::TypeMachine::Right: return Direction::Right;
    case DrawLine::TypeMachine::Up: return Direction::Up;
    case DrawLine::TypeMachine::Down: return Direction::Down;
  }
  return Direction::Right;
}
DrawLine::TypeMachine typeOf(Direction d);

// The machine that owns an arm: the parent of the arm's tip.
engine::GameObject* ownerOf(const DrawLine& arm);

// What a piece does when an extending tip of arm `arm` begins to touch it: carries it (the piece
// becomes a child of the tip and its ride flag is set) when the tip is in its row (Left/Right) or
// column (Up/Down, only while the arm's extension is still requested) and the piece could move
// that way; calls `blocked(arm)` when the piece could not. `piece.slot(d)` gives its flags.
template <class Piece, class Blocked>
void onTipContact(Piece& piece, DrawLine& arm, Blocked blocked) {
  engine::GameObject& self = piece.gameObject();
  engine::GameObject* carrier = ownerOf(arm);
  if (!carrier) return;
  const engine::Vec3 me = self.position();
  const engine::Vec3 them = carrier->position();
  const bool sameRow = truncatedCell(me.y) == truncatedCell(them.y);
  const bool sameColumn = truncatedCell(me.x) == truncatedCell(them.x);
  const DrawLine::TypeMachine type = arm.MachineType;
  const auto carry = [&](RideSlot slot) {
    self.setParent(&arm.gameObject(), true);
    slot.riding = true;
  };

  if (sameRow && (type == DrawLine::TypeMachine::Right || type == DrawLine::TypeMachine::Left)) {
    RideSlot slot = piece.slot(directionOf(type));
    if (!slot.can) {
      blocked(arm);
      return;
    }
    carry(slot);
  }
  if (!sameColumn) return;
  if (type == DrawLine::TypeMachine::Up || type == DrawLine::TypeMachine::Down) {
    RideSlot slot = piece.slot(directionOf(type));
    if (!slot.can) {
      blocked(arm);
      return;
    }
    if (arm.ispush) carry(slot);
  }
}

// Takes the piece off its carrying tip where it is and puts it on the nearest cell.
void dropOnCell(engine::GameObject& piece);

// The ride directions in the order the rides are checked.
inline constexpr Direction kRideOrder[] = {Direction::Right, Direction::Left, Direction::Up, Direction::Down};
// The probe directions in the order the probes are cast.
inline constexpr Direction kProbeOrder[] = {Direction::Up, Direction::Down, Direction::Left, Direction::Right};

}  // namespace mechanics
