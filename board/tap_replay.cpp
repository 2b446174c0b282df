// Taps played through the real scene.
#include "board/tap_replay.h"

#include <algorithm>

#include "board/game_controller.h"
#include "board/load_text_file.h"
#include "board/scene_board.h"
#include "board/tap_marker.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "mechanics/touch_screen.h"

namespace board {

// Ends an earlier replay first, which gives back its time scale and the player's taps, then
// reloads the puzzle and resets the playing state. Taps are sent later, from onFrame().
void TapReplay::start(std::vector<rules::Tap> taps, Pace pace) {
  stop();
  if (marker) marker->hide();
  if (!controller || !controller->_LoadText) throw std::logic_error("the tap replay has no puzzle to load");
  if (controller->FateOut) controller->FateOut->setActive(true);
  controller->DeleteAllObject();
  controller->_LoadText->LoadMap();
  taps_ = std::move(taps);
  next_ = 0;
  pace_ = pace;
  // Set only after the board is cleared: the clearing reaches stop() through PuzzleUndo::Forget(),
  // and a replay already busy would end itself there.
  busy_ = true;
  restSince_ = -1;
  markedAt_ = -1.0;
  if (touch) touch->pointerTaps = false;
  if (pace_ == Pace::Quick) keepQuickTime();
}

void TapReplay::stop() {
  if (!busy_) return;
  busy_ = false;
  if (marker) marker->hide();
  if (touch) touch->pointerTaps = true;
  engine::Time& time = engine().time();
  // Normal speed returns only if the scale is still the one set here; a pause made meanwhile
  // stays.
  if (ownTimeScale_ != 0.0f && time.timeScale == ownTimeScale_) time.timeScale = 1.0f;
  ownTimeScale_ = 0.0f;
}

void TapReplay::onDestroy() { stop(); }

// Game time runs fast enough for a frame to cover kQuickSecondsPerFrame, whatever the frame rate;
// a panel that paused play (or set normal speed) keeps its time scale.
void TapReplay::keepQuickTime() {
  engine::Time& time = engine().time();
  if (time.timeScale != 1.0f && time.timeScale != ownTimeScale_) return;
  // The lower bound keeps a zero frame time from dividing by zero and limits the scale to 240. A
  // frame of 1/60 second gives a scale of 60.
  const float frame = std::clamp(time.unscaledDeltaTime, 1.0f / 240.0f, time.maximumDeltaTime);
  ownTimeScale_ = std::max(1.0f, kQuickSecondsPerFrame / frame);
  time.timeScale = ownTimeScale_;
}

void TapReplay::onFrame() {
  if (!busy_) return;
  engine::Engine& e = engine();
  if (pace_ == Pace::Quick) keepQuickTime();
  if (!boardAtRest(e)) {
    restSince_ = -1;
    return;
  }
  const std::int64_t step = e.time().physicsStepCount;
  // Rest first seen at step 200 lets the replay act from step 203; any motion before then starts
  // the wait again.
  if (restSince_ < 0) restSince_ = step;
  if (step < restSince_ + kSettleSteps) return;
  // Tested only after the board has settled, so the last tap's motion is finished before the
  // replay ends.
  if (next_ >= taps_.size()) {
    stop();
    return;
  }
  const rules::Cell cell = taps_[next_].cell;
  if (pace_ == Pace::Watchable) {
    // The first settled frame only marks the cell; later frames wait out the mark. It is measured
    // in game time, so it stands still during a pause.
    if (markedAt_ < 0.0) {
      if (marker) marker->showAt(cell);
      markedAt_ = e.time().time;
      return;
    }
    if (e.time().time - markedAt_ < static_cast<double>(kMarkSeconds)) return;
  }
  engine::GameObject* machine = nullptr;
  for (engine::GameObject* m : e.findObjectsWithTag("MACHINE"))
    if (cellOf(m->position()) == cell) machine = m;
  if (!machine || !touch) {
    engine::Log::warning("tap replay: no pusher on cell " + rules::tapText(taps_[next_]) + "; the replay ends");
    stop();
    return;
  }
  touch->TapMachine(*machine, pace_ == Pace::Watchable);
  if (marker) marker->hide();
  ++next_;
  // Forgets the old rest and mark, so the next tap waits for the motion of this one and gets its
  // own mark.
  restSince_ = -1;
  markedAt_ = -1.0;
}

}  // namespace board
