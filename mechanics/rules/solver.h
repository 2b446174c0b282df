// The optimal solver: a breadth-first search over the grid rules for the fewest taps that win,
// counting extensions and retractions alike, as the move counter does. The same search explores
// a board's whole reachable state space for the level tools.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "mechanics/rules/board.h"
#include "mechanics/rules/tap.h"

namespace rules {

struct SearchLimits {
  // Distinct states the search may hold before it gives up (50 to 90 bytes each, and 80 more
  // for each state still to expand on boards of up to 13 pieces).
  std::size_t maxStates = 5'000'000;
  // solve() only: the most taps a solution may take; no state farther is searched.
  int maxDepth = std::numeric_limits<int>::max();
};

enum class SolveStatus {
  Solved,        // `taps` wins, and no shorter sequence does
  Unsolvable,    // every reachable state was searched and none wins
  LimitReached,  // the state limit was hit first: nothing is proven
  DepthReached,  // no win within maxDepth taps; farther states were not searched
};

struct SolveResult {
  SolveStatus status = SolveStatus::Unsolvable;
  std::vector<Tap> taps;           // Solved: an optimal solution
  std::size_t statesExpanded = 0;  // states whose every tap was tried
  std::size_t statesSeen = 0;      // distinct states met, the start included
};

// Searches from `start`, any board at rest (arms may be out), for example a puzzle part played:
// the first of `taps` is then an optimal next tap, and Unsolvable says that no win is left. Taps
// on pushers whose way is shut change nothing and are never part of a solution. A start that is
// already won gives no taps. Uses this thread's Solver.
SolveResult solve(const Board& start, const SearchLimits& limits = {});

struct Exploration {
  std::size_t states = 0;     // distinct states reachable from the start, the start included
  int depth = 0;              // taps needed to reach the farthest of them
  bool limitReached = false;  // the counts stop at the limit
};

// Called once per reachable state, in breadth-first order, with the fewest taps that reach it.
using StateVisitor = std::function<void(const Board& state, int depth)>;

// Visits every state reachable from `start`, won or not. Uses this thread's Solver.
Exploration explore(const Board& start, const SearchLimits& limits = {}, const StateVisitor& visit = {});

// The searches above with their tables kept from one search to the next, so that a run of
// searches allocates and touches fresh memory only when one outgrows all before it (tables past
// 64 MiB are let go after their search). Not for use by two threads at once; the free functions
// use one per thread. A visitor may start searches of its own; they get tables of their own.
class Solver {
public:
  Solver();
  ~Solver();
  Solver(const Solver&) = delete;
  Solver& operator=(const Solver&) = delete;

  SolveResult solve(const Board& start, const SearchLimits& limits = {});
  Exploration explore(const Board& start, const SearchLimits& limits = {}, const StateVisitor& visit = {});

private:
  struct Tables;
  std::unique_ptr<Tables> tables_;
};

}  // namespace rules
