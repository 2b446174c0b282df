// Level files read into a board and written from one, in the game's format: line 0 the move
// budget, lines 2-9 the target layer and lines 11-18 the map layer (top row first), lines 1 and
// 10 free text, and, for the tools, the optimal solution on line 19.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "mechanics/rules/board.h"
#include "mechanics/rules/tap.h"

namespace rules {

// --- the game's tokenising

// The text split at every line feed; a carriage return before it stays part of the line. A UTF-8
// byte-order mark at the very start is dropped.
std::vector<std::string_view> levelLines(std::string_view text);
// The row without leading and trailing white space (every Unicode white-space character, read as
// UTF-8), split at every single space; two adjacent spaces give an empty token, a tab separates
// nothing.
std::vector<std::string> rowTokens(std::string_view row);
// A decimal integer with an optional sign and white space around it; nullopt when the text is
// not one or does not fit 32 bits.
std::optional<int> parseLevelInteger(std::string_view text);

// --- levels

// A level file that the game would fail to load: the message says which line or layer and why.
class LevelFormatError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct Level {
  int budget = 0;
  Board board;                     // every arm in
  std::string description;         // line 1 (the writer puts it on line 10 too)
  std::string solutionText;        // line 19 without surrounding white space; "" when absent
  std::vector<int> irregularRows;  // numbers of the layer lines (2-9, 11-18) without exactly 6 tokens
};

// Reads a level as the game's loader does: cell k of each layer takes the layer's k-th token,
// bottom row first, so a row with more or fewer than 6 tokens shifts every later cell; tokens past
// the 48th are ignored. Map tokens "@" wall, "T" block, "<" ">" "^" "v" pushers; target token
// "T"; any other token, lower case included, places nothing. Throws LevelFormatError where the
// game's load would fail: line 0 not an integer, fewer than 19 lines, a layer under 48 tokens.
Level readLevel(std::string_view text);

// The level as a file: budget, description, the layers (one space between tokens, "." for
// nothing), the description again, and the solution on line 19 when there is one. Throws
// std::invalid_argument for a board with an arm out, which a level file cannot hold.
std::string writeLevel(int budget, const Board& board, std::string_view description,
                       const std::vector<Tap>& solution);

}  // namespace rules
