// The riding scheme that pushers and blocks share.
#include "mechanics/ride_rules.h"

namespace mechanics {

// The enums number their values differently, so a cast would not do: Up, 0 in Direction, would
// become Left.
DrawLine::TypeMachine typeOf(Direction d) {
  switch (d) {
    case Direction::Left: return DrawLine::TypeMachine::Left;
    case Direction::Right: return DrawLine::TypeMachine::Right;
    case Direction::Up: return DrawLine::TypeMachine::Up;
    case Direction::Down: return DrawLine::TypeMachine::Down;
  }
  return DrawLine::TypeMachine::Right;
}

engine::GameObject* ownerOf(const DrawLine& arm) { return arm.gameObject().parent(); }

void dropOnCell(engine::GameObject& piece) {
  // Detached first, so the tip's later moves no longer carry the piece.
  piece.setParent(nullptr, true);
  snapToCell(piece);
}

}  // namespace mechanics
