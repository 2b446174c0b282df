// Reading and writing taps.
#include "mechanics/rules/tap.h"

#include <stdexcept>

namespace rules {
namespace {

// Turns taps into text and back. parseTaps cuts its input at blanks and hands each piece to
// parseTap, which splits at the first comma and reads both sides with smallNumber. Errors travel
// as std::invalid_argument, with parseTaps adding the position. tapsText writes what parseTaps
// reads.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The digits of `text` as a number, or -1 when it is empty, holds anything else or is too long.
int smallNumber(std::string_view text) {
  // Three digits at most keep the value within 999, so the int cannot overflow. Leading zeros
  // pass: "007" reads as 7.
  if (text.empty() || text.size() > 3) return -1;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

Tap parseTap(std::string_view text) {
  const auto refuse = [&](const std::string& why) {
    return std::invalid_argument("bad tap \"" + std::string(text) + "\": " + why);
  };
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) throw refuse("expected x,y");
  const int x = smallNumber(text.substr(0, comma));
  // Any further comma stays in this part, so "1,2,3" is refused on "2,3". Blanks and signs are
  // refused too.
  const int y = smallNumber(text.substr(comma + 1));
  if (x < 0 || y < 0) throw refuse("expected x,y written in digits");
  if (x >= kWidth) throw refuse("x must be 0..5");
  if (y >= kHeight) throw refuse("y must be 0..7");
  return Tap{{x, y}};
}

std::vector<Tap> parseTaps(std::string_view text) {
  std::vector<Tap> taps;
  std::size_t i = 0;
  while (i < text.size()) {
    if (isBlank(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !isBlank(text[end])) ++end;
    try {
      taps.push_back(parseTap(text.substr(i, end - i)));
    } catch (const std::invalid_argument& e) {
      // `taps` holds only the taps already read, so its size plus one is the bad tap's position,
      // counted from 1: in "1,4 9,0" it is tap 2.
      throw std::invalid_argument("tap " + std::to_string(taps.size() + 1) + ": " + e.what());
    }
    i = end;
  }
  return taps;
}

std::string tapText(Tap tap) { return std::to_string(tap.cell.x) + "," + std::to_string(tap.cell.y); }

std::string tapsText(const std::vector<Tap>& taps) {
  std::string text;
  for (const Tap& t : taps) {
    if (!text.empty()) text += ' ';
    text += tapText(t);
  }
  return text;
}

}  // namespace rules
