// The riding scheme that pushers and blocks share.
#include "mechanics/ride_rules.h"

namespace mechanics {

// Mapped by name because the two enums number their values differently: Left is 0 in TypeMachine
// but 2 in Direction, so a cast would turn the arm.
Direction directionOf(DrawLine::TypeMachine type) {
  switch (type) {
    case DrawLine::TypeMachine::Left: return Direction::Left;
    case DrawLine::TypeMachine::Right: return Direction::Right;
    case DrawLine::TypeMachine::Up: return Direction::Up;
    case DrawLine::TypeMachine::Down: return Direction::Down;
  }
  return Direction::Right;
}

DrawLine::TypeMachine typeOf(Direction d) {
  switch (d) {
    case Direction::Left: return DrawLine::TypeMachine::Left;
    case Direction::Right: return DrawLine::TypeMachine::Right;
    case Direction::Up: return DrawLine::TypeMachine::Up;
    case Direction::Down: return DrawLine::TypeMachine::Down;
  }
  return DrawLine::TypeMachine::Right;
}

// Null when the tip has no parent, so callers check before use.
engine::GameObject* ownerOf(const DrawLine& arm) { return arm.gameObject().parent(); }

void dropOnCell(engine::GameObject& piece) {
  // Detached first, so that the tip's later movement no longer carries the piece off its cell.
  piece.setParent(nullptr, true);
  snapToCell(piece);
}

}  // namespace mechanics
