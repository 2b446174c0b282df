// How fast a hint answers on the shipped puzzles, on one core. For each difficulty the puzzle with
// the largest reachable state space is taken (found by exploring every shipped file of it once):
//   BM_HintAtStart     a hint request from the puzzle's start (the solver on its worker thread,
//                      thread start and join included)
//   BM_WholeSpace      the search of every position reachable from the start; a hint or a
//                      dead-end check from any position of the puzzle searches a part of it, so
//                      this bounds the answer from anywhere
// Run pinned to one core: taskset -c 2 build/default/bench/hint_bench (finding the largest spaces
// first explores every shipped puzzle: a minute or two).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/difficulty_table.h"
#include "board/hint_request.h"
#include "mechanics/rules/level_text.h"
#include "mechanics/rules/solver.h"

namespace {

namespace fs = std::filesystem;

struct Largest {
  std::string file;
  rules::Board board;
  std::size_t states = 0;
};

// The shipped puzzle of the difficulty with the largest reachable space.
Largest largestOf(std::string_view difficulty) {
  Largest best;
  const fs::path folder = fs::path(PUSHERS_SOURCE_DIR) / "levels" / std::string(difficulty);
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const rules::Board board = rules::readLevel(text.str()).board;
    const std::size_t states = rules::explore(board, {board::HintRequest::kStateLimit}).states;
    if (states > best.states) best = {e.path().filename().string(), board, states};
  }
  return best;
}

void hintAtStart(benchmark::State& state, const Largest& puzzle) {
  for (auto _ : state) {
    board::HintRequest request(puzzle.board);
    request.wait();
    benchmark::DoNotOptimize(request.nextTap());
  }
  state.counters["states"] = static_cast<double>(puzzle.states);
  state.SetLabel(puzzle.file);
}

void wholeSpace(benchmark::State& state, const Largest& puzzle) {
  for (auto _ : state) benchmark::DoNotOptimize(rules::explore(puzzle.board, {board::HintRequest::kStateLimit}));
  state.counters["states"] = static_cast<double>(puzzle.states);
  state.SetLabel(puzzle.file);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  static std::vector<Largest> puzzles;
  puzzles.reserve(board::kDifficulties.size());
  for (const auto& d : board::kDifficulties) {
    puzzles.push_back(largestOf(d.name));
    const Largest& p = puzzles.back();
    const std::string name(d.name);
    // The answer comes from another thread: CPU time is the whole process's, so that it holds the
    // worker's; on a busy machine it, not the wall time, is the cost on one core.
    benchmark::RegisterBenchmark(("BM_HintAtStart/" + name).c_str(), hintAtStart, p)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark(("BM_WholeSpace/" + name).c_str(), wholeSpace, p)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime();
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
