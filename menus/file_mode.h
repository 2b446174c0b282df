// One entry of the selection screen's difficulty table: a difficulty's name and its puzzle count.
#pragma once

#include <string>

class FileMode {
public:
  FileMode(std::string fileName, int count) : FileName(std::move(fileName)), number(count) {}

  std::string FileName;  // the difficulty's name; also the folder of its level files
  int number;            // puzzles in the difficulty (a multiple of 75 in the shipped table)
};
