// pushers-levels generate [DIR]: makes the level set, or one difficulty of it, from a seed.
//
// Each puzzle of a difficulty has a slot (its stage and optimal tap count). Slots are filled in
// rounds: every open slot gets a few searches, each seeded from the run's seed, the difficulty,
// the slot and the attempt; the searches run on all threads; then, in slot order, each slot takes
// its first result whose decisions measure within the stage's bands and whose play graph and
// board no puzzle of the set has yet. The outcome depends on the seed alone, never on the number
// of threads or on timing.
//
// A puzzle found loses every wall that does not matter (trap walls stay), is proven again, and
// stores the optimal solution with the fewest undo retractions. A difficulty's puzzles then go
// from easier to harder by their decision difficulty (puzzle_measures.h), "Beginner" lesson by
// lesson; from "Practice" on no solution shape is more than twice in a set of 75.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <unordered_set>

#include "board/difficulty_table.h"
#include "mechanics/rules/level_text.h"
#include "tools/levels/commands.h"
#include "tools/levels/level_plan.h"
#include "tools/levels/level_measures.h"
#include "tools/levels/level_set.h"
#include "tools/levels/parallel.h"
#include "tools/levels/progress.h"
#include "tools/levels/puzzle_identity.h"
#include "tools/levels/puzzle_search.h"
#include "tools/levels/relevance.h"
#include "tools/levels/seeded_random.h"
#include "tools/levels/summary.h"

namespace levels {
namespace {

namespace fs = std::filesystem;

struct Made {
  bool found = false;
  rules::Board board;
  std::vector<rules::Tap> solution;
  LevelMeasures measures;
  PuzzleIdentity identity;  // breaks ties in the order
  Slot slot;
};

// The relevance of each piece and wall is proven within this many times the stage's state limit.
constexpr std::size_t kProofLimitFactor = 4;
// How far outside its band of choice bits a puzzle found may lie before its walls are taken off.
constexpr double kBandSlack = 1.5;

// The prints of the puzzles taken so far, over the whole set, and the solution shapes taken in the
// difficulty being made, each at most `shapeLimit` times (0: no limit).
struct Taken {
  std::unordered_set<std::uint64_t> graphs;
  std::unordered_set<std::string> boards;
  std::map<std::string, int> shapes;
  int shapeLimit = 0;
  bool has(const LevelMeasures& m) const {
    if (graphs.count(m.graphPrint) || boards.count(m.boardPrint)) return true;
    const auto shape = shapes.find(m.walk.shape);
    return shapeLimit > 0 && shape != shapes.end() && shape->second >= shapeLimit;
  }
  void add(const LevelMeasures& m) {
    graphs.insert(m.graphPrint);
    boards.insert(m.boardPrint);
    ++shapes[m.walk.shape];
  }
};

// Whether the puzzle's decisions measure as the stage wants.
bool fits(const Stage& stage, const LevelMeasures& x) {
  return stage.choiceBits.holds(x.choiceBits) && stage.bitsPerTap.holds(x.bitsPerTap) &&
         x.walk.misleadingSteps >= stage.fewestMisleading &&
         x.walk.undoRetractions <= stage.mostUndoShare * static_cast<double>(x.optimum) + 1e-9;
}

// Searches until a puzzle fits the stage and is new to the set (`taken` is only read: it changes
// between rounds, never during one).
Made makeOne(const DifficultyPlan& plan, const Slot& slot, std::uint64_t seed, const Taken& taken,
             const std::optional<rules::Board>& start) {
  const Stage& stage = plan.stages[static_cast<std::size_t>(slot.stage)];
  SearchSpec spec = searchSpecOf(stage, slot.optimal);
  if (stage.warmStart) spec.start = start;
  const std::size_t proofLimit = kProofLimitFactor * stage.stateLimit;
  Made made;
  made.slot = slot;
  spec.accept = [&](FoundPuzzle& found) {
    // Taking walls off seldom moves the choice bits far: a puzzle of a deep stage far outside the
    // band is refused before the costly proofs.
    if (stage.warmStart) {
      const PlayGraph first(found.board, 2 * stage.stateLimit);
      if (first.limitReached()) return false;
      const double bits = choiceBits(first, slot.optimal);
      if (bits < stage.choiceBits.min - kBandSlack || bits >= stage.choiceBits.max + kBandSlack) return false;
    }
    const std::optional<rules::Board> board = withoutIdleWalls(found.board, slot.optimal, proofLimit);
    if (!board) return false;
    // Without a wall a piece may no longer matter, and the board may open up.
    if (stage.everyPieceMatters) {
      const PieceCheck pieces = findIdlePiece(*board, slot.optimal, proofLimit);
      if (pieces.idle || pieces.limitReached) return false;
    }
    const PlayGraph graph(*board, 2 * stage.stateLimit);
    if (graph.limitReached() || graph.optimum() != slot.optimal) return false;
    rules::Level level;
    level.budget = slot.optimal;
    level.board = *board;
    const std::vector<rules::Tap> solution = tidiestSolution(graph);
    level.solutionText = rules::tapsText(solution);
    const LevelMeasures measures = measureLevel(level, 2 * stage.stateLimit, false);
    if (!measures.measured || !measures.walk.valid || !fits(stage, measures) || taken.has(measures)) return false;
    // The ideas were checked on the solver's solution; the one stored must keep within them too.
    const Ideas ideas = ideasOf(*board, solution);
    if ((ideas & stage.required) != stage.required || (ideas & ~stage.allowed) != 0) return false;
    made.board = *board;
    made.solution = solution;
    made.measures = measures;
    made.identity = identityOf(*board);
    found.board = *board;
    return true;
  };
  made.found = searchPuzzle(spec, seed).has_value();
  return made;
}

// Easier first: by stage, then decision difficulty, then the state space.
bool easier(const Made& a, const Made& b) {
  const auto key = [](const Made& m) { return std::make_tuple(m.slot.stage, m.measures.difficulty(), m.measures.states); };
  if (key(a) != key(b)) return key(a) < key(b);
  return a.identity < b.identity;
}

// From the second difficulty on, no solution shape more than twice in a set of 75 (the shapes
// taken are capped at twice the sets). The sets are filled one after another from the puzzles
// left, easiest first: first the copies of a shape that the later sets could not hold, then the
// others, passing over a shape already twice in the set.
void spreadShapes(std::vector<Made>& puzzles) {
  constexpr std::size_t kSet = 75;
  std::vector<Made> left = std::move(puzzles);  // in order, easiest first
  puzzles.clear();
  while (!left.empty()) {
    const std::size_t size = std::min(kSet, left.size());
    const std::size_t setsLeft = (left.size() + kSet - 1) / kSet;
    std::map<std::string, int> remaining, inSet;
    for (const Made& m : left) ++remaining[m.measures.walk.shape];
    std::vector<char> chosen(left.size(), 0);
    std::size_t taken = 0;
    const auto take = [&](std::size_t i) {
      chosen[i] = 1;
      ++inSet[left[i].measures.walk.shape];
      ++taken;
    };
    for (const auto& [shape, count] : remaining) {
      int forced = std::max(0, count - 2 * static_cast<int>(setsLeft - 1));
      for (std::size_t i = 0; i < left.size() && forced > 0 && taken < size; ++i)
        if (!chosen[i] && left[i].measures.walk.shape == shape) {
          take(i);
          --forced;
        }
    }
    for (std::size_t i = 0; i < left.size() && taken < size; ++i)
      if (!chosen[i] && inSet[left[i].measures.walk.shape] < 2) take(i);
    for (std::size_t i = 0; i < left.size() && taken < size; ++i)  // only when nothing else is left
      if (!chosen[i]) take(i);
    std::vector<Made> set, rest;
    for (std::size_t i = 0; i < left.size(); ++i) (chosen[i] ? set : rest).push_back(std::move(left[i]));
    std::sort(set.begin(), set.end(), easier);
    for (Made& m : set) puzzles.push_back(std::move(m));
    left = std::move(rest);
  }
}

struct DifficultyRun {
  std::vector<Made> puzzles;  // in play order
  int rounds = 0;
  double seconds = 0;
};

DifficultyRun generateDifficulty(const DifficultyPlan& plan, std::size_t planIndex, std::uint64_t seed, int count,
                                 int threads, Taken& taken, const fs::path& from) {
  const auto start = std::chrono::steady_clock::now();
  const std::vector<Slot> slots = slotsOf(plan, count);
  // The boards to start from: the puzzle of the same number in `from`, where there is one.
  std::vector<std::optional<rules::Board>> starts(slots.size());
  if (!from.empty())
    for (std::size_t s = 0; s < slots.size(); ++s) {
      const fs::path file = from / std::string(plan.name) / (std::to_string(s + 1) + ".txt");
      if (!fs::is_regular_file(file)) continue;
      try {
        starts[s] = rules::readLevel(readFile(file)).board;
      } catch (const std::exception&) {
        // A file that does not load gives no board: that slot starts from a random one.
      }
    }
  std::vector<std::optional<Made>> filled(slots.size());
  std::size_t filledCount = 0;
  // Twice per set of 75 at most, so that the shapes can be spread over the sets.
  taken.shapes.clear();
  taken.shapeLimit = planIndex == 0 ? 0 : 2 * static_cast<int>((slots.size() + 74) / 75);
  ProgressBar bar("generate " + std::string(plan.name), slots.size(), stderr, isTerminal(stderr));
  DifficultyRun run;
  constexpr int kMaxRounds = 200;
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
    if (!isTerminal(stderr))  // a log of a long run: the bar is not drawn there
      std::fprintf(stderr, "%s: round %d, %zu of %zu still to find\n", std::string(plan.name).c_str(), run.rounds + 1,
                   open.size(), slots.size());
    std::vector<Made> results(open.size() * static_cast<std::size_t>(attempts));
    forEachParallel(
        results.size(), threads,
        [&](std::size_t j) {
          const std::size_t slot = open[j / static_cast<std::size_t>(attempts)];
          const std::uint64_t attempt = static_cast<std::uint64_t>(run.rounds) * 16 + j % static_cast<std::size_t>(attempts);
          results[j] = makeOne(plan, slots[slot], mixSeed({seed, planIndex, slot, attempt}), taken, starts[slot]);
        },
        [&](std::size_t done) { bar.update(filledCount + done / static_cast<std::size_t>(attempts)); });
    for (std::size_t j = 0; j < results.size(); ++j) {
      const std::size_t slot = open[j / static_cast<std::size_t>(attempts)];
      if (filled[slot] || !results[j].found) continue;
      if (taken.has(results[j].measures)) continue;  // found in this round for an earlier slot
      taken.add(results[j].measures);
      filled[slot] = std::move(results[j]);
      ++filledCount;
    }
    ++run.rounds;
  }
  bar.finish();
  for (std::optional<Made>& m : filled) run.puzzles.push_back(std::move(*m));
  std::sort(run.puzzles.begin(), run.puzzles.end(), easier);
  if (planIndex > 0) spreadShapes(run.puzzles);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

std::string choiceText(double bits) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(1) << bits;
  return s.str();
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
                                    std::to_string(taps) + (taps == 1 ? " tap" : " taps") + ", " +
                                    choiceText(m.measures.choiceBits) + " choice bits, seed " + std::to_string(seed);
    const fs::path path = folder / (std::to_string(number) + ".txt");
    std::ofstream out(path, std::ios::binary);
    out << rules::writeLevel(taps, m.board, description, m.solution);
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }
}

void report(std::ostream& out, const DifficultyPlan& plan, const DifficultyRun& run) {
  std::vector<long long> taps, bits, misleading;
  std::vector<double> perTap;
  for (const Made& m : run.puzzles) {
    taps.push_back(static_cast<long long>(m.solution.size()));
    bits.push_back(std::llround(m.measures.choiceBits));
    misleading.push_back(m.measures.walk.misleadingSteps);
    perTap.push_back(m.measures.bitsPerTap);
  }
  std::sort(perTap.begin(), perTap.end());
  out << std::left << std::setw(14) << plan.name << std::setw(6) << run.puzzles.size() << std::setw(16)
      << spread(taps) << std::setw(16) << spread(bits) << std::setw(10) << std::fixed << std::setprecision(2)
      << (perTap.empty() ? 0.0 : perTap[(perTap.size() - 1) / 2]) << std::setw(14) << spread(misleading) << run.rounds
      << " rounds, " << std::setprecision(1) << run.seconds << " s" << std::endl;
}

// The prints of the level files in `dir` outside the difficulties about to be made.
Taken takenOutside(const fs::path& dir, const std::vector<std::size_t>& chosen) {
  Taken taken;
  if (!fs::is_directory(dir)) return taken;
  for (const LevelFile& f : findLevels(dir).files) {
    bool remade = false;
    for (const std::size_t i : chosen) remade = remade || levelPlan()[i].name == f.difficulty;
    if (remade) continue;
    try {
      const LevelMeasures m = measureLevel(rules::readLevel(readFile(f.path)), rules::SearchLimits{}.maxStates, false);
      if (m.measured) taken.add(m);
    } catch (const std::exception&) {
      // A file that does not load holds no puzzle to keep apart from.
    }
  }
  return taken;
}

}  // namespace

int runGenerate(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
  const Options options = parseOptions(args, {"--seed", "--difficulty", "--count", "--jobs", "--from"});
  if (options.positional.size() > 1) throw UsageError("generate takes at most one DIR");
  const fs::path dir = options.positional.empty() ? "levels" : options.positional[0];
  std::vector<std::size_t> chosen;
  for (std::size_t i = 0; i < levelPlan().size(); ++i)
    if (options.difficulty.empty() || levelPlan()[i].name == options.difficulty) chosen.push_back(i);
  if (chosen.empty()) throw UsageError("unknown difficulty \"" + options.difficulty + "\"");
  const int threads = options.jobs > 0 ? options.jobs : defaultThreads();

  Taken taken = takenOutside(dir, chosen);
  out << std::left << std::setw(14) << "difficulty" << std::setw(6) << "files" << std::setw(16) << "optimal taps"
      << std::setw(16) << "choice bits" << std::setw(10) << "bits/tap" << std::setw(14) << "misleading"
      << "(min / median / max)" << std::endl;
  for (const std::size_t i : chosen) {
    const DifficultyPlan& plan = levelPlan()[i];
    const DifficultyRun run = generateDifficulty(plan, i, options.seed, options.count, threads, taken, options.from);
    writeDifficulty(dir, plan, run, options.seed);
    report(out, plan, run);
  }
  return kExitOk;
}

int runReorder(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
  const Options options = parseOptions(args, {"--seed", "--difficulty", "--jobs"});
  if (options.positional.size() > 1) throw UsageError("reorder takes at most one DIR");
  const fs::path dir = options.positional.empty() ? "levels" : options.positional[0];
  const DifficultyPlan* plan = planOf(options.difficulty);
  if (!plan || plan->stages.size() != 1) throw UsageError("reorder needs a --difficulty of one stage");
  std::vector<LevelFile> files;
  for (const LevelFile& f : findLevels(dir).files)
    if (f.difficulty == plan->name) files.push_back(f);
  DifficultyRun run;
  run.puzzles.resize(files.size());
  forEachParallel(files.size(), options.jobs > 0 ? options.jobs : defaultThreads(), [&](std::size_t i) {
    Made& m = run.puzzles[i];
    try {
      const rules::Level level = rules::readLevel(readFile(files[i].path));
      m.board = level.board;
      m.solution = rules::parseTaps(level.solutionText);
      m.measures = measureLevel(level, rules::SearchLimits{}.maxStates, false);
      m.identity = identityOf(level.board);
      m.found = m.measures.measured;
    } catch (const std::exception&) {
    }
  });
  for (std::size_t i = 0; i < files.size(); ++i)
    if (!run.puzzles[i].found) throw std::runtime_error(files[i].path.string() + " cannot be measured");
  std::sort(run.puzzles.begin(), run.puzzles.end(), easier);
  spreadShapes(run.puzzles);
  writeDifficulty(dir, *plan, run, options.seed);
  out << files.size() << " files of " << plan->name << " in order\n";
  return kExitOk;
}

}  // namespace levels
