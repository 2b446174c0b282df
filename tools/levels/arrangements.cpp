// Block arrangements and goals.
#include "tools/levels/arrangements.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

#include "mechanics/rules/solver.h"

namespace levels {

Arrangements findArrangements(const rules::Board& board, std::size_t stateLimit) {
  Arrangements space;
  space.start = board.blocks();
  std::unordered_map<std::uint64_t, int> firstDepth;
  const rules::Exploration e =
      rules::explore(board, rules::SearchLimits{stateLimit}, [&](const rules::Board& state, int depth) {
        const std::uint64_t blocks = state.blocks();
        if (firstDepth.emplace(blocks, depth).second) space.reached.push_back({blocks, depth});
      });
  space.states = e.states;
  space.limitReached = e.limitReached;
  return space;
}

int fewestTapsTo(const Arrangements& space, std::uint64_t targets) {
  for (const Arrangement& a : space.reached)
    if ((a.blocks & targets) == targets) return a.depth;
  return -1;
}

int deepestGoal(const Arrangements& space) {
  // A goal's optimum never exceeds the depth of the arrangement it was drawn from, so the walk from
  // the deepest stops once no arrangement left can beat the best found.
  int best = 0;
  int tried = 0;
  for (auto a = space.reached.rbegin(); a != space.reached.rend() && a->depth > best && tried < 64; ++a) {
    const std::uint64_t targets = a->blocks & ~space.start;
    if (targets == 0) continue;
    ++tried;
    best = std::max(best, fewestTapsTo(space, targets));
  }
  return best;
}

std::vector<std::uint64_t> goalsOfOptimum(const Arrangements& space, int optimum, std::size_t count) {
  std::vector<std::uint64_t> goals;
  const auto consider = [&](std::uint64_t targets) {
    if (targets == 0 || goals.size() >= count) return;
    if (std::find(goals.begin(), goals.end(), targets) != goals.end()) return;
    if (fewestTapsTo(space, targets) == optimum) goals.push_back(targets);
  };
  int tried = 0;
  for (auto a = space.reached.rbegin(); a != space.reached.rend() && goals.size() < count && tried < 256; ++a) {
    if (a->depth < optimum) break;
    const std::uint64_t all = a->blocks & ~space.start;
    if (all == 0) continue;
    ++tried;
    consider(all);
    // The proper subsets, larger ones first: a block left off the targets becomes a tool.
    if (std::popcount(all) > 4) continue;
    std::vector<std::uint64_t> subsets;
    for (std::uint64_t s = (all - 1) & all; s != 0; s = (s - 1) & all) subsets.push_back(s);
    std::stable_sort(subsets.begin(), subsets.end(),
                     [](std::uint64_t x, std::uint64_t y) { return std::popcount(x) > std::popcount(y); });
    for (const std::uint64_t s : subsets) consider(s);
  }
  return goals;
}

}  // namespace levels
