// The per-difficulty summaries that verify and stats print.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace levels {

// "min / median / max" of the values (the lower median for an even count); "-" for none.
std::string spread(std::vector<long long> values);

// verify's table: files per difficulty and their optimal tap counts.
class DifficultySummary {
public:
  // `optimal` < 0: the file has no proven optimum, it is counted but not measured.
  void add(const std::string& difficulty, int optimal);
  void print(std::ostream& out) const;

private:
  std::vector<std::string> order_;
  std::map<std::string, std::vector<long long>> optima_;
  std::map<std::string, int> files_;
};

}  // namespace levels
