// Trying the puzzle without each of its pieces.
#include "tools/levels/relevance.h"

#include <bit>

#include "mechanics/rules/rules.h"
#include "mechanics/rules/solver.h"
#include "tools/levels/play_graph.h"
#include "tools/levels/puzzle_measures.h"

namespace levels {

rules::Board withoutPiece(const rules::Board& board, rules::Cell cell) {
  rules::Board out = board;
  out.clear(cell);
  return out;
}

// Pieces are tried singly against the full puzzle, so two that each could go may not both be
// removable together.
PieceCheck findIdlePiece(const rules::Board& puzzle, int optimal, std::size_t stateLimit) {
  PieceCheck check;
  // Without one of its blocks a puzzle with no spare block cannot be won: no search needed.
  const bool spareBlock = std::popcount(puzzle.blocks()) > std::popcount(puzzle.targets());
  for (int i = 0; i < rules::kCellCount; ++i) {
    const rules::Content c = rules::contentOf(puzzle.code(i));
    // With three blocks on three targets only pushers are tried; a fourth block makes each block a
    // candidate too.
    if (c != rules::Content::Pusher && !(c == rules::Content::Block && spareBlock)) continue;
    const BoundedOptimum o = optimumWithin(withoutPiece(puzzle, rules::cellAt(i)), optimal, stateLimit);
    // The loop goes on after a limit, since a later piece may still prove idle; a result can
    // therefore carry both `idle` and `limitReached`.
    if (o.limitReached) check.limitReached = true;
    if (o.taps == optimal) {
      check.idle = rules::cellAt(i);
      return check;
    }
  }
  return check;
}

namespace {

bool touched(rules::Cell c, std::uint64_t reached) {
  for (const rules::Facing f : {rules::Facing::Left, rules::Facing::Right, rules::Facing::Up, rules::Facing::Down}) {
    const rules::Cell n = c + rules::step(f);
    // The bounds test must come first: an index off the board would read the wrong bit or shift
    // out of range.
    if (rules::onBoard(n) && ((reached >> rules::indexOf(n)) & 1)) return true;
  }
  return false;
}

}  // namespace

int untouchedWalls(const rules::Board& puzzle, std::uint64_t reached) {
  int n = 0;
  for (int i = 0; i < rules::kCellCount; ++i)
    n += rules::contentOf(puzzle.code(i)) == rules::Content::Wall && !touched(rules::cellAt(i), reached);
  return n;
}

// Tests run from cheap to costly: neighbouring cells, then a bounded search, then a full play
// graph.
WallCheck findIdleWall(const rules::Board& puzzle, const PlayGraph& graph, int optimal, double choiceBits,
                       std::size_t stateLimit) {
  WallCheck check;
  const std::uint64_t reached = graph.reachedCells();
  for (int i = 0; i < rules::kCellCount; ++i) {
    if (rules::contentOf(puzzle.code(i)) != rules::Content::Wall) continue;
    const rules::Cell cell = rules::cellAt(i);
    if (!touched(cell, reached)) {
      // Only the first idle wall is kept, but the loop runs on to count the rest.
      if (!check.idle) check.idle = cell;
      ++check.idleWalls;
      continue;
    }
    const rules::Board without = withoutPiece(puzzle, cell);
    const BoundedOptimum o = optimumWithin(without, optimal, stateLimit);
    if (o.limitReached) check.limitReached = true;
    if (o.taps != optimal) continue;
    const PlayGraph open(without, stateLimit);
    if (open.limitReached()) {
      check.limitReached = true;
      continue;
    }
    // With 6.0 bits, a board left at 5.5 makes the wall a trap, while 5.6 makes it idle. The
    // qualifier is needed because the parameter hides the function.
    if (choiceBits - levels::choiceBits(open, optimal) >= kTrapWallBits) ++check.trapWalls;
    else {
      if (!check.idle) check.idle = cell;
      ++check.idleWalls;
    }
  }
  return check;
}

std::optional<rules::Board> withoutIdleWalls(rules::Board puzzle, int optimal, std::size_t stateLimit) {
  // Each removal can change the reached cells and the choice bits, so the graph is rebuilt and
  // every remaining wall judged anew. Each round takes off one wall, so the loop ends.
  for (;;) {
    const PlayGraph graph(puzzle, stateLimit);
    if (graph.limitReached()) return std::nullopt;
    const WallCheck check = findIdleWall(puzzle, graph, optimal, choiceBits(graph, optimal), stateLimit);
    if (check.limitReached) return std::nullopt;
    if (!check.idle) return puzzle;
    puzzle = withoutPiece(puzzle, *check.idle);
  }
}

}  // namespace levels
