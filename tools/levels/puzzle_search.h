// The search for one puzzle of a wanted optimal tap count: climb from a random board by small
// changes, keeping a change when the deepest goal the board offers does not get shallower,
// restarting from a fresh board when the climb stalls; then choose targets of exactly the wanted
// optimum, take off every piece that does not matter, and grade the result with the solver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "mechanics/rules/board.h"
#include "mechanics/rules/tap.h"
#include "tools/levels/solution_ideas.h"

namespace levels {

struct PieceRange {
  int min = 0;
  int max = 0;
};

// How many pieces of each kind a board starts with and may grow or shrink to while climbing.
struct BoardShape {
  PieceRange walls;
  PieceRange blocks{1, 1};
  PieceRange pushers{1, 1};
};

struct FoundPuzzle;

struct SearchSpec {
  BoardShape shape;
  int optimum = 1;                 // the optimal tap count wanted
  std::size_t stateLimit = 20'000; // the most reachable states a board may have
  Ideas required = 0;              // ideas the optimal solution must use, all of them
  Ideas allowed = 0xFF;            // ideas it may use
  int evaluations = 4000;          // boards explored before the search gives up
  int patience = 60;               // boards explored without a deeper goal before a restart
  bool everyPieceMatters = true;   // refuse a puzzle with a pusher or block that does not matter
  bool keepDecoys = false;         // leave pushers and blocks that do not matter on the board
  // The board the first climb starts from (its targets play no part); later climbs start from
  // random boards.
  std::optional<rules::Board> start;
  // Called on each puzzle found, which it may change; the search goes on unless it returns true.
  std::function<bool(FoundPuzzle&)> accept;
};

struct FoundPuzzle {
  rules::Board board;              // with its targets, every arm in
  std::vector<rules::Tap> solution;  // optimal
  int evaluations = 0;             // boards explored to find it
};

// Deterministic for a given spec and seed. The puzzle found has the wanted optimum, no target
// covered at load, at most `stateLimit` reachable states, and an optimal solution within the
// allowed ideas. Pieces that do not matter are taken off where the ideas allow it (unless
// `keepDecoys`); with `everyPieceMatters` a puzzle that keeps one is refused. The climb goes on
// past puzzles that `accept` refuses.
std::optional<FoundPuzzle> searchPuzzle(const SearchSpec& spec, std::uint64_t seed);

}  // namespace levels
