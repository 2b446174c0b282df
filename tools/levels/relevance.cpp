// Trying the puzzle without each of its pieces.
#include "tools/levels/relevance.h"

#include <bit>

#include "mechanics/rules/rules.h"
#include "mechanics/rules/solver.h"

namespace levels {

BoundedOptimum optimumWithin(const rules::Board& puzzle, int depth, std::size_t stateLimit) {
  const rules::SolveResult r = rules::solve(puzzle, rules::SearchLimits{stateLimit, depth});
  BoundedOptimum result;
  if (r.status == rules::SolveStatus::Solved) result.taps = static_cast<int>(r.taps.size());
  result.limitReached = r.status == rules::SolveStatus::LimitReached;
  return result;
}

rules::Board withoutPiece(const rules::Board& board, rules::Cell cell) {
  rules::Board out = board;
  out.clear(cell);
  return out;
}

PieceCheck findIdlePiece(const rules::Board& puzzle, int optimal, std::size_t stateLimit) {
  PieceCheck check;
  // Without one of its blocks a puzzle with no spare block cannot be won: no search needed.
  const bool spareBlock = std::popcount(puzzle.blocks()) > std::popcount(puzzle.targets());
  for (int i = 0; i < rules::kCellCount; ++i) {
    const rules::Content c = rules::contentOf(puzzle.code(i));
    if (c != rules::Content::Pusher && !(c == rules::Content::Block && spareBlock)) continue;
    const BoundedOptimum o = optimumWithin(withoutPiece(puzzle, rules::cellAt(i)), optimal, stateLimit);
    if (o.limitReached) check.limitReached = true;
    if (o.taps == optimal) {
      check.idle = rules::cellAt(i);
      return check;
    }
  }
  return check;
}

}  // namespace levels
