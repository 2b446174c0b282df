// pushers-levels generate [DIR]: makes the level set, or one difficulty of it, from a seed.
//
// Each puzzle of a difficulty has a slot (its stage and optimal tap count). Slots are filled in
// rounds: every open slot gets a few searches, each seeded from the run's seed, the difficulty,
// the slot and the attempt; the searches run on all threads; then, in slot order, each slot takes
// its first result that is not a puzzle already taken (mirror images included). The outcome
// depends on the seed alone, never on the number of threads or on timing.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <unordered_set>

#include "board/difficulty_table.h"
#include "mechanics/rules/level_text.h"
#include "tools/levels/commands.h"
#include "tools/levels/dead_ends.h"
#include "tools/levels/level_plan.h"
#include "tools/levels/level_set.h"
#include "tools/levels/parallel.h"
#include "tools/levels/progress.h"
#include "tools/levels/puzzle_identity.h"
#include "tools/levels/puzzle_search.h"
#include "tools/levels/seeded_random.h"
#include "tools/levels/summary.h"

namespace levels {
namespace {

namespace fs = std::filesystem;

struct Made {
  bool found = false;
  rules::Board board;
  std::vector<rules::Tap> solution;
  PuzzleIdentity identity;
  SpaceShape space;
  Slot slot;
};

Made makeOne(const DifficultyPlan& plan, const Slot& slot, std::uint64_t seed) {
  const Stage& stage = plan.stages[static_cast<std::size_t>(slot.stage)];
  const SearchSpec spec = searchSpecOf(stage, slot.optimal);
  Made made;
  made.slot = slot;
  const std::optional<FoundPuzzle> found = searchPuzzle(spec, seed);
  if (!found) return made;
  made.found = true;
  made.board = found->board;
  made.solution = found->solution;
  made.identity = identityOf(found->board);
  made.space = measureSpace(found->board, stage.stateLimit + 1);
  return made;
}

// Easier first: by stage, then optimal taps, then the share of dead ends, then the state space.
bool easier(const Made& a, const Made& b) {
  const auto key = [](const Made& m) {
    return std::make_tuple(m.slot.stage, m.solution.size(), m.space.deadEndShare(), m.space.states);
  };
  if (key(a) != key(b)) return key(a) < key(b);
  return a.identity < b.identity;
}

struct DifficultyRun {
  std::vector<Made> puzzles;  // in play order
  int rounds = 0;
  double seconds = 0;
};

DifficultyRun generateDifficulty(const DifficultyPlan& plan, std::size_t planIndex, std::uint64_t seed, int count,
                                 int threads) {
  const auto start = std::chrono::steady_clock::now();
  const std::vector<Slot> slots = slotsOf(plan, count);
  std::vector<std::optional<Made>> filled(slots.size());
  std::unordered_set<PuzzleIdentity, PuzzleIdentityHash> taken;
  std::size_t filledCount = 0;
  ProgressBar bar("generate " + std::string(plan.name), slots.size(), stderr, isTerminal(stderr));
  DifficultyRun run;
  constexpr int kMaxRounds = 60;
  while (filledCount < slots.size()) {
    if (run.rounds == kMaxRounds)
      throw std::runtime_error(std::string(plan.name) + ": " + std::to_string(slots.size() - filledCount) +
                               " puzzles still missing after " + std::to_string(kMaxRounds) + " rounds");
    std::vector<std::size_t> open;
    for (std::size_t s = 0; s < slots.size(); ++s)
      if (!filled[s]) open.push_back(s);
    // Few open slots get several searches each, so that the last rounds still use the cores; the
    // number depends on the open slots only, never on the threads.
    const int attempts = std::clamp(64 / static_cast<int>(open.size()), 1, 16);
    std::vector<Made> results(open.size() * static_cast<std::size_t>(attempts));
    forEachParallel(
        results.size(), threads,
        [&](std::size_t j) {
          const std::size_t slot = open[j / static_cast<std::size_t>(attempts)];
          const std::uint64_t attempt = static_cast<std::uint64_t>(run.rounds) * 16 + j % static_cast<std::size_t>(attempts);
          results[j] = makeOne(plan, slots[slot], mixSeed({seed, planIndex, slot, attempt}));
        },
        [&](std::size_t done) { bar.update(filledCount + done / static_cast<std::size_t>(attempts)); });
    for (std::size_t j = 0; j < results.size(); ++j) {
      const std::size_t slot = open[j / static_cast<std::size_t>(attempts)];
      if (filled[slot] || !results[j].found || !taken.insert(results[j].identity).second) continue;
      filled[slot] = std::move(results[j]);
      ++filledCount;
    }
    ++run.rounds;
  }
  bar.finish();
  for (std::optional<Made>& m : filled) run.puzzles.push_back(std::move(*m));
  std::sort(run.puzzles.begin(), run.puzzles.end(), easier);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

// Replaces the difficulty's level files in `dir` by the new ones.
void writeDifficulty(const fs::path& dir, const DifficultyPlan& plan, const DifficultyRun& run, std::uint64_t seed) {
  const fs::path folder = dir / std::string(plan.name);
  fs::create_directories(folder);
  for (const LevelFile& old : findLevels(dir).files)
    if (old.difficulty == plan.name) fs::remove(old.path);
  for (std::size_t i = 0; i < run.puzzles.size(); ++i) {
    const Made& m = run.puzzles[i];
    const int number = static_cast<int>(i) + 1;
    const int taps = static_cast<int>(m.solution.size());
    const std::string description = std::string(plan.name) + " " + std::to_string(number) + ": optimal " +
                                    std::to_string(taps) + (taps == 1 ? " tap" : " taps") + ", seed " +
                                    std::to_string(seed);
    const fs::path path = folder / (std::to_string(number) + ".txt");
    std::ofstream out(path, std::ios::binary);
    out << rules::writeLevel(taps, m.board, description, m.solution);
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }
}

void report(std::ostream& out, const DifficultyPlan& plan, const DifficultyRun& run) {
  std::vector<long long> taps, states, deadPercent;
  for (const Made& m : run.puzzles) {
    taps.push_back(static_cast<long long>(m.solution.size()));
    states.push_back(static_cast<long long>(m.space.states));
    deadPercent.push_back(std::llround(100 * m.space.deadEndShare()));
  }
  out << std::left << std::setw(14) << plan.name << std::setw(6) << run.puzzles.size() << std::setw(16)
      << spread(taps) << std::setw(22) << spread(states) << std::setw(16) << spread(deadPercent) << run.rounds
      << " rounds, " << std::fixed << std::setprecision(1) << run.seconds << " s" << std::endl;
}

}  // namespace

int runGenerate(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
  const Options options = parseOptions(args, {"--seed", "--difficulty", "--count", "--jobs"});
  if (options.positional.size() > 1) throw UsageError("generate takes at most one DIR");
  const fs::path dir = options.positional.empty() ? "levels" : options.positional[0];
  std::vector<std::size_t> chosen;
  for (std::size_t i = 0; i < levelPlan().size(); ++i)
    if (options.difficulty.empty() || levelPlan()[i].name == options.difficulty) chosen.push_back(i);
  if (chosen.empty()) throw UsageError("unknown difficulty \"" + options.difficulty + "\"");
  const int threads = options.jobs > 0 ? options.jobs : defaultThreads();

  out << std::left << std::setw(14) << "difficulty" << std::setw(6) << "files" << std::setw(16) << "optimal taps"
      << std::setw(22) << "reachable states" << std::setw(16) << "dead ends (%)" << "(min / median / max)" << std::endl;
  for (const std::size_t i : chosen) {
    const DifficultyPlan& plan = levelPlan()[i];
    const DifficultyRun run = generateDifficulty(plan, i, options.seed, options.count, threads);
    writeDifficulty(dir, plan, run, options.seed);
    report(out, plan, run);
  }
  return kExitOk;
}

}  // namespace levels
