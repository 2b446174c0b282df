// Finding the level files of a level folder: <dir>/<difficulty name>/<number>.txt, in the order
// of the difficulty table and then by number; and reading one.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace levels {

struct LevelFile {
  std::string difficulty;
  int number = 0;
  std::filesystem::path path;
};

struct LevelSet {
  std::vector<LevelFile> files;
  // What does not fit the layout: gaps in the numbering, files and folders that are not levels.
  std::vector<std::string> problems;
};

// Throws std::runtime_error when `dir` is not a folder.
LevelSet findLevels(const std::filesystem::path& dir);

// The file's whole text; throws std::runtime_error naming the file when it cannot be read.
std::string readFile(const std::filesystem::path& path);

}  // namespace levels
