// The taps accepted on the board since it was last loaded, for taking them back one at a time.
// The board before the last tap is the loaded board with the remaining taps played on it again
// (the physics is deterministic, and the grid rules say the same).
#pragma once

#include <cstddef>
#include <vector>

#include "mechanics/rules/tap.h"

namespace board {

class UndoHistory {
public:
  // Notes an accepted tap (one that counted a move, a blocked pusher's included).
  void record(rules::Tap tap) { taps_.push_back(tap); }
  // Forgets every tap: the board was loaded again.
  void clear() { taps_.clear(); }
  bool empty() const { return taps_.empty(); }
  std::size_t size() const { return taps_.size(); }
  const std::vector<rules::Tap>& taps() const { return taps_; }

  // Drops the last tap and returns the taps before it, which played from the loaded board give
  // the board as it stood before that tap. Throws std::logic_error when there is none.
  std::vector<rules::Tap> takeBack();

  // The move count after an undo, from the count before it: in challenge mode an undo costs what
  // the tap cost (stars stay honest); in relaxed mode the count goes back with the tap.
  static int movesAfterUndo(int movesBefore, bool challenge);

private:
  std::vector<rules::Tap> taps_;
};

}  // namespace board
