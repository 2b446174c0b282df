// The puzzle scene's undo: notes every accepted tap since the board was loaded, and takes the
// last one back once the board is at rest, by loading the puzzle again and playing the taps
// before it quickly through the real scene. It also says when the board has settled after the
// last change, and counts changes (taps, undos, loads) so that a hint or a dead-end check can
// tell that the board it looked at is still the board in play.
#pragma once

#include <cstdint>

#include "board/undo_history.h"
#include "engine/component.h"

class GameController;
class TouchScreen;

namespace board {

class TapReplay;

class PuzzleUndo : public engine::Component {
public:
  GameController* controller = nullptr;  // set by the scene
  TouchScreen* touch = nullptr;
  TapReplay* replay = nullptr;

  void onFrame() override;

  // Takes back the last accepted tap: the board returns to exactly the position before it. Does
  // nothing unless canUndo(). In challenge mode the move count stays; in relaxed mode it goes back.
  void Undo();
  // Whether Undo() would act now: a tap to take back, the board settled, play not paused, no
  // replay running and no win panel up.
  bool canUndo();
  // The board is being cleared for a load: the history goes, and a replay that did not ask for
  // the load stops. Called by the controller's board clearing.
  void Forget();

  // The board is at rest and has been for a few physics steps (since the last tap and load too),
  // every accepted tap is noted, and no replay is running.
  bool settled();
  // Changes with every accepted tap, every undo and every load.
  std::uint64_t version();
  // Rises with every load (every Forget).
  std::uint64_t loads() const { return loads_; }
  const UndoHistory& history() const { return history_; }
  // An undo is bringing the board back (its replay runs, or its move count is not set yet).
  bool restoring() const { return restoring_; }

private:
  void noteTaps();
  UndoHistory history_;
  std::int64_t tapsSeen_ = 0;
  std::uint64_t version_ = 0;
  std::uint64_t loads_ = 0;
  std::int64_t changedAt_ = 0;  // physics step of the last tap noted or load
  bool restoring_ = false;  // an undo's replay runs; its end sets the move count
  int movesAfter_ = 0;
};

}  // namespace board
