// pushers-levels stats [DIR]: per difficulty, the optimal tap counts, the pieces per kind, the
// size of the reachable state space and the share of its dead ends; then the decision measures
// (choice bits, misleading steps, dead-end taps, undo retractions, repeats, walls that do not
// matter, solution shapes) beside the goals of the level set.
#include <array>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <fstream>
#include <map>

#include "mechanics/rules/level_text.h"
#include "mechanics/rules/rules.h"
#include "mechanics/rules/solver.h"
#include "tools/levels/commands.h"
#include "tools/levels/dead_ends.h"
#include "tools/levels/folder_run.h"
#include "tools/levels/level_measures.h"
#include "tools/levels/summary.h"

namespace levels {
namespace {

// Measures each level of a folder on its own, then gathers the results by difficulty and prints
// them. measure() turns one file into a Measured, and runStats() has the folder run call it for
// the files, folds the results into columns, prints the spreads and the decision table, and writes
// the optional tab-separated table. Results and files are matched by index throughout, so the two
// lists must keep the same order. The defaults matter: a file that fails to load or exceeds the
// limit keeps them in the fields never reached.
struct Measured {
  bool loaded = false;
  std::string problem;
  int optimal = -1;  // -1: no solution, or not proven within the limit
  bool limitReached = false;
  long long states = 0;
  long long deadEndPercent = 0;
  std::array<long long, 4> pieces{};  // walls, blocks, pushers, targets
  LevelMeasures decisions;
  int tidiestUndos = -1;  // undo retractions of the tidiest optimal solution
};

// Never throws for a file that cannot be read or parsed: the message goes into `problem` and
// `loaded` stays false, so one bad file does not end the run.
Measured measure(const LevelFile& file, std::size_t limit) {
  Measured m;
  rules::Level level;
  try {
    level = rules::readLevel(readFile(file.path));
  } catch (const std::exception& e) {
    m.problem = e.what();
    return m;
  }
  m.loaded = true;
  for (int i = 0; i < rules::kCellCount; ++i) {
    const rules::Content c = rules::contentOf(level.board.code(i));
    if (c == rules::Content::Wall) ++m.pieces[0];
    if (c == rules::Content::Block) ++m.pieces[1];
    if (c == rules::Content::Pusher) ++m.pieces[2];
    // Targets are counted apart from the contents, since a cell can hold both: a block standing on
    // a target adds to pieces[1] and to pieces[3].
    if (level.board.isTarget(rules::cellAt(i))) ++m.pieces[3];
  }
  const SpaceShape space = measureSpace(level.board, limit);
  m.optimal = space.optimal;
  m.states = static_cast<long long>(space.states);
  // Rounded to a whole percent: a share of 0.126 becomes 13.
  m.deadEndPercent = std::llround(100 * space.deadEndShare());
  m.limitReached = space.limitReached;
  // The decision measures need the whole space, so they wait until measureSpace has shown that it
  // fits the limit. One graph serves both calls.
  if (!m.limitReached) {
    const PlayGraph graph(level.board, limit);
    m.decisions = measureLevel(level, graph, limit, true);
    m.tidiestUndos = walkSolution(graph, tidiestSolution(graph)).undoRetractions;
  }
  return m;
}

}  // namespace

int runStats(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Options options = parseOptions(args, {"--limit", "--jobs", "--table"});
  const auto start = std::chrono::steady_clock::now();
  const FolderRun<Measured> run =
      runOverFolder<Measured>("stats", options, [&](const LevelFile& file) { return measure(file, options.limit); });
  const LevelSet& set = run.set;
  const std::vector<Measured>& results = run.results;

  struct Column {
    std::vector<long long> optimal, states, deadEnds;
    std::array<std::vector<long long>, 4> pieces;
    int files = 0, unsolved = 0, limited = 0, broken = 0;
  };
  std::vector<std::string> order;
  std::map<std::string, Column> columns;
  for (std::size_t i = 0; i < results.size(); ++i) {
    const std::string& d = set.files[i].difficulty;
    // The map sorts by name, so `order` keeps the difficulties as first met. The test must come
    // before columns[d], which creates the entry.
    if (columns.find(d) == columns.end()) order.push_back(d);
    Column& col = columns[d];
    const Measured& m = results[i];
    ++col.files;
    if (!m.loaded) {
      ++col.broken;
      err << "warning: " << set.files[i].path.string() << ": " << m.problem << "\n";
      continue;
    }
    // A negative optimum covers both no solution and none proven, so a file cut off by the limit
    // can count as unsolved and as limited.
    if (m.optimal >= 0) col.optimal.push_back(m.optimal);
    else ++col.unsolved;
    col.limited += m.limitReached;
    col.states.push_back(m.states);
    // A share taken from a cut-off space would mislead, so it is left out, while the state count
    // above is kept.
    if (!m.limitReached) col.deadEnds.push_back(m.deadEndPercent);
    for (int k = 0; k < 4; ++k) col.pieces[k].push_back(m.pieces[k]);
  }

  out << "min / median / max per difficulty\n";
  for (const std::string& d : order) {
    const Column& col = columns[d];
    out << d << ": " << col.files << " files";
    if (col.broken) out << ", " << col.broken << " that do not load";
    if (col.unsolved) out << ", " << col.unsolved << " without a proven solution";
    if (col.limited) out << ", " << col.limited << " whose space exceeds --limit";
    out << "\n";
    // A column without values prints "-", as when all files of a difficulty failed to load.
    const auto row = [&](const char* label, const std::vector<long long>& values) {
      out << "  " << std::left << std::setw(18) << label << spread(values) << "\n";
    };
    row("optimal taps", col.optimal);
    row("reachable states", col.states);
    row("dead ends (%)", col.deadEnds);
    row("walls", col.pieces[0]);
    row("blocks", col.pieces[1]);
    row("pushers", col.pieces[2]);
    row("targets", col.pieces[3]);
  }
  std::vector<MeasuredFile> files;
  // The pointers lead into `results`, which must outlive `files`. A file that did not load gets
  // null; one over the limit gets measures that were never filled in.
  for (std::size_t i = 0; i < results.size(); ++i)
    files.push_back({set.files[i].difficulty, set.files[i].number, results[i].loaded ? &results[i].decisions : nullptr});
  printMeasureTable(out, files, findRepeats(files));
  if (!options.table.empty()) {
    std::ofstream table(options.table);
    table << "difficulty\tnumber\toptimal\tstates\tchoice bits\tbits per tap\tmisleading\tdead-end taps\tundo\twalls\t"
             "idle walls\ttrap walls\ttidiest undo\tshape\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
      const MeasuredFile& f = files[i];
      // Skips both kinds of gap: no measures at all, and measures not taken. The index i still
      // counts them, which keeps results[i] below in step with files[i].
      if (!f.measures || !f.measures->measured) continue;
      const LevelMeasures& m = *f.measures;
      table << f.difficulty << '\t' << f.number << '\t' << m.optimum << '\t' << m.states << '\t' << m.choiceBits << '\t'
            << m.bitsPerTap << '\t' << m.walk.misleadingSteps << '\t' << m.walk.deadEndTaps << '\t'
            << m.walk.undoRetractions << '\t' << m.walls << '\t' << m.idleWalls << '\t' << m.trapWalls << '\t'
            << results[i].tidiestUndos << '\t' << m.walk.shape << '\n';
    }
    // A stream stays failed once it has failed, so this one test covers the opening and the writes
    // made so far.
    if (!table) throw std::runtime_error("cannot write " + options.table);
  }
  out << std::fixed << std::setprecision(2)
      << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() << " s\n";
  return kExitOk;
}

}  // namespace levels
