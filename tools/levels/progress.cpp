// Drawing the progress bar.
#include "tools/levels/progress.h"

#include <unistd.h>

namespace levels {

ProgressBar::ProgressBar(std::string label, std::size_t total, std::FILE* out, bool enabled)
    : label_(std::move(label)), total_(total), out_(out), enabled_(enabled) {}

void ProgressBar::update(std::size_t done) {
  // A total of zero would divide by zero below.
  if (!enabled_ || total_ == 0) return;
  constexpr std::size_t kWidth = 40;
  // Rounds down: 3 of 7 fills 120 / 7 = 17 places, and the bar is full only at the total.
  const std::size_t filled = done * kWidth / total_;
  std::string bar(filled, '#');
  bar.resize(kWidth, '.');
  std::fprintf(out_, "\r%s [%s] %zu/%zu", label_.c_str(), bar.c_str(), done, total_);
  std::fflush(out_);
}

void ProgressBar::finish() {
  if (!enabled_) return;
  // Beyond the label, the bar and its punctuation take 45 columns, which leaves 15 for the two
  // counts.
  std::fprintf(out_, "\r%*s\r", static_cast<int>(label_.size() + 60), "");
  std::fflush(out_);
}

bool isTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

}  // namespace levels
