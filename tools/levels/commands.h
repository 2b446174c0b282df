// The commands of pushers-levels. Each takes the arguments after its name, writes its report to
// `out` and its complaints to `err`, and returns the process exit status.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "mechanics/rules/solver.h"

namespace levels {

// Exit statuses shared by the commands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;        // bad arguments, unreadable or malformed files, failed checks
inline constexpr int kExitUnsolvable = 2;   // solve: the puzzle has no solution
inline constexpr int kExitLimit = 3;        // solve: the search limit was hit

// A command line that cannot be understood.
class UsageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct Options {
  std::vector<std::string> positional;
  std::size_t limit = rules::SearchLimits{}.maxStates;  // --limit STATES
  int jobs = 0;                    // --jobs N; 0: one per core
  std::uint64_t seed = 1;          // --seed N (0 allowed)
  std::string difficulty;          // --difficulty NAME; "" for all
  int count = 0;                   // --count N; 0: the difficulty's full count
  std::string table;               // --table FILE: stats writes each file's measures there
  std::string from;                // --from DIR: generate starts deep climbs from its boards
};

// Reads the options named in `accepted` ("--limit", "--jobs", "--seed", "--difficulty",
// "--count", "--table", "--from"), each followed by its value, wherever they stand; the rest are positional. Throws
// UsageError for any other option and for a bad value.
Options parseOptions(const std::vector<std::string>& args, std::initializer_list<std::string_view> accepted);

int runSolve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runVerify(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runStats(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runGenerate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// Puts a difficulty's files in the order generate gives them, without searching.
int runReorder(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace levels
