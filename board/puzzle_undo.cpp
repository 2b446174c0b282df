// The puzzle scene's undo.
#include "board/puzzle_undo.h"

#include "board/game_controller.h"
#include "board/scene_board.h"
#include "board/tap_replay.h"
#include "engine/engine.h"
#include "engine/sound.h"
#include "mechanics/board_motion.h"
#include "mechanics/touch_screen.h"
#include "progress/storage_local.h"

namespace board {

// Compares the touch handler's running tap count with the last one seen, so a second call in the
// same frame adds nothing. Replayed taps that the handler accepts enter the history here too,
// which is how it fills again after an undo.
void PuzzleUndo::noteTaps() {
  if (!touch || touch->acceptedTaps == tapsSeen_) return;
  // The touch handler takes at most one tap a frame, and this runs every frame.
  tapsSeen_ = touch->acceptedTaps;
  history_.record({cellOf(touch->lastAcceptedAt)});
  ++version_;
  changedAt_ = engine().time().physicsStepCount;
}

void PuzzleUndo::onFrame() {
  noteTaps();
  // The move count is set only once the replay has ended, because the replayed taps count moves of
  // their own.
  if (restoring_ && !(replay && replay->busy())) {
    restoring_ = false;
    StorageLocal::Instance()->setMoves(movesAfter_);
  }
}

bool PuzzleUndo::settled() {
  noteTaps();
  if (restoring_ || (replay && replay->busy())) return false;
  // A tap noted at step 100 keeps this false through step 102.
  if (engine().time().physicsStepCount < changedAt_ + kSettleSteps) return false;
  // The board's own count of still steps first: it costs nothing, where looking at every arm and
  // piece does.
  if (const BoardMotion* motion = BoardMotion::of(engine()); motion && !motion->still()) return false;
  return boardAtRest(engine());
}

std::uint64_t PuzzleUndo::version() {
  noteTaps();
  return version_;
}

bool PuzzleUndo::canUndo() {
  // An early way out when there is neither a recorded tap nor one still to be noted.
  if (history_.empty() && (!touch || touch->acceptedTaps == tapsSeen_)) return false;
  if (!settled() || history_.empty() || engine().time().timeScale != 1.0f) return false;
  return !(controller && (controller->isWin || (controller->WinPanel && controller->WinPanel->activeSelf())));
}

void PuzzleUndo::Undo() {
  if (!canUndo() || !replay) return;
  StorageLocal& store = *StorageLocal::Instance();
  if (store.getOffSound() == 0) engine().sound().play("click");
  const int moves = UndoHistory::movesAfterUndo(store.Moves(), store.isChalengerMode);
  // Taken before start(), whose board clearing calls Forget() and empties the history.
  std::vector<rules::Tap> taps = history_.takeBack();
  replay->start(std::move(taps), TapReplay::Pace::Quick);
  // Set after start() for the same reason: Forget() resets this flag.
  restoring_ = true;
  movesAfter_ = moves;
  ++version_;
}

void PuzzleUndo::Forget() {
  // Catches up with the tap count first, so that a tap on the old board is not recorded as one on
  // the new board.
  noteTaps();
  history_.clear();
  ++version_;
  ++loads_;
  changedAt_ = engine().time().physicsStepCount;
  restoring_ = false;
  if (replay) replay->stop();
}

}  // namespace board
