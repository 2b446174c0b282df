// Puzzle identity under mirroring.
#include "tools/levels/puzzle_identity.h"

#include <algorithm>
#include <stdexcept>

namespace levels {
namespace {

// A flip across columns swaps only left and right, and one across rows only up and down; a facing
// along the other axis passes through unchanged.
rules::Facing mirroredFacing(rules::Facing f, bool acrossColumns, bool acrossRows) {
  using rules::Facing;
  if (acrossColumns && (f == Facing::Left || f == Facing::Right)) return f == Facing::Left ? Facing::Right : Facing::Left;
  if (acrossRows && (f == Facing::Up || f == Facing::Down)) return f == Facing::Up ? Facing::Down : Facing::Up;
  return f;
}

PuzzleIdentity rawIdentity(const rules::Board& board) {
  PuzzleIdentity id;
  for (int i = 0; i < rules::kCellCount; ++i) id.cells[i] = board.code(i);
  id.targets = board.targets();
  return id;
}

}  // namespace

rules::Board mirrored(const rules::Board& board, bool acrossColumns, bool acrossRows) {
  rules::Board out;
  for (int i = 0; i < rules::kCellCount; ++i) {
    const rules::Cell c = rules::cellAt(i);
    const rules::Cell m{acrossColumns ? rules::kWidth - 1 - c.x : c.x, acrossRows ? rules::kHeight - 1 - c.y : c.y};
    // Set apart from the switch because a cell can be a target and hold a piece as well.
    if (board.isTarget(c)) out.setTarget(m);
    switch (board.content(c)) {
      case rules::Content::Wall: out.setWall(m); break;
      case rules::Content::Block: out.setBlock(m); break;
      case rules::Content::Pusher:
        // The copy places pushers by cell and facing alone, so an extended arm would be lost; the
        // board is refused instead.
        if (board.armLength(c) != 0) throw std::invalid_argument("only a board with every arm in can be mirrored");
        out.setPusher(m, mirroredFacing(board.facing(c), acrossColumns, acrossRows));
        break;
      case rules::Content::Arm:
        throw std::invalid_argument("only a board with every arm in can be mirrored");
      case rules::Content::Empty: break;
    }
  }
  return out;
}

// The four images form a closed set, since mirroring any of them gives another of the four.
// Starting from any one therefore finds the same least image. Because it builds the mirrored
// boards, this throws when an arm is out, just as mirrored() does.
PuzzleIdentity identityOf(const rules::Board& board) {
  PuzzleIdentity least = rawIdentity(board);
  for (const auto& [columns, rows] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}})
    least = std::min(least, rawIdentity(mirrored(board, columns, rows)));
  return least;
}

std::size_t PuzzleIdentityHash::operator()(const PuzzleIdentity& id) const {
  std::uint64_t h = id.targets * 0x9E3779B97F4A7C15ull;
  for (const std::uint8_t c : id.cells) h = (h ^ c) * 0x100000001B3ull;
  // Multiplication carries changes only towards the higher bits, so the high bits are folded back
  // into the low ones, which a hash table may use to pick its bucket.
  return static_cast<std::size_t>(h ^ (h >> 29));
}

}  // namespace levels
