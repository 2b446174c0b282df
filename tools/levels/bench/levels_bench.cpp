// Solver throughput on the hardest shipped puzzles (the last of "Ultimate", whose spaces are the
// largest), and the cost of proving that each of their pieces matters.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "mechanics/rules/level_text.h"
#include "mechanics/rules/solver.h"
#include "tools/levels/level_set.h"
#include "tools/levels/relevance.h"

namespace {

// The last `count` puzzles of "Ultimate", read from the shipped folder.
const std::vector<rules::Level>& hardest() {
  static const std::vector<rules::Level> levels = [] {
    constexpr int kCount = 10;
    std::vector<rules::Level> out;
    const std::filesystem::path folder = std::filesystem::path(PUSHERS_SOURCE_DIR) / "levels" / "Ultimate";
    for (int n = 225 - kCount + 1; n <= 225; ++n)
      out.push_back(rules::readLevel(levels::readFile(folder / (std::to_string(n) + ".txt"))));
    return out;
  }();
  return levels;
}

void BM_SolveHardestShipped(benchmark::State& state) {
  std::size_t states = 0;
  for (auto _ : state)
    for (const rules::Level& level : hardest()) {
      const rules::SolveResult r = rules::solve(level.board);
      states += r.statesSeen;
      benchmark::DoNotOptimize(r);
    }
  state.counters["states_per_s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
  state.counters["puzzles_per_s"] = benchmark::Counter(static_cast<double>(state.iterations() * hardest().size()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolveHardestShipped)->Unit(benchmark::kMillisecond);

void BM_ExploreHardestShipped(benchmark::State& state) {
  std::size_t states = 0;
  for (auto _ : state)
    for (const rules::Level& level : hardest()) states += rules::explore(level.board).states;
  state.counters["states_per_s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExploreHardestShipped)->Unit(benchmark::kMillisecond);

void BM_EveryPieceMattersHardestShipped(benchmark::State& state) {
  for (auto _ : state)
    for (const rules::Level& level : hardest()) {
      const levels::PieceCheck check = levels::findIdlePiece(level.board, level.budget, 5'000'000);
      benchmark::DoNotOptimize(check);
    }
  state.counters["puzzles_per_s"] = benchmark::Counter(static_cast<double>(state.iterations() * hardest().size()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EveryPieceMattersHardestShipped)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
