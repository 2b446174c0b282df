// Solver throughput on the hardest shipped puzzles (the last of "Ultimate", whose spaces are the
// largest), beside a plain breadth-first search written without the solver's tricks; and the
// cost of proving that each of their pieces matters.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "mechanics/rules/level_text.h"
#include "mechanics/rules/rules.h"
#include "mechanics/rules/solver.h"
#include "tools/levels/level_measures.h"
#include "tools/levels/level_set.h"
#include "tools/levels/play_graph.h"
#include "tools/levels/relevance.h"

namespace {

// The last `count` puzzles of "Ultimate", read from the shipped folder.
const std::vector<rules::Level>& hardest() {
  // The folder is read once, on the first call; every later call returns the same vector, so the
  // benchmarks share one copy and do not read the files again with each iteration.
  static const std::vector<rules::Level> levels = [] {
    constexpr int kCount = 10;
    std::vector<rules::Level> out;
    const std::filesystem::path folder = std::filesystem::path(PUSHERS_SOURCE_DIR) / "levels" / "Ultimate";
    // Both ends are included: with kCount at 10 this reads 216.txt to 225.txt. The 225 is the
    // number of the last file, so it has to follow the size of the set.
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
      // Keeps the compiler from dropping a solve whose taps nobody reads.
      benchmark::DoNotOptimize(r);
    }
  // The sum runs over all iterations and puzzles; kIsRate divides it by the measured time.
  state.counters["states_per_s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
  state.counters["puzzles_per_s"] = benchmark::Counter(static_cast<double>(state.iterations() * hardest().size()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolveHardestShipped)->Unit(benchmark::kMillisecond);

// The yardstick: a straightforward search over whole boards, their cells as the keys of a
// standard hash map that holds each state's parent, every pusher tried. Returns the states seen
// and the optimum.
struct CellsHash {
  // The multiplication between two xors makes the place of a cell count, not just its code. The
  // final shift folds the high half into the low bits. A collision costs only time, since the map
  // still compares whole arrays.
  std::size_t operator()(const std::array<rules::CellCode, rules::kCellCount>& cells) const {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (const rules::CellCode c : cells) h = (h ^ c) * 0x100000001B3ull;
    return static_cast<std::size_t>(h ^ (h >> 32));
  }
};

// Wins are tested when a state is first met, not when it is expanded. Breadth-first order makes
// the first one found the nearest, so its depth is the optimum; -1 means the whole space holds no
// win. There is no state limit.
std::pair<std::size_t, int> plainSolve(const rules::Board& start) {
  if (rules::isWon(start)) return {1, 0};
  // Doubles as the set of states seen. The value is a position in `queue`, and the start is
  // entered as its own parent, 0.
  std::unordered_map<std::array<rules::CellCode, rules::kCellCount>, std::uint32_t, CellsHash> parent{
      {start.codes(), 0}};
  // Nothing is ever popped: `head` moves on instead, so positions stay valid as parent numbers.
  std::vector<std::pair<rules::Board, int>> queue{{start, 0}};
  for (std::size_t head = 0; head < queue.size(); ++head) {
    // This must be a copy: the emplace_back below may reallocate the queue while `board` is still
    // being read.
    const auto [board, depth] = queue[head];
    for (int i = 0; i < rules::kCellCount; ++i) {
      if (rules::contentOf(board.code(i)) != rules::Content::Pusher) continue;
      rules::Board next = board;
      if (rules::applyTap(next, rules::Tap{rules::cellAt(i)}).effect == rules::TapEffect::Blocked) continue;
      // A state already in the map was reached in as few taps or fewer, so this later path to it
      // is dropped.
      if (!parent.emplace(next.codes(), static_cast<std::uint32_t>(head)).second) continue;
      // The won state is already in the map and so is counted; its depth is one more than that of
      // the board tapped.
      if (rules::isWon(next)) return {parent.size(), depth + 1};
      queue.emplace_back(next, depth + 1);
    }
  }
  return {parent.size(), -1};
}

void BM_PlainSearchHardestShipped(benchmark::State& state) {
  std::size_t states = 0;
  for (auto _ : state)
    for (const rules::Level& level : hardest()) {
      const auto [seen, optimal] = plainSolve(level.board);
      // The budget is expected to equal the optimum, so this run also checks the levels; an
      // unsolvable puzzle, at -1, fails too.
      if (optimal != level.budget) state.SkipWithError("the plain search disagrees with a budget");
      states += seen;
    }
  state.counters["states_per_s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainSearchHardestShipped)->Unit(benchmark::kMillisecond);

// Exploring goes on past the first win, so it covers states that a solve can leave out.
void BM_ExploreHardestShipped(benchmark::State& state) {
  std::size_t states = 0;
  for (auto _ : state)
    for (const rules::Level& level : hardest()) states += rules::explore(level.board).states;
  state.counters["states_per_s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExploreHardestShipped)->Unit(benchmark::kMillisecond);

void BM_PlayGraphHardestShipped(benchmark::State& state) {
  std::size_t states = 0;
  for (auto _ : state)
    for (const rules::Level& level : hardest()) {
      // Built anew in each iteration, because building the graph is the work being timed.
      const levels::PlayGraph graph(level.board, 5'000'000);
      states += graph.size();
      benchmark::DoNotOptimize(graph.optimum());
    }
  state.counters["states_per_s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayGraphHardestShipped)->Unit(benchmark::kMillisecond);

// Every measure that verify takes of a puzzle, the walls tried one by one included.
void BM_MeasureHardestShipped(benchmark::State& state) {
  // The final `true` asks for the wall trials, which generate skips by passing false.
  for (auto _ : state)
    for (const rules::Level& level : hardest()) benchmark::DoNotOptimize(levels::measureLevel(level, 5'000'000, true));
  state.counters["puzzles_per_s"] = benchmark::Counter(static_cast<double>(state.iterations() * hardest().size()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MeasureHardestShipped)->Unit(benchmark::kMillisecond);

// Passing the budget as the known optimum spares a solve beforehand. The rate is in puzzles
// because one check can take many searches.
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

// Stands outside the unnamed namespace because it defines the program's main.
BENCHMARK_MAIN();
