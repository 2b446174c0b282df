// pushers-levels verify [DIR]: every level file of a folder loads cleanly, is not won at load,
// has its optimal tap count as its budget and stores a valid optimal solution; from "Amateur" on
// every pusher and block matters; every wall matters (or is a trap wall, see relevance.h); and no
// two puzzles are the same: the same board mirrored, the same play graph, or the same board once
// the cells that nothing reaches are walls, in any rotation or mirror. Prints the decision
// measures per difficulty beside the goals of the level set.
#include <array>
#include <chrono>
#include <iomanip>
#include <map>
#include <optional>
#include <sstream>

#include "board/difficulty_table.h"
#include "mechanics/rules/level_text.h"
#include "mechanics/rules/rules.h"
#include "mechanics/rules/solver.h"
#include "tools/levels/commands.h"
#include "tools/levels/folder_run.h"
#include "tools/levels/level_measures.h"
#include "tools/levels/parallel.h"
#include "tools/levels/play_graph.h"
#include "tools/levels/puzzle_identity.h"
#include "tools/levels/relevance.h"
#include "tools/levels/summary.h"

namespace levels {
namespace {

// The checks in the order they run; a file reports the first that fails.
enum class Failure {
  None,
  Unreadable,
  DoesNotLoad,
  IrregularRows,
  NoTarget,
  CoveredAtLoad,
  LimitReached,
  Unsolvable,
  BudgetNotOptimal,
  NoSolutionStored,
  SolutionDoesNotWin,
  SolutionNotOptimal,
  PieceDoesNotMatter,
  WallDoesNotMatter,
  SamePuzzle,
  SamePlayGraph,
  SameBoard,
  Count
};

constexpr std::array<const char*, static_cast<int>(Failure::Count)> kFailureNames{
    "",
    "cannot be read",
    "does not load as the game would load it",
    "rows without exactly 6 tokens",
    "no target",
    "a target covered at load",
    "search limit hit (raise --limit): not proven",
    "no solution",
    "budget (line 0) is not the optimal tap count",
    "no stored solution on line 19, or a malformed one",
    "stored solution does not win",
    "stored solution is not optimal",
    "a pusher or block that does not matter (from \"Amateur\" on)",
    "a wall that does not matter and makes no trap",
    "the same puzzle as another, mirror images included",
    "the same play graph as another",
    "the same board as another once the cells nothing reaches are walls",
};

// From this difficulty on (in the table's order) every pusher and block must matter.
constexpr std::string_view kEveryPieceMattersFrom = "Amateur";

int tableIndex(std::string_view difficulty) {
  for (std::size_t i = 0; i < board::kDifficulties.size(); ++i)
    if (board::kDifficulties[i].name == difficulty) return static_cast<int>(i);
  return -1;
}

struct Checked {
  Failure failure = Failure::None;
  std::string detail;
  int optimal = -1;
  std::optional<PuzzleIdentity> identity;  // set once the file loads
  LevelMeasures measures;                  // set once the file is proven
};

// Plays the stored taps: each must move something, and only the last may win. Returns "" or
// what went wrong.
std::string replayProblem(rules::Board board, const std::vector<rules::Tap>& taps) {
  for (std::size_t i = 0; i < taps.size(); ++i) {
    if (rules::isWon(board)) return "won after " + std::to_string(i) + " of its taps";
    const rules::TapEffect e = rules::applyTap(board, taps[i]).effect;
    if (e != rules::TapEffect::Extended && e != rules::TapEffect::Retracted)
      return "tap " + std::to_string(i + 1) + " (" + rules::tapText(taps[i]) + ") moves nothing";
  }
  return rules::isWon(board) ? "" : "the board is not won after its last tap";
}

Checked check(const LevelFile& file, std::size_t limit) {
  Checked c;
  const auto fail = [&](Failure f, std::string detail = "") {
    c.failure = f;
    c.detail = std::move(detail);
    return c;
  };
  std::string text;
  try {
    text = readFile(file.path);
  } catch (const std::exception& e) {
    return fail(Failure::Unreadable, e.what());
  }
  rules::Level level;
  try {
    level = rules::readLevel(text);
  } catch (const rules::LevelFormatError& e) {
    return fail(Failure::DoesNotLoad, e.what());
  }
  if (!level.irregularRows.empty()) {
    std::string lines = "line";
    for (const int l : level.irregularRows) lines += " " + std::to_string(l);
    return fail(Failure::IrregularRows, lines);
  }
  c.identity = identityOf(level.board);
  const std::uint64_t targets = level.board.targets();
  if (targets == 0) return fail(Failure::NoTarget);
  if ((targets & level.board.blocks()) != 0) return fail(Failure::CoveredAtLoad);

  // The play graph, needed for the measures, also holds the optimum; only a space past the limit
  // is left to the solver, which may still find a win within it.
  const PlayGraph graph(level.board, limit);
  if (graph.limitReached()) {
    const rules::SolveResult result = rules::solve(level.board, rules::SearchLimits{limit});
    if (result.status == rules::SolveStatus::LimitReached)
      return fail(Failure::LimitReached, std::to_string(result.statesSeen) + " states");
    if (result.status == rules::SolveStatus::Unsolvable)
      return fail(Failure::Unsolvable, std::to_string(result.statesSeen) + " reachable states");
    c.optimal = static_cast<int>(result.taps.size());
  } else {
    if (graph.optimum() < 0) return fail(Failure::Unsolvable, std::to_string(graph.size()) + " reachable states");
    c.optimal = graph.optimum();
  }
  if (level.budget != c.optimal)
    return fail(Failure::BudgetNotOptimal,
                "budget " + std::to_string(level.budget) + ", optimal " + std::to_string(c.optimal) + " (" +
                    rules::tapsText(rules::solve(level.board, rules::SearchLimits{limit}).taps) + ")");

  std::vector<rules::Tap> stored;
  try {
    stored = rules::parseTaps(level.solutionText);
  } catch (const std::invalid_argument& e) {
    return fail(Failure::NoSolutionStored, e.what());
  }
  if (stored.empty()) return fail(Failure::NoSolutionStored, "line 19 is empty");
  if (const std::string problem = replayProblem(level.board, stored); !problem.empty())
    return fail(Failure::SolutionDoesNotWin, problem);
  if (static_cast<int>(stored.size()) != c.optimal)
    return fail(Failure::SolutionNotOptimal,
                std::to_string(stored.size()) + " taps, optimal " + std::to_string(c.optimal));
  if (tableIndex(file.difficulty) >= tableIndex(kEveryPieceMattersFrom)) {
    const PieceCheck pieces = findIdlePiece(level.board, c.optimal, limit);
    if (pieces.idle) {
      const char* kind = level.board.content(*pieces.idle) == rules::Content::Block ? "block" : "pusher";
      return fail(Failure::PieceDoesNotMatter, std::string("without the ") + kind + " at " +
                                                   rules::tapText({*pieces.idle}) + " the optimum stays " +
                                                   std::to_string(c.optimal));
    }
    if (pieces.limitReached)
      return fail(Failure::LimitReached, "taking a piece off opens the board past the limit");
  }
  c.measures = measureLevel(level, graph, limit, true, false);  // prints only where sketches meet
  if (!c.measures.measured) return fail(Failure::LimitReached, "the play graph exceeds the limit");
  if (c.measures.idleWall)
    return fail(Failure::WallDoesNotMatter, "without the wall at " + rules::tapText({*c.measures.idleWall}) +
                                                " the optimum stays " + std::to_string(c.optimal));
  if (c.measures.wallLimitReached) return fail(Failure::LimitReached, "taking a wall off opens the board past the limit");
  return c;
}

}  // namespace

int runVerify(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
  const Options options = parseOptions(args, {"--limit", "--jobs"});
  const auto start = std::chrono::steady_clock::now();
  const FolderRun<Checked> run =
      runOverFolder<Checked>("verify", options, [&](const LevelFile& file) { return check(file, options.limit); });
  const LevelSet& set = run.set;
  std::vector<Checked> results = run.results;
  // Puzzles met again, in file order: each repeat names the first file of its kind.
  std::map<PuzzleIdentity, std::size_t> first;
  for (std::size_t i = 0; i < results.size(); ++i) {
    if (!results[i].identity) continue;
    const auto [at, fresh] = first.emplace(*results[i].identity, i);
    if (!fresh && results[i].failure == Failure::None) {
      results[i].failure = Failure::SamePuzzle;
      results[i].detail = "as " + set.files[at->second].path.string();
    }
  }

  std::vector<MeasuredFile> measured;
  for (std::size_t i = 0; i < set.files.size(); ++i)
    measured.push_back({set.files[i].difficulty, set.files[i].number, &results[i].measures});
  // The files measured, each graph explored again where its sketch meets another's.
  const std::vector<std::size_t> needed = printsNeeded(measured);
  forEachParallel(needed.size(), options.jobs > 0 ? options.jobs : defaultThreads(), [&](std::size_t k) {
    const std::size_t i = needed[k];
    try {
      results[i].measures.graphPrint =
          playGraphPrint(PlayGraph(rules::readLevel(readFile(set.files[i].path)).board, options.limit));
    } catch (const std::exception&) {  // read a moment ago; changed since: left without a print
    }
  });
  const Repeats repeats = findRepeats(measured);
  const auto markRepeats = [&](const std::vector<std::pair<std::size_t, std::size_t>>& found, Failure f) {
    for (const auto& [i, earlier] : found)
      if (results[i].failure == Failure::None) {
        results[i].failure = f;
        results[i].detail = "as " + set.files[earlier].path.string();
      }
  };
  markRepeats(repeats.sameGraph, Failure::SamePlayGraph);
  markRepeats(repeats.sameBoard, Failure::SameBoard);

  DifficultySummary summary;
  for (std::size_t i = 0; i < set.files.size(); ++i) summary.add(set.files[i].difficulty, results[i].optimal);
  summary.print(out);
  printMeasureTable(out, measured, repeats);

  const std::vector<std::string> ordering = orderProblems(measured);
  if (!ordering.empty()) {
    out << "FAIL: the order of the set: " << ordering.size() << "\n";
    for (const std::string& p : ordering) out << "  " << p << "\n";
  }
  bool failed = !set.problems.empty() || !ordering.empty();
  if (!set.problems.empty()) {
    out << "FAIL: the folder's layout: " << set.problems.size() << "\n";
    for (const std::string& p : set.problems) out << "  " << p << "\n";
  }
  for (int f = 1; f < static_cast<int>(Failure::Count); ++f) {
    std::vector<std::size_t> hit;
    for (std::size_t i = 0; i < results.size(); ++i)
      if (static_cast<int>(results[i].failure) == f) hit.push_back(i);
    if (hit.empty()) continue;
    failed = true;
    out << "FAIL: " << kFailureNames[f] << ": " << hit.size() << (hit.size() == 1 ? " file\n" : " files\n");
    for (const std::size_t i : hit) {
      out << "  " << set.files[i].path.string();
      if (!results[i].detail.empty()) out << ": " << results[i].detail;
      out << "\n";
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::ostringstream time;
  time << std::fixed << std::setprecision(2) << seconds << " s";
  if (failed) {
    out << "verify failed (" << time.str() << ")\n";
    return kExitError;
  }
  out << "all " << set.files.size() << " level files pass (" << time.str() << ")\n";
  return kExitOk;
}

}  // namespace levels
