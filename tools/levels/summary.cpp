// Printing the summaries.
#include "tools/levels/summary.h"

#include <algorithm>
#include <iomanip>

#include "board/difficulty_table.h"

namespace levels {

// Turns lists of tap counts into the min / median / max text and the per-difficulty table.
// spread() sorts its own copy and takes index (n - 1) / 2, so 1, 2, 5, 9 gives the median 2.
std::string spread(std::vector<long long> values) {
  if (values.empty()) return "-";
  std::sort(values.begin(), values.end());
  return std::to_string(values.front()) + " / " + std::to_string(values[(values.size() - 1) / 2]) + " / " +
         std::to_string(values.back());
}

void DifficultySummary::add(const std::string& difficulty, int optimal) {
  // Must run before the count below creates the entry, or the name would never enter order_.
  if (files_.find(difficulty) == files_.end()) order_.push_back(difficulty);
  ++files_[difficulty];
  if (optimal >= 0) optima_[difficulty].push_back(optimal);
}

void DifficultySummary::print(std::ostream& out) const {
  out << std::left << std::setw(14) << "difficulty" << std::setw(12) << "files" << "optimal taps (min / median / max)\n";
  for (const std::string& d : order_) {
    // A difficulty without a proven optimum has no entry here and prints "-".
    const auto optima = optima_.find(d);
    const std::string files = std::to_string(files_.at(d)) + " of " + std::to_string(board::puzzleCount(d));
    out << std::left << std::setw(14) << d << std::setw(12) << files
        << spread(optima == optima_.end() ? std::vector<long long>{} : optima->second) << "\n";
  }
}

}  // namespace levels
