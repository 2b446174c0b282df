// Boards drawn as text: the picture form that tests and tools read and write, and the rows that
// pushers-sim prints, so that the two can be compared.
//
// A picture has 1 to 8 rows, the top row first; with fewer than 8 they are the bottom rows and
// the rows above are empty. Blank lines are skipped. A row holds 6 tokens separated by white space:
//   .  empty      @  wall      T  block      =  a cell covered by an extended arm (body or tip)
//   <  >  ^  v    a pusher facing left, right, up or down; a digit after it (1..7) says that its
//                 arm is out over that many cells, which must be drawn "="
// Any token may end in "o" to mark a target under it: ".o" an empty target, "To" a covered one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mechanics/rules/board.h"

namespace rules {

// Throws std::invalid_argument naming the row and column of the fault.
Board parsePicture(std::string_view picture);
// All 8 rows, top first, one space between tokens, each row ended by a line feed.
std::string picture(const Board& board);

// pushers-sim's board: 8 rows, top first, 6 tokens separated by one space: "@" wall, "T" block,
// "v" ">" "<" "^" pusher, "=" a cell covered by an arm, "." anything else. No targets.
std::vector<std::string> simRows(const Board& board);

}  // namespace rules
