// Breadth-first, layer by layer, over the keys of the grid rules' successors.
#include "tools/levels/bounded_search.h"

#include <array>

#include "mechanics/rules/rules.h"
#include "mechanics/rules/solver.h"
#include "mechanics/rules/successors.h"
#include "tools/levels/state_index.h"
#include "tools/levels/win_bound.h"

namespace levels {
namespace {

using rules::search::Decoded;
using Key = StateIndex::Key;

// A tap of the state being expanded.
struct Next {
  Key key;
  std::uint64_t hash;
  std::uint64_t blocks;
  int idle;  // pushers with their arm in after the tap
  bool blocked;
};

// Boards with more pieces than a two-word key holds go to the solver.
BoundedOptimum solverOptimum(const rules::Board& puzzle, int depth, std::size_t stateLimit) {
  const rules::SolveResult r = rules::solve(puzzle, rules::SearchLimits{stateLimit, depth});
  BoundedOptimum result;
  if (r.status == rules::SolveStatus::Solved) result.taps = static_cast<int>(r.taps.size());
  result.limitReached = r.status == rules::SolveStatus::LimitReached;
  return result;
}

}  // namespace

BoundedOptimum optimumWithin(const rules::Board& puzzle, int depth, std::size_t stateLimit) {
  if (rules::search::pieceCount(puzzle) > rules::search::keyCapacity(2)) return solverOptimum(puzzle, depth, stateLimit);
  BoundedOptimum result;
  const std::uint64_t targets = puzzle.targets();
  if (rules::isWon(targets, puzzle.blocks())) {
    result.taps = 0;
    return result;
  }
  const rules::search::KeyCodec<2> codec(puzzle);
  WinBound bound(puzzle);
  const Key first = codec.encode(puzzle);
  const Decoded start = codec.decode(first);
  if (bound.taps(start.blocks, start.pusherCount - start.counts[Decoded::kArmOut]) > depth) return result;

  StateIndex index(0);
  std::vector<Key> keys{first};
  index.find(first, first.hash(), keys);
  std::array<Next, rules::kCellCount> next;
  std::size_t layerEnd = 1;
  int layer = 0;  // the depth of the states being expanded
  for (std::size_t head = 0; head < keys.size(); ++head) {
    if (head == layerEnd) {
      ++layer;
      layerEnd = keys.size();
    }
    if (layer >= depth) return result;  // a successor would lie past the bound
    const Key key = keys[head];
    const Decoded s = codec.decode(key);
    const int idle = s.pusherCount - s.counts[Decoded::kArmOut];
    rules::search::forEachTap<2>(key, s, [&](const rules::search::Successor& tap, const Key& to) {
      Next& n = next[tap.pusher.rank];
      n.key = to;
      n.blocked = tap.blocked;
      n.blocks = rules::search::blocksAfter(s.blocks, tap);
      n.idle = idle + (tap.extends ? -1 : 1);
      n.hash = to.hash();
      index.prefetch(n.hash);
    });
    for (int j = 0; j < s.pusherCount; ++j) {
      const Next& n = next[static_cast<std::size_t>(j)];
      if (n.blocked) continue;
      if (rules::isWon(targets, n.blocks)) {
        result.taps = layer + 1;
        return result;
      }
      if (layer + 1 + bound.taps(n.blocks, n.idle) > depth) continue;
      if (!index.find(n.key, n.hash, keys).second) continue;
      keys.push_back(n.key);
      if (keys.size() >= stateLimit) {
        result.limitReached = true;
        return result;
      }
    }
  }
  return result;  // every state within the bound searched: no win there
}

}  // namespace levels
