// Finding and reading level files.
#include "tools/levels/level_set.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "board/difficulty_table.h"

namespace levels {
namespace {

// The number of a level file's name ("12.txt" gives 12), or 0 when it is no such name.
int levelNumber(const std::string& name) {
  // The shortest name that passes has one character before ".txt", and the size test runs first
  // because size() - 4 would wrap around on a shorter name.
  if (name.size() < 5 || name.substr(name.size() - 4) != ".txt") return 0;
  const std::string digits = name.substr(0, name.size() - 4);
  // Six digits keep n at 999999 or less, well inside an int. Refusing a leading zero leaves each
  // number one spelling ("01.txt" is no level), so a folder can't hold the same number twice, and
  // 0 stays free to mean "no such name".
  if (digits.empty() || digits.size() > 6 || digits[0] == '0') return 0;
  int n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

// Misfits are collected in `problems` instead of thrown, so one call reports them beside the files
// that do fit.
LevelSet findLevels(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  if (!fs::is_directory(dir)) throw std::runtime_error(dir.string() + " is not a folder");
  LevelSet set;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory() || board::puzzleCount(name) == 0)
      set.problems.push_back(entry.path().string() + ": not a difficulty folder");
  }
  // Walking the table instead of the directory gives the files their order, as a directory
  // iterator promises none.
  for (const board::Difficulty& d : board::kDifficulties) {
    const fs::path folder = dir / std::string(d.name);
    // A difficulty without a folder is passed over without an entry in `problems`.
    if (!fs::is_directory(folder)) continue;
    std::vector<LevelFile> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      const int number = entry.is_regular_file() ? levelNumber(entry.path().filename().string()) : 0;
      if (number == 0) set.problems.push_back(entry.path().string() + ": not a level file (<number>.txt)");
      else found.push_back({std::string(d.name), number, entry.path()});
    }
    std::sort(found.begin(), found.end(), [](const LevelFile& a, const LevelFile& b) { return a.number < b.number; });
    for (std::size_t i = 0; i < found.size(); ++i) {
      // Sorted and free of duplicates, an unbroken folder holds number i + 1 at index i. With 1, 2
      // and 4, index 2 holds 4 and puzzle 3 is reported. The loop stops there because every later
      // file would mismatch too.
      if (found[i].number != static_cast<int>(i) + 1) {
        set.problems.push_back(folder.string() + ": puzzle " + std::to_string(i + 1) + " is missing");
        break;
      }
    }
    if (!found.empty() && found.back().number > d.puzzles)
      set.problems.push_back(folder.string() + ": " + std::string(d.name) + " has only " +
                             std::to_string(d.puzzles) + " puzzles, but there is a file " +
                             std::to_string(found.back().number) + ".txt");
    set.files.insert(set.files.end(), found.begin(), found.end());
  }
  std::sort(set.problems.begin(), set.problems.end());
  return set;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  // The test is on `in`, not on `text`: inserting an empty file's buffer sets the fail bit of
  // `text`, yet an empty file is a valid read that gives "".
  if (in.bad()) throw std::runtime_error("cannot read " + path.string());
  return text.str();
}

}  // namespace levels
