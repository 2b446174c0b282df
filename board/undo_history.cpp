// The taps accepted since the board was loaded.
#include "board/undo_history.h"

#include <algorithm>
#include <stdexcept>

namespace board {

std::vector<rules::Tap> UndoHistory::takeBack() {
  if (taps_.empty()) throw std::logic_error("no tap to take back");
  taps_.pop_back();
  return taps_;
}

int UndoHistory::movesAfterUndo(int movesBefore, bool challenge) {
  return challenge ? movesBefore : std::max(0, movesBefore - 1);
}

}  // namespace board
