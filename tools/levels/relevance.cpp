// Trying the puzzle without each of its pieces.
#include "tools/levels/relevance.h"

#include <bit>

#include "mechanics/rules/rules.h"
#include "mechanics/rules/solver.h"

namespace levels {
namespace {

// The explorer offers no depth bound and no early end, so the visitor ends the walk by throwing
// one of these; they never leave optimumWithin.
struct WonAt {
  int taps;
};
struct PastDepth {};

}  // namespace

BoundedOptimum optimumWithin(const rules::Board& puzzle, int depth, std::size_t stateLimit) {
  BoundedOptimum result;
  try {
    // States come in breadth-first order, so the first won one is an optimal one.
    const rules::Exploration e = rules::explore(puzzle, rules::SearchLimits{stateLimit}, [&](const rules::Board& s, int d) {
      if (d > depth) throw PastDepth{};
      if (rules::isWon(s)) throw WonAt{d};
    });
    result.limitReached = e.limitReached;
  } catch (const WonAt& won) {
    result.taps = won.taps;
  } catch (const PastDepth&) {
  }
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
