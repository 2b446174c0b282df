// Climbing towards deep puzzles, then cutting them down to the pieces that matter.
#include "tools/levels/puzzle_search.h"

#include <array>

#include "mechanics/rules/rules.h"
#include "mechanics/rules/solver.h"
#include "tools/levels/arrangements.h"
#include "tools/levels/relevance.h"
#include "tools/levels/seeded_random.h"

namespace levels {
namespace {

using rules::Board;
using rules::Cell;
using rules::Content;

enum class Kind { Wall, Block, Pusher };

// The relevance of each piece is proven within this many times the board's state limit.
constexpr std::size_t kRelevanceLimitFactor = 4;

Kind kindOf(Content c) { return c == Content::Wall ? Kind::Wall : c == Content::Block ? Kind::Block : Kind::Pusher; }

int countOf(const Board& b, Kind k) {
  int n = 0;
  for (int i = 0; i < rules::kCellCount; ++i) {
    const Content c = rules::contentOf(b.code(i));
    n += c != Content::Empty && c != Content::Arm && kindOf(c) == k;
  }
  return n;
}

const PieceRange& rangeOf(const BoardShape& shape, Kind k) {
  return k == Kind::Wall ? shape.walls : k == Kind::Block ? shape.blocks : shape.pushers;
}

rules::Facing randomFacing(SeededRandom& rng) { return static_cast<rules::Facing>(rng.below(4)); }

// A random cell whose content passes `wanted`, or nullopt when none does.
template <class Pred>
std::optional<Cell> randomCell(const Board& b, SeededRandom& rng, Pred wanted) {
  std::array<int, rules::kCellCount> cells{};
  int n = 0;
  for (int i = 0; i < rules::kCellCount; ++i)
    if (wanted(rules::contentOf(b.code(i)))) cells[n++] = i;
  if (n == 0) return std::nullopt;
  return rules::cellAt(cells[rng.below(n)]);
}

std::optional<Cell> randomEmpty(const Board& b, SeededRandom& rng) {
  return randomCell(b, rng, [](Content c) { return c == Content::Empty; });
}

void place(Board& b, Kind k, Cell c, SeededRandom& rng) {
  if (k == Kind::Wall) b.setWall(c);
  else if (k == Kind::Block) b.setBlock(c);
  else b.setPusher(c, randomFacing(rng));
}

Board randomBoard(const BoardShape& shape, SeededRandom& rng) {
  Board b;
  for (const Kind k : {Kind::Wall, Kind::Block, Kind::Pusher}) {
    const PieceRange& r = rangeOf(shape, k);
    for (int n = rng.between(r.min, r.max); n > 0; --n) place(b, k, *randomEmpty(b, rng), rng);
  }
  return b;
}

// One small change within the shape's bounds; may leave the board as it was.
Board mutate(const Board& from, const BoardShape& shape, SeededRandom& rng) {
  Board b = from;
  const auto anyPiece = [](Content c) { return c != Content::Empty; };
  switch (rng.below(6)) {
    case 0:
    case 1: {  // move a piece to an empty cell
      const auto at = randomCell(b, rng, anyPiece);
      const auto to = randomEmpty(b, rng);
      if (!at || !to) break;
      b.setCode(rules::indexOf(*to), b.code(rules::indexOf(*at)));
      b.clear(*at);
      break;
    }
    case 2: {  // turn a pusher
      const auto at = randomCell(b, rng, [](Content c) { return c == Content::Pusher; });
      if (at) b.setPusher(*at, static_cast<rules::Facing>((static_cast<int>(b.facing(*at)) + rng.between(1, 3)) % 4));
      break;
    }
    case 3: {  // add a piece
      const Kind k = static_cast<Kind>(rng.below(3));
      const auto to = randomEmpty(b, rng);
      if (to && countOf(b, k) < rangeOf(shape, k).max) place(b, k, *to, rng);
      break;
    }
    case 4: {  // take a piece off
      const auto at = randomCell(b, rng, anyPiece);
      if (at && countOf(b, kindOf(b.content(*at))) > rangeOf(shape, kindOf(b.content(*at))).min) b.clear(*at);
      break;
    }
    default: {  // swap two cells
      const auto a = randomCell(b, rng, anyPiece);
      const int other = rng.below(rules::kCellCount);
      if (!a || other == rules::indexOf(*a)) break;
      const rules::CellCode code = b.code(rules::indexOf(*a));
      b.setCode(rules::indexOf(*a), b.code(other));
      b.setCode(other, code);
      break;
    }
  }
  return b;
}

Board withTargets(const Board& board, std::uint64_t targets) {
  Board out;
  for (int i = 0; i < rules::kCellCount; ++i) {
    out.setCode(i, board.code(i));
    if ((targets >> i) & 1) out.setTarget(rules::cellAt(i));
  }
  return out;
}

struct Graded {
  bool ok = false;
  std::vector<rules::Tap> taps;
};

// Solves the puzzle and checks the optimum and the ideas of the solution found.
Graded grade(const Board& puzzle, const SearchSpec& spec) {
  Graded g;
  const rules::SolveResult r = rules::solve(puzzle, rules::SearchLimits{spec.stateLimit});
  if (r.status != rules::SolveStatus::Solved || static_cast<int>(r.taps.size()) != spec.optimum) return g;
  const Ideas ideas = ideasOf(puzzle, r.taps);
  if ((ideas & spec.required) != spec.required || (ideas & ~spec.allowed) != 0) return g;
  g.ok = true;
  g.taps = r.taps;
  return g;
}

// Takes off, one at a time, every pusher and block without which the puzzle keeps its optimum
// and its ideas; then, from "Amateur" on, the puzzle passes only if every piece left matters.
std::optional<FoundPuzzle> cutDown(Board puzzle, const SearchSpec& spec) {
  Graded g = grade(puzzle, spec);
  if (!g.ok) return std::nullopt;
  for (bool changed = !spec.keepDecoys; changed;) {
    changed = false;
    for (int i = 0; i < rules::kCellCount; ++i) {
      const Content c = rules::contentOf(puzzle.code(i));
      if (c != Content::Block && c != Content::Pusher) continue;
      const Board smaller = withoutPiece(puzzle, rules::cellAt(i));
      Graded h = grade(smaller, spec);
      if (!h.ok) continue;
      puzzle = smaller;
      g = std::move(h);
      changed = true;
    }
  }
  // Taking pieces off may open the board up: the space must stay within the limit.
  if (rules::explore(puzzle, rules::SearchLimits{spec.stateLimit + 1}).limitReached) return std::nullopt;
  // A piece whose removal opens the board far up is not proven to matter cheaply: verify would
  // pay for that proof, so such puzzles are refused too.
  if (spec.everyPieceMatters) {
    const PieceCheck check = findIdlePiece(puzzle, spec.optimum, kRelevanceLimitFactor * spec.stateLimit);
    if (check.idle || check.limitReached) return std::nullopt;
  }
  return FoundPuzzle{puzzle, g.taps, 0};
}

std::optional<FoundPuzzle> extract(const Board& board, const Arrangements& space, const SearchSpec& spec) {
  for (const std::uint64_t targets : goalsOfOptimum(space, spec.optimum, 8))
    if (auto found = cutDown(withTargets(board, targets), spec))
      if (!spec.accept || spec.accept(*found)) return found;
  return std::nullopt;
}

}  // namespace

std::optional<FoundPuzzle> searchPuzzle(const SearchSpec& spec, std::uint64_t seed) {
  SeededRandom rng(seed);
  int evaluations = 0;
  const auto explored = [&](const Board& b) {
    ++evaluations;
    return findArrangements(b, spec.stateLimit);
  };
  bool first = true;
  while (evaluations < spec.evaluations) {
    Board board = first && spec.start ? withTargets(*spec.start, 0) : randomBoard(spec.shape, rng);
    first = false;
    Arrangements space = explored(board);
    if (space.limitReached) continue;
    int depth = deepestGoal(space);
    int stale = 0;
    bool tried = false;  // extraction has been tried on this board
    while (evaluations < spec.evaluations && stale < spec.patience) {
      if (depth >= spec.optimum && !tried) {
        if (auto found = extract(board, space, spec)) {
          found->evaluations = evaluations;
          return found;
        }
        tried = true;
      }
      ++stale;
      const Board next = mutate(board, spec.shape, rng);
      if (next == board) continue;
      Arrangements nextSpace = explored(next);
      if (nextSpace.limitReached) continue;
      const int nextDepth = deepestGoal(nextSpace);
      if (nextDepth < depth) continue;
      // A deeper board resets the patience; an equally deep one is kept too, to walk plateaus.
      if (nextDepth > depth) stale = 0;
      board = next;
      space = std::move(nextSpace);
      depth = nextDepth;
      tried = false;
    }
  }
  return std::nullopt;
}

}  // namespace levels
