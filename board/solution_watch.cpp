// Watching the stored solution.
#include "board/solution_watch.h"

#include "board/game_controller.h"
#include "board/load_text_file.h"
#include "board/puzzle_undo.h"
#include "board/tap_replay.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/sound.h"
#include "mechanics/rules/level_text.h"
#include "progress/storage_local.h"

namespace board {

// Reads and parses the level file on each call. A file that cannot be read or parsed gives an
// empty list and a warning, so callers need only test for empty.
std::vector<rules::Tap> SolutionWatch::storedSolution() const {
  if (!controller || !controller->_LoadText) return {};
  const std::string& path = controller->_LoadText->filetext;
  try {
    return rules::parseTaps(rules::readLevel(engine().resources().loadText(path)).solutionText);
  } catch (const std::exception& e) {
    engine::Log::warning("solution: " + path + " holds no solution to play: " + e.what());
    return {};
  }
}

bool SolutionWatch::offered() const {
  if (!controller || !controller->_LoadText) return false;
  const LoadTextFile& loader = *controller->_LoadText;
  // The path comparison keeps an answer found for the previous puzzle from being used before
  // onFrame() has looked at the new one. The solved state is asked afresh, as it can change while
  // the puzzle is open.
  return offer_ && offeredFor_ == loader.filetext &&
         StorageLocal::Instance()->isSolvedInAnyMode(loader.FileName, loader.level);
}

void SolutionWatch::onFrame() {
  if (!controller || !controller->_LoadText) return;
  const std::string& path = controller->_LoadText->filetext;
  if (offeredFor_ != path) {
    // Read once per puzzle: whether its file holds a solution at all.
    offeredFor_ = path;
    offer_ = !path.empty() && !storedSolution().empty();
  }
  // The control is also hidden during an undo's replay, since both use the same kind of busy
  // replay.
  if (button) button->setActive(offered() && !(replay && replay->busy()));
}

void SolutionWatch::SolutionClick() {
  if (!replay || !undo || replay->busy() || engine().time().timeScale != 1.0f || !offered()) return;
  if (controller->isWin || (controller->WinPanel && controller->WinPanel->activeSelf())) return;
  std::vector<rules::Tap> taps = storedSolution();
  if (taps.empty()) return;
  if (StorageLocal::Instance()->getOffSound() == 0) engine().sound().play("click");
  replay->start(std::move(taps), TapReplay::Pace::Watchable);
  watching_ = true;
  // Read after start(), which clears the board and so raises the count. If it goes from 4 to 5, 5
  // is kept; keeping 4 would end the suppression at once.
  loadsAtWatch_ = undo->loads();
}

// Nothing resets watching_; the next load ends the suppression by changing the count.
bool SolutionWatch::suppressesWins() const { return watching_ && undo && undo->loads() == loadsAtWatch_; }

}  // namespace board
