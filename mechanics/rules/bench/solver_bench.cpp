// Solver throughput in states per second: exploring whole state spaces of a small, a large and a
// very large board, and solving a hard puzzle (targets under the block arrangement reached last).
#include <benchmark/benchmark.h>

#include <map>

#include "mechanics/rules/picture.h"
#include "mechanics/rules/solver.h"

namespace {

// Found by exploring random boards: about 9 thousand, 114 thousand and 1.17 million states.
constexpr const char* kBoards[] = {
    R"(> . . T . v
       . T . . . .
       ^ . . T . <
       . . . . . .
       > . . . . .
       . . . . T .
       . . ^ . . .
       . . . . . <)",
    R"(. . T . . .
       . . . . . .
       v . . . v .
       > . T v . @
       . . @ . . .
       . > . . . .
       . . . ^ . .
       . . ^ . . .)",
    R"(. . . v @ .
       . . < < . .
       . T . . . .
       . . . . . .
       v . . . . .
       . T . . . .
       . . > . . .
       ^ . . ^ . .)",
};

void BM_Explore(benchmark::State& state) {
  const rules::Board board = rules::parsePicture(kBoards[state.range(0)]);
  std::size_t states = 0;
  for (auto _ : state) {
    const rules::Exploration e = rules::explore(board);
    states += e.states;
    benchmark::DoNotOptimize(e);
  }
  state.counters["states"] = static_cast<double>(states) / static_cast<double>(state.iterations());
  state.counters["states_per_s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Explore)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The hardest puzzle the second board holds: its targets lie under the arrangement of blocks
// that the search reaches last.
rules::Board hardPuzzle() {
  rules::Board board = rules::parsePicture(kBoards[1]);
  std::map<std::uint64_t, int> firstDepth;
  rules::explore(board, {}, [&](const rules::Board& s, int depth) { firstDepth.emplace(s.blocks(), depth); });
  std::uint64_t goal = 0;
  int deepest = -1;
  for (const auto& [blocks, depth] : firstDepth) {
    if (depth > deepest) {
      deepest = depth;
      goal = blocks;
    }
  }
  for (int i = 0; i < rules::kCellCount; ++i)
    if ((goal >> i) & 1) board.setTarget(rules::cellAt(i));
  return board;
}

void BM_SolveHardPuzzle(benchmark::State& state) {
  const rules::Board board = hardPuzzle();
  std::size_t expanded = 0;
  std::size_t taps = 0;
  for (auto _ : state) {
    const rules::SolveResult r = rules::solve(board);
    expanded += r.statesExpanded;
    taps = r.taps.size();
    benchmark::DoNotOptimize(r);
  }
  state.counters["optimal_taps"] = static_cast<double>(taps);
  state.counters["expanded"] = static_cast<double>(expanded) / static_cast<double>(state.iterations());
  state.counters["expanded_per_s"] = benchmark::Counter(static_cast<double>(expanded), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolveHardPuzzle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
