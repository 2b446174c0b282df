// A tap: the player's move, a small value naming the cell tapped. It can be parsed, checked,
// written, stored in level files and replayed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mechanics/rules/board.h"

namespace rules {

struct Tap {
  Cell cell;
  friend bool operator==(Tap, Tap) = default;
};

// "x,y" with x 0..5 and y 0..7, digits only; throws std::invalid_argument naming the text and
// what is wrong with it.
Tap parseTap(std::string_view text);
// Taps separated by white space ("1,4 2,0"); an empty or blank text gives no taps. Throws as
// parseTap, naming the position of the bad tap.
std::vector<Tap> parseTaps(std::string_view text);

std::string tapText(Tap tap);                  // "x,y"
std::string tapsText(const std::vector<Tap>& taps);  // "x,y x,y ..."

}  // namespace rules
