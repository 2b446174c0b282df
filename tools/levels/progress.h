// A one-line progress bar, drawn only when the stream is a terminal.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace levels {

class ProgressBar {
public:
  // Draws on `out` (a C stream, so that it can be tested for a terminal) when `enabled`.
  ProgressBar(std::string label, std::size_t total, std::FILE* out, bool enabled);
  void update(std::size_t done);
  // Clears the line.
  void finish();

private:
  std::string label_;
  std::size_t total_;
  std::FILE* out_;
  bool enabled_;
};

// True when the C stream is a terminal.
bool isTerminal(std::FILE* stream);

}  // namespace levels
