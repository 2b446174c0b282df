// The dead-end notice.
#include "board/dead_end_notice.h"

#include "board/hint_request.h"
#include "board/puzzle_undo.h"
#include "board/scene_board.h"
#include "engine/engine.h"
#include "mechanics/rules/rules.h"

namespace board {

// Uses the undo component's version number as the identity of a position, and keeps at most one
// solver request running, polled each frame.
DeadEndNotice::DeadEndNotice() = default;
DeadEndNotice::~DeadEndNotice() = default;

bool DeadEndNotice::shown() const { return shownFor_.has_value(); }

bool DeadEndNotice::decided() const { return undo && checked_ == undo->version(); }

void DeadEndNotice::onFrame() {
  if (!undo) return;
  const std::uint64_t version = undo->version();
  if (shownFor_ && *shownFor_ != version) {
    shownFor_.reset();
    if (panel) panel->setActive(false);
  }
  if (request_ && request_->ready()) {
    const std::unique_ptr<HintRequest> done = std::move(request_);
    // An answer for an older version is dropped: asked at 7 with the board now at 8, checked_
    // stays unset for 8, and the code below may ask again in this same frame.
    if (askedFor_ == version) {
      checked_ = version;
      if (done->deadEnd()) {
        shownFor_ = version;
        if (panel) panel->setActive(true);
      }
    }
  }
  if (request_ || checked_ == version || !undo->settled()) return;
  const std::optional<rules::Board> board = readBoard(engine());
  // Marking the version checked stops an unreadable or won board from being read again every
  // frame.
  if (!board || rules::isWon(*board)) {
    checked_ = version;
    return;
  }
  askedFor_ = version;
  request_ = std::make_unique<HintRequest>(*board);
}

}  // namespace board
