// The board's editing calls.
#include "mechanics/rules/board.h"

#include <stdexcept>
#include <string>

namespace rules {
namespace {

std::string cellText(Cell c) { return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"; }

void requireOnBoard(Cell c) {
  if (!onBoard(c)) throw std::invalid_argument("cell " + cellText(c) + " is off the 6 x 8 board");
}

}  // namespace

std::uint64_t Board::blocks() const {
  std::uint64_t mask = 0;
  for (int i = 0; i < kCellCount; ++i)
    if (contentOf(cells_[i]) == Content::Block) mask |= std::uint64_t{1} << i;
  return mask;
}

void Board::clear(Cell c) {
  requireOnBoard(c);
  // An arm cell does not record which pusher it belongs to, so it is refused; a pusher's code
  // holds its facing and arm length, enough to find the cells to empty.
  const CellCode code = cells_[indexOf(c)];
  if (contentOf(code) == Content::Arm)
    throw std::invalid_argument("cell " + cellText(c) + " is covered by an arm; clear its pusher instead");
  if (contentOf(code) == Content::Pusher) {
    Cell at = c;
    for (int n = armLengthOf(code); n > 0; --n) {
      at = at + step(facingOf(code));
      cells_[indexOf(at)] = 0;
    }
  }
  cells_[indexOf(c)] = 0;
}

void Board::setWall(Cell c) {
  // clear() also does the bounds check, and a pusher replaced by a wall takes its arm cells with
  // it.
  clear(c);
  cells_[indexOf(c)] = static_cast<CellCode>(Content::Wall);
}

void Board::setBlock(Cell c) {
  clear(c);
  cells_[indexOf(c)] = static_cast<CellCode>(Content::Block);
}

void Board::setPusher(Cell c, Facing f, int armLength) {
  // Clearing first frees the old arm's cells when a pusher is replaced, so the new arm may cover
  // them; a throw further down leaves c empty.
  clear(c);
  if (armLength < 0 || armLength > 7)
    throw std::invalid_argument("arm length " + std::to_string(armLength) + " is not 0..7");
  // The whole path is checked before any arm cell is written, so a rejected arm leaves no partial
  // one. isEmpty() is false off the board, which ends the walk at the border.
  Cell at = c;
  for (int n = 0; n < armLength; ++n) {
    at = at + step(f);
    if (!isEmpty(at))
      throw std::invalid_argument("the arm of the pusher at " + cellText(c) + " would cover " + cellText(at) +
                                  ", which is not an empty cell of the board");
  }
  at = c;
  for (int n = 0; n < armLength; ++n) {
    at = at + step(f);
    cells_[indexOf(at)] = static_cast<CellCode>(Content::Arm);
  }
  cells_[indexOf(c)] = pusherCode(f, armLength);
}

void Board::setTarget(Cell c, bool target) {
  requireOnBoard(c);
  const std::uint64_t bit = std::uint64_t{1} << indexOf(c);
  targets_ = target ? (targets_ | bit) : (targets_ & ~bit);
}

}  // namespace rules
