// pushers-levels solve FILE: the optimal taps of one level.
#include <chrono>
#include <iomanip>
#include <sstream>

#include "mechanics/rules/level_text.h"
#include "mechanics/rules/solver.h"
#include "tools/levels/commands.h"
#include "tools/levels/level_set.h"

namespace levels {

// Parses one FILE, solves it within the state limit of --limit and prints the answer to out, with
// errors and warnings on err. The exit code carries the outcome too: solved, proven unsolvable,
// limit hit or unreadable level. Wrong usage leaves as a UsageError, and of the read errors only
// LevelFormatError is handled here, so anything else reaches the caller.
int runSolve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Options options = parseOptions(args, {"--limit"});
  if (options.positional.size() != 1) throw UsageError("solve takes one FILE");
  const std::string& file = options.positional[0];
  rules::Level level;
  try {
    level = rules::readLevel(readFile(file));
  } catch (const rules::LevelFormatError& e) {
    err << "pushers-levels: " << file << ": " << e.what() << "\n";
    return kExitError;
  }
  // An odd row is no error: the level was still read, so it is solved as read after the warning.
  for (const int line : level.irregularRows)
    err << "warning: " << file << ": line " << line << " does not hold 6 tokens; later cells shift as the game reads them\n";

  const auto start = std::chrono::steady_clock::now();
  const rules::SolveResult result = rules::solve(level.board, rules::SearchLimits{options.limit});
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Formats in a stream of its own, so that std::fixed and the precision do not stick to out.
  const auto effort = [&] {
    std::ostringstream s;
    s << result.statesExpanded << " states expanded, " << result.statesSeen << " seen, " << std::fixed
      << std::setprecision(3) << seconds << " s";
    return s.str();
  };

  switch (result.status) {
    case rules::SolveStatus::Solved:
      out << rules::tapsText(result.taps) << "\n"
          << result.taps.size() << (result.taps.size() == 1 ? " tap" : " taps") << ", optimal"
          << (result.taps.empty() ? ": the puzzle is won at load" : "") << " (" << effort() << ")\n";
      return kExitOk;
    case rules::SolveStatus::Unsolvable:
      // Without a target no state can count as a win, so the message names that cause.
      out << "no solution: all " << result.statesSeen << " reachable states were searched"
          << (level.board.targets() == 0 ? " (the level has no target)" : "") << " (" << effort() << ")\n";
      return kExitUnsolvable;
    case rules::SolveStatus::LimitReached:
    case rules::SolveStatus::DepthReached:  // no depth bound is set here
      out << "search limit hit: " << result.statesSeen << " states held (--limit " << options.limit
          << "); nothing is proven, neither a solution nor its absence (" << effort() << ")\n";
      return kExitLimit;
  }
  // Each case above returns, so only a status outside the enum gets here.
  return kExitError;
}

}  // namespace levels
