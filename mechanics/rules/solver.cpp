// Breadth-first search over the grid rules.
#include "mechanics/rules/solver.h"

#include <algorithm>
#include <array>
#include <bit>

#include "mechanics/rules/rules.h"
#include "mechanics/rules/state_key.h"
#include "mechanics/rules/state_table.h"

namespace rules {
namespace {

using search::KeyCodec;
using search::StateKey;
using search::StateTable;

struct Outcome {
  SolveResult solve;
  Exploration explore;
};

// One search. In solve mode it stops at the first won state it meets, which breadth-first order
// makes an optimal one; otherwise it runs until the space (or the limit) is exhausted.
template <int W>
Outcome run(const Board& start, const SearchLimits& limits, bool solving, const StateVisitor& visit) {
  Outcome out;
  const KeyCodec<W> codec(start);
  StateTable<W> table(solving);

  std::uint64_t blocks = 0;
  const StateKey<W> first = codec.encode(start, blocks);
  table.insert(first, first.hash(), StateTable<W>::kNoParent, 0);
  const std::uint64_t targets = start.targets();
  const auto won = [&](std::uint64_t b) { return isWon(targets, b); };

  const auto finishSolved = [&](std::size_t last) {
    out.solve.status = SolveStatus::Solved;
    for (std::size_t i = last; table.parent(i) != StateTable<W>::kNoParent; i = table.parent(i))
      out.solve.taps.push_back(Tap{cellAt(table.tapCell(i))});
    std::reverse(out.solve.taps.begin(), out.solve.taps.end());
  };

  if (solving && won(blocks)) {
    finishSolved(0);
    out.solve.statesSeen = 1;
    return out;
  }

  Board state;
  std::size_t layerEnd = 1;
  int depth = 0;
  for (std::size_t head = 0; head < table.size(); ++head) {
    if (head == layerEnd) {
      ++depth;
      layerEnd = table.size();
    }
    const StateKey<W> key = table.key(head);
    const search::Occupancy cells = codec.decode(key, state);
    if (visit) visit(state, depth);
    // All successors first, so that their slots in the hash set load while the rest are made.
    struct Next {
      StateKey<W> key;
      std::uint64_t hash;
      std::uint64_t blocks;
      int cell;
    };
    std::array<Next, kCellCount> next;
    int count = 0;
    for (std::uint64_t m = cells.pushers; m != 0; m &= m - 1) {
      const int i = std::countr_zero(m);
      const TapOutcome outcome = tapOutcome(state, Tap{cellAt(i)});
      if (outcome.effect == TapEffect::Blocked) continue;
      Next& n = next[count++];
      n.blocks = cells.blocks;
      n.key = codec.successor(key, state, cells, i, outcome, n.blocks);
      n.hash = n.key.hash();
      n.cell = i;
      table.prefetch(n.hash);
    }
    for (int j = 0; j < count; ++j) {
      const Next& n = next[j];
      if (!table.insert(n.key, n.hash, static_cast<std::uint32_t>(head), n.cell)) continue;
      if (solving && won(n.blocks)) {
        finishSolved(table.size() - 1);
        out.solve.statesExpanded = head;
        out.solve.statesSeen = table.size();
        return out;
      }
      if (table.size() >= limits.maxStates) {
        out.solve.status = SolveStatus::LimitReached;
        out.solve.statesExpanded = head;
        out.solve.statesSeen = table.size();
        out.explore = {table.size(), depth + 1, true};
        return out;
      }
    }
  }
  out.solve.status = SolveStatus::Unsolvable;
  out.solve.statesExpanded = table.size();
  out.solve.statesSeen = table.size();
  out.explore = {table.size(), depth, false};
  return out;
}

Outcome dispatch(const Board& start, const SearchLimits& limits, bool solving, const StateVisitor& visit) {
  const int pieces = search::pieceCount(start);
  if (pieces <= search::keyCapacity(2)) return run<2>(start, limits, solving, visit);
  if (pieces <= search::keyCapacity(4)) return run<4>(start, limits, solving, visit);
  return run<6>(start, limits, solving, visit);
}

}  // namespace

SolveResult solve(const Board& start, const SearchLimits& limits) {
  return dispatch(start, limits, true, {}).solve;
}

Exploration explore(const Board& start, const SearchLimits& limits, const StateVisitor& visit) {
  return dispatch(start, limits, false, visit).explore;
}

}  // namespace rules
