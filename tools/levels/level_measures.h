// Every measure of one level file, and the table of them per difficulty that stats and verify
// print beside the goals the level set is made to meet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "mechanics/rules/level_text.h"
#include "tools/levels/puzzle_measures.h"

namespace levels {

struct LevelMeasures {
  bool measured = false;       // false: the space exceeds the limit or nothing wins
  int optimum = -1;
  std::size_t states = 0;
  std::size_t deadEnds = 0;
  double choiceBits = 0;       // at the level's budget
  double bitsPerTap = 0;
  SolutionWalk walk;           // of the stored solution
  std::uint64_t graphSketch = 0;
  std::uint64_t graphPrint = 0;  // 0 when measured without it
  std::string boardPrint;
  int walls = 0;
  int idleWalls = 0;           // walls that do not matter (trap walls are not counted)
  int trapWalls = 0;
  int untouchedWalls = 0;      // walls that nothing ever meets
  std::optional<rules::Cell> idleWall;
  bool wallLimitReached = false;
  double difficulty() const { return decisionDifficulty(bitsPerTap, walk.misleadingSteps, walk.deadEndTaps); }
};

// Measures the level (budget, board, stored solution); with `walls`, tries it without each wall;
// with `print`, takes the play graph's print, else only its sketch.
LevelMeasures measureLevel(const rules::Level& level, std::size_t stateLimit, bool walls, bool print = true);
// The same on the level's play graph, built already.
LevelMeasures measureLevel(const rules::Level& level, const PlayGraph& graph, std::size_t stateLimit, bool walls,
                           bool print = true);

// Where a file stands in the set, for the table.
struct MeasuredFile {
  std::string difficulty;
  int number = 0;
  const LevelMeasures* measures = nullptr;  // nullptr: not measured
};

// Files in the set whose play graph or board equals that of an earlier file (by index into
// `files`, the earlier one's index for each repeat). Play graphs are the same when their sketches
// and prints are: files measured without prints must have them taken where sketches meet (see
// printsNeeded).
struct Repeats {
  std::vector<std::pair<std::size_t, std::size_t>> sameGraph;
  std::vector<std::pair<std::size_t, std::size_t>> sameBoard;
};
Repeats findRepeats(const std::vector<MeasuredFile>& files);
// The files (indices into `files`) whose play graph sketch another file shares.
std::vector<std::size_t> printsNeeded(const std::vector<MeasuredFile>& files);

// The per-difficulty table of medians, the boundaries between neighbouring difficulties and the
// goals. Returns true when every goal is met.
bool printMeasureTable(std::ostream& out, const std::vector<MeasuredFile>& files, const Repeats& repeats);

// What breaks the order of the set: from "Practice" on, a puzzle easier than the one before it in
// its set of 75 (by decision difficulty); and, between two complete neighbouring difficulties,
// median choice bits of the first one's last 75 not below those of the next one's first 75.
std::vector<std::string> orderProblems(const std::vector<MeasuredFile>& files);

// The most times one solution shape occurs in a set of 75 of the difficulty (from "Practice" on).
int mostShapeRepeats(const std::vector<const LevelMeasures*>& difficulty);

}  // namespace levels
