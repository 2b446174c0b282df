// pushers-levels: the level tool. Solves a level optimally, verifies a level folder, measures
// one, and generates the level set.
#include <iostream>
#include <string>
#include <vector>

#include "tools/levels/commands.h"

namespace {

// The option names and defaults in this text are typed by hand, not taken from the parser, so a
// change to either has to be repeated here.
constexpr const char* kUsage =
    "usage: pushers-levels solve FILE [--limit STATES]\n"
    "       pushers-levels verify [DIR] [--jobs N] [--limit STATES]\n"
    "       pushers-levels stats [DIR] [--jobs N] [--limit STATES]\n"
    "       pushers-levels generate [DIR] [--seed N] [--difficulty NAME] [--count N] [--jobs N] [--from DIR]\n"
    "       pushers-levels reorder [DIR] --difficulty NAME [--seed N] [--jobs N]\n"
    "\n"
    "solve   prints the optimal taps (x,y separated by spaces) and their count.\n"
    "        Exit status 0 solved, 2 no solution, 3 search limit hit, 1 error.\n"
    "verify  checks every DIR/<difficulty>/<number>.txt: six tokens in every row, a target and\n"
    "        none covered at load, the budget equal to the optimal tap count, and the stored\n"
    "        solution (line 19) valid and optimal. Exit status 0 when all pass.\n"
    "stats   per difficulty: optimal taps, pieces per kind, reachable state-space sizes and dead ends.\n"
    "        verify and stats work on the game's own level set when no DIR is given.\n"
    "generate writes DIR/<difficulty>/<number>.txt (DIR defaults to \"levels\") for all twelve\n"
    "        difficulties or the one named, replacing that difficulty's files; the same seed\n"
    "        (default 1) gives the same files. --count makes only the first N puzzles. --from DIR\n"
    "        starts the climbs of the deepest difficulties from the boards of that level folder.\n"
    "reorder puts a difficulty's files in the order generate gives them (easier first, no\n"
    "        solution shape more than twice in a set of 75), without searching.\n"
    "--limit the most states one search may hold (default 5000000, 50 to 90 bytes each,\n"
    "        80 more for each state still to expand on boards of up to 13 pieces).\n"
    "--jobs  threads to use (default: one per core).\n";

}  // namespace

// Picks the command by the first argument and passes it the remaining ones with the two output
// streams. What the command returns becomes the exit status.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Help that was asked for goes to standard output with a success status, so it can be piped. A
  // call without arguments gets the same text on the error stream and an error status.
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    (args.empty() ? std::cerr : std::cout) << kUsage;
    return args.empty() ? levels::kExitError : levels::kExitOk;
  }
  // At least one argument exists by now, so begin() + 1 is valid even when the command stands
  // alone and `rest` comes out empty.
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  try {
    if (args[0] == "solve") return levels::runSolve(rest, std::cout, std::cerr);
    if (args[0] == "verify") return levels::runVerify(rest, std::cout, std::cerr);
    if (args[0] == "stats") return levels::runStats(rest, std::cout, std::cerr);
    if (args[0] == "generate") return levels::runGenerate(rest, std::cout, std::cerr);
    if (args[0] == "reorder") return levels::runReorder(rest, std::cout, std::cerr);
    // Thrown instead of printed here, so that an unknown command is reported the same way as a bad
    // option from parseOptions: message first, then the usage text.
    throw levels::UsageError("unknown command \"" + args[0] + "\"");
  } catch (const levels::UsageError& e) {
    // Only a mistake in the command line is followed by the usage text.
    std::cerr << "pushers-levels: " << e.what() << "\n" << kUsage;
  } catch (const std::exception& e) {
    // A failure such as the std::runtime_error of findLevels or readFile prints its message alone,
    // since the usage text would not help there.
    std::cerr << "pushers-levels: " << e.what() << "\n";
  }
  // Both handlers fall through to this return, so a caught exception gives the error status
  // whichever command was running.
  return levels::kExitError;
}
