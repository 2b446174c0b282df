// The ideas a puzzle and its solution use, the ones the first puzzles teach one at a time:
// pushing a block, a blocked pusher, retracting an arm, pushing a pusher.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mechanics/rules/board.h"
#include "mechanics/rules/tap.h"

namespace levels {

enum Idea : std::uint8_t {
  kPushBlock = 1,      // a tap shoves a block
  kBlockedPusher = 2,  // the board holds a pusher whose way is shut at load. (Freeing one takes a
                       // retraction or a pushed pusher: whatever shoves its obstacle away leaves
                       // an arm in its way. So at first a blocked pusher serves as a stop.)
  kRetract = 4,        // a tap pulls an arm back
  kPushPusher = 8,     // a tap shoves a pusher
};
using Ideas = std::uint8_t;

// The ideas of `taps` played from `start` (which must be a board at load). Throws
// std::invalid_argument when a tap moves nothing.
Ideas ideasOf(const rules::Board& start, const std::vector<rules::Tap>& taps);

// "push block, retract", in the order of the enum; "none" for none.
std::string ideasText(Ideas ideas);

}  // namespace levels
