// Measuring a level and tabling the measures.
#include "tools/levels/level_measures.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <map>
#include <sstream>
#include <unordered_map>

#include "board/difficulty_table.h"
#include "tools/levels/relevance.h"

namespace levels {
namespace {

// Turns a level's play graph into one record of measures, then compares those records across a
// whole set of files. Measuring comes first: the comparisons read finished records through
// pointers and pass over files that have none or were not measured. When records were made without
// graph prints, printsNeeded tells which ones need them before findRepeats can tell graphs apart.
// The repeats found there go to printMeasureTable with the same file list, since they are indices
// into it. Sets are cut by position within a difficulty, so files must arrive in number order.
constexpr int kSetSize = 75;

// Takes its own copy to sort. An even count yields the lower of the two middle values, not their
// mean: 1, 2, 3, 4 gives index (4 - 1) / 2 = 1, so 2. No values give 0.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[(v.size() - 1) / 2];
}

std::string fixed(double v, int digits = 2) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(digits) << v;
  return s.str();
}

}  // namespace

// Builds the graph just for this call; a caller that already holds one uses the overload below and
// saves building it twice.
LevelMeasures measureLevel(const rules::Level& level, std::size_t stateLimit, bool walls, bool print) {
  return measureLevel(level, PlayGraph(level.board, stateLimit), stateLimit, walls, print);
}

LevelMeasures measureLevel(const rules::Level& level, const PlayGraph& graph, std::size_t stateLimit, bool walls,
                           bool print) {
  LevelMeasures m;
  // Past the limit the graph is incomplete, so nothing is taken from it and every field keeps its
  // default.
  if (graph.limitReached()) return m;
  m.states = graph.size();
  m.deadEnds = graph.deadEnds();
  m.optimum = graph.optimum();
  // Without a win there is no tap count to divide by below. The record stays unmeasured, though
  // its states and dead ends are already filled in.
  if (m.optimum <= 0) return m;
  m.measured = true;
  m.choiceBits = choiceBits(graph, level.budget);
  m.bitsPerTap = m.choiceBits / m.optimum;
  std::vector<rules::Tap> taps;
  // A stored solution that does not parse leaves taps empty; the walk then runs on no taps and the
  // other measures are still taken.
  try {
    taps = rules::parseTaps(level.solutionText);
  } catch (const std::invalid_argument&) {
  }
  m.walk = walkSolution(graph, taps);
  m.graphSketch = playGraphSketch(graph);
  if (print) m.graphPrint = playGraphPrint(graph);
  m.boardPrint = boardPrint(graph);
  for (int i = 0; i < rules::kCellCount; ++i) m.walls += rules::contentOf(level.board.code(i)) == rules::Content::Wall;
  m.untouchedWalls = untouchedWalls(level.board, graph.reachedCells());
  if (walls) {
    // The wall check works at the optimum, while choiceBits was taken at the level's budget. The
    // two agree when budget and optimum are equal, which saves a second computation.
    const double bitsAtOptimum = level.budget == m.optimum ? m.choiceBits : choiceBits(graph, m.optimum);
    const WallCheck w = findIdleWall(level.board, graph, m.optimum, bitsAtOptimum, stateLimit);
    m.idleWalls = w.idleWalls;
    m.trapWalls = w.trapWalls;
    m.idleWall = w.idle;
    m.wallLimitReached = w.limitReached;
  }
  return m;
}

namespace {

// The standard library has no hash for pairs. The multiplication keeps the halves from cancelling:
// a plain XOR would send every pair with equal halves to 0.
struct PairHash {
  std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& p) const {
    return static_cast<std::size_t>(p.first ^ (p.second * 0x9E3779B97F4A7C15ull));
  }
};

}  // namespace

// Groups measured files by sketch and returns each group of two or more. Sketches A, B, A, C, B
// give 0, 1, 2, 4; file 3 shares its sketch with none and can do without a print.
std::vector<std::size_t> printsNeeded(const std::vector<MeasuredFile>& files) {
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> bySketch;
  for (std::size_t i = 0; i < files.size(); ++i)
    if (files[i].measures && files[i].measures->measured) bySketch[files[i].measures->graphSketch].push_back(i);
  std::vector<std::size_t> needed;
  for (const auto& [sketch, group] : bySketch)
    if (group.size() > 1) needed.insert(needed.end(), group.begin(), group.end());
  // The map's iteration order is unspecified; sorting makes the result the same on each run.
  std::sort(needed.begin(), needed.end());
  return needed;
}

// Each pair holds the repeat first and the earlier file second. emplace keeps the entry already
// there, so if files 0, 3 and 7 match, the result is (3, 0) and (7, 0), not (7, 3). One file may
// appear in both lists.
Repeats findRepeats(const std::vector<MeasuredFile>& files) {
  Repeats r;
  std::unordered_map<std::pair<std::uint64_t, std::uint64_t>, std::size_t, PairHash> graphs;
  std::unordered_map<std::string, std::size_t> boards;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const LevelMeasures* m = files[i].measures;
    if (!m || !m->measured) continue;
    // Files measured without prints all carry 0 here, so two of them with equal sketches count as
    // the same graph.
    if (const auto [at, fresh] = graphs.emplace(std::pair{m->graphSketch, m->graphPrint}, i); !fresh)
      r.sameGraph.emplace_back(i, at->second);
    if (const auto [at, fresh] = boards.emplace(m->boardPrint, i); !fresh) r.sameBoard.emplace_back(i, at->second);
  }
  return r;
}

std::vector<std::string> orderProblems(const std::vector<MeasuredFile>& files) {
  std::vector<std::string> problems;
  // Keeps the difficulties in order of first appearance; the map alone would give them
  // alphabetically, and the neighbour check below depends on this order.
  std::vector<std::string> order;
  std::map<std::string, std::vector<const MeasuredFile*>> byDifficulty;
  for (const MeasuredFile& f : files) {
    if (byDifficulty.find(f.difficulty) == byDifficulty.end()) order.push_back(f.difficulty);
    byDifficulty[f.difficulty].push_back(&f);
  }
  const auto measured = [](const MeasuredFile* f) { return f->measures && f->measures->measured; };
  for (const std::string& d : order) {
    if (d == board::kDifficulties.front().name) continue;  // ordered lesson by lesson
    const std::vector<const MeasuredFile*>& fs = byDifficulty[d];
    // Each set of 75 starts afresh, so index 75 is not compared with 74. Both neighbours must be
    // measured: a gap skips the two comparisons that touch it, and the puzzles on either side are
    // not compared with each other.
    for (std::size_t i = 1; i < fs.size(); ++i)
      if (i % kSetSize != 0 && measured(fs[i]) && measured(fs[i - 1]) &&
          fs[i]->measures->difficulty() < fs[i - 1]->measures->difficulty())
        problems.push_back(d + " " + std::to_string(fs[i]->number) + " is easier than " + std::to_string(fs[i - 1]->number) +
                           " (decision difficulty " + fixed(fs[i]->measures->difficulty()) + " after " +
                           fixed(fs[i - 1]->measures->difficulty()) + ")");
  }
  // Does not clamp its range, so callers must make sure that `to` is within the list.
  const auto bitsMedian = [&](const std::vector<const MeasuredFile*>& fs, std::size_t from, std::size_t to) {
    std::vector<double> v;
    for (std::size_t i = from; i < to; ++i)
      if (measured(fs[i])) v.push_back(fs[i]->measures->choiceBits);
    return median(v);
  };
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    const std::vector<const MeasuredFile*>& a = byDifficulty[order[i]];
    const std::vector<const MeasuredFile*>& b = byDifficulty[order[i + 1]];
    const bool complete = static_cast<int>(a.size()) == board::puzzleCount(order[i]) &&
                          static_cast<int>(b.size()) == board::puzzleCount(order[i + 1]);
    // A partly made difficulty has no settled first or last set, so its boundaries are passed
    // over. The size test also keeps a.size() - kSetSize from wrapping below zero.
    if (!complete || a.size() < kSetSize || b.size() < kSetSize) continue;
    const double last = bitsMedian(a, a.size() - kSetSize, a.size());
    const double first = bitsMedian(b, 0, kSetSize);
    // Equal medians count as a problem too. The message spells out 75, so it must change along
    // with kSetSize.
    if (!(last < first))
      problems.push_back("median choice bits of " + order[i] + "'s last 75 (" + fixed(last) + ") not below " +
                         order[i + 1] + "'s first 75 (" + fixed(first) + ")");
  }
  return problems;
}

// Counts shapes separately in each run of 75 positions, the last run possibly shorter. Shapes A,
// B, A raise the counts to 1, 1, 2 and give 2. Unmeasured entries keep their place in the run but
// add no shape.
int mostShapeRepeats(const std::vector<const LevelMeasures*>& difficulty) {
  int most = 0;
  for (std::size_t first = 0; first < difficulty.size(); first += kSetSize) {
    std::map<std::string, int> shapes;
    for (std::size_t i = first; i < std::min(difficulty.size(), first + kSetSize); ++i)
      if (difficulty[i] && difficulty[i]->measured) most = std::max(most, ++shapes[difficulty[i]->walk.shape]);
  }
  return most;
}

bool printMeasureTable(std::ostream& out, const std::vector<MeasuredFile>& files, const Repeats& repeats) {
  struct Column {
    std::vector<const LevelMeasures*> puzzles;  // in number order
    int sameGraph = 0, sameBoard = 0, walls = 0, idleWalls = 0, trapWalls = 0, untouched = 0;
  };
  std::vector<std::string> order;
  std::map<std::string, Column> columns;
  for (const MeasuredFile& f : files) {
    if (columns.find(f.difficulty) == columns.end()) order.push_back(f.difficulty);
    Column& c = columns[f.difficulty];
    // Pushed even when null, so that a position in the list still matches the puzzle's place in
    // its set.
    c.puzzles.push_back(f.measures);
    if (!f.measures || !f.measures->measured) continue;
    c.walls += f.measures->walls;
    c.idleWalls += f.measures->idleWalls;
    c.trapWalls += f.measures->trapWalls;
    // Adds one per puzzle with such walls, however many it has, unlike the wall sums above.
    c.untouched += f.measures->untouchedWalls > 0;
  }
  // A repeat is charged to the difficulty of the later file, even if the earlier one belongs to
  // another.
  for (const auto& [i, first] : repeats.sameGraph) ++columns[files[i].difficulty].sameGraph;
  for (const auto& [i, first] : repeats.sameBoard) ++columns[files[i].difficulty].sameBoard;

  const auto medianOf = [](const std::vector<const LevelMeasures*>& ps, std::size_t from, std::size_t to, auto get) {
    std::vector<double> v;
    for (std::size_t i = from; i < std::min(to, ps.size()); ++i)
      if (ps[i] && ps[i]->measured) v.push_back(get(*ps[i]));
    return median(v);
  };
  const auto bits = [](const LevelMeasures& m) { return m.choiceBits; };
  const auto perTap = [](const LevelMeasures& m) { return m.bitsPerTap; };
  const auto misleading = [](const LevelMeasures& m) { return static_cast<double>(m.walk.misleadingSteps); };
  const auto deadEndTaps = [](const LevelMeasures& m) { return static_cast<double>(m.walk.deadEndTaps); };
  const auto undoShare = [](const LevelMeasures& m) {
    return m.optimum > 0 ? 100.0 * m.walk.undoRetractions / m.optimum : 0.0;
  };

  // The newline is part of the last heading and takes one character of its width: 8 here lines up
  // with 7 in the rows below.
  out << "decision measures (medians per difficulty)\n"
      << std::left << std::setw(14) << "difficulty" << std::right << std::setw(8) << "choice" << std::setw(9)
      << "bits/tap" << std::setw(11) << "misleading" << std::setw(10) << "dead-end" << std::setw(8) << "undo %"
      << std::setw(7) << "same" << std::setw(7) << "same" << std::setw(9) << "idle" << std::setw(10) << "untouched"
      << std::setw(8) << "shape\n"
      << std::left << std::setw(14) << "" << std::right << std::setw(8) << "bits" << std::setw(9) << "" << std::setw(11)
      << "steps" << std::setw(10) << "taps" << std::setw(8) << "" << std::setw(7) << "graph" << std::setw(7) << "board"
      << std::setw(9) << "walls %" << std::setw(10) << "walls" << std::setw(8) << "per 75\n";
  // Kept beyond the row that prints them, because the goals further down judge the same medians.
  std::map<std::string, double> perTapMedian, misleadingMedian, undoMedian;
  for (const std::string& d : order) {
    const Column& c = columns[d];
    const std::size_t n = c.puzzles.size();
    perTapMedian[d] = medianOf(c.puzzles, 0, n, perTap);
    misleadingMedian[d] = medianOf(c.puzzles, 0, n, misleading);
    undoMedian[d] = medianOf(c.puzzles, 0, n, undoShare);
    out << std::left << std::setw(14) << d << std::right << std::setw(8) << fixed(medianOf(c.puzzles, 0, n, bits), 1)
        << std::setw(9) << fixed(perTapMedian[d]) << std::setw(11) << fixed(misleadingMedian[d], 0) << std::setw(10)
        << fixed(medianOf(c.puzzles, 0, n, deadEndTaps), 0) << std::setw(8) << fixed(undoMedian[d], 0) << std::setw(7)
        << c.sameGraph << std::setw(7) << c.sameBoard << std::setw(9)
        << (c.walls ? fixed(100.0 * c.idleWalls / c.walls, 0) : "-") << std::setw(10) << c.untouched << std::setw(7)
        << mostShapeRepeats(c.puzzles) << "\n";
  }

  // Gathers the return value: a repeat, an inverted boundary or a missed goal each turns it false,
  // and nothing turns it back.
  bool met = repeats.sameGraph.empty() && repeats.sameBoard.empty();
  out << "boundaries: median choice bits of a difficulty's last 75 and the next one's first 75\n";
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    const Column& a = columns[order[i]];
    const Column& b = columns[order[i + 1]];
    // With 900 puzzles the last set starts at 825; with 75 or fewer the whole difficulty is taken.
    // Incomplete difficulties are therefore compared here, which orderProblems does not do.
    const std::size_t from = a.puzzles.size() > kSetSize ? a.puzzles.size() - kSetSize : 0;
    const double last = medianOf(a.puzzles, from, a.puzzles.size(), bits);
    const double first = medianOf(b.puzzles, 0, kSetSize, bits);
    const bool rising = last < first;
    met = met && rising;
    out << "  " << std::left << std::setw(13) << order[i] << std::right << std::setw(6) << fixed(last, 1) << "  "
        << std::left << std::setw(13) << order[i + 1] << std::right << std::setw(6) << fixed(first, 1)
        << (rising ? "  rising" : "  INVERTED") << "\n";
  }

  // Uses find because columns[d] would insert an empty column for a difficulty that has no files.
  const auto has = [&](const char* d) { return columns.find(d) != columns.end(); };
  out << "goals\n";
  const auto goal = [&](bool ok, const std::string& text) {
    met = met && ok;
    out << "  " << (ok ? "met     " : "NOT MET ") << text << "\n";
  };
  {
    bool rising = true;
    std::string trail;
    // Below any median a column can have, so the first difficulty passes even at 0. After that
    // each must be strictly higher: 1.50, 1.56, 1.56 fails.
    double previous = -1;
    bool on = false;
    for (const std::string& d : order) {
      if (d == "Average") on = true;
      if (!on) continue;
      rising = rising && perTapMedian[d] > previous;
      previous = perTapMedian[d];
      trail += (trail.empty() ? "" : " ") + fixed(perTapMedian[d]);
      if (d == "Ultimate") break;
    }
    // Both ends must be present; a set lacking either one misses this goal, whereas the next two
    // goals are left out when their difficulties are absent.
    goal(rising && has("Average") && has("Ultimate"), "median bits per tap rising from Average to Ultimate: " + trail);
  }
  if (has("Extreme") && has("Ultimate")) {
    // Medians of 1.50 and 1.95 give 1.30, which meets the goal. A zero median for Extreme gives
    // ratio 0, a miss, instead of a division by zero.
    const double ratio = perTapMedian["Extreme"] > 0 ? perTapMedian["Ultimate"] / perTapMedian["Extreme"] : 0;
    goal(ratio >= 1.2, "Ultimate's median bits per tap at least 1.2 x Extreme's: " + fixed(ratio) + " x");
  }
  if (has("Ultimate"))
    goal(misleadingMedian["Ultimate"] >= 5,
         "Ultimate's median misleading steps at least 5: " + fixed(misleadingMedian["Ultimate"], 0));
  {
    double worst = 0;
    for (const std::string& d : order) worst = std::max(worst, undoMedian[d]);
    // Judged on the unrounded value: 15.4 misses the goal although the text shows 15%.
    goal(worst <= 15, "undo retractions at most 15% of the taps in every difficulty's median: at most " +
                          fixed(worst, 0) + "%");
  }
  {
    int most = 0;
    for (const std::string& d : order)
      if (d != "Beginner") most = std::max(most, mostShapeRepeats(columns[d].puzzles));
    goal(most <= 2, "no solution shape more than twice in a set of 75 (from Practice on): at most " +
                        std::to_string(most));
  }
  goal(repeats.sameGraph.empty(), "no play graph met twice: " + std::to_string(repeats.sameGraph.size()) + " repeats");
  goal(repeats.sameBoard.empty(), "no board met twice: " + std::to_string(repeats.sameBoard.size()) + " repeats");
  return met;
}

}  // namespace levels
