// The puzzle scene's hint.
#include "board/hint_control.h"

#include "board/game_controller.h"
#include "board/hint_request.h"
#include "board/puzzle_undo.h"
#include "board/scene_board.h"
#include "board/tap_marker.h"
#include "board/tap_replay.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/sound.h"
#include "progress/storage_local.h"

namespace board {

// Marks the next tap of a solution on the board. A click only records the wish; onFrame waits for
// a settled board, starts a HintRequest and looks in later frames whether it is ready. The undo
// version links these steps: an answer counts only if the version is still the one it was asked
// for, and a mark goes when the version changes. In challenge mode gold is taken only when a tap
// is found, so a dropped search costs nothing.
HintControl::HintControl() = default;
HintControl::~HintControl() = default;

bool HintControl::playAllowed() const {
  // Time stopped by an open panel, as for missing gold, blocks hints too.
  if (engine().time().timeScale != 1.0f || (replay && replay->busy())) return false;
  return !(controller && (controller->isWin || (controller->WinPanel && controller->WinPanel->activeSelf())));
}

void HintControl::HintClick() {
  StorageLocal& store = *StorageLocal::Instance();
  if (store.getOffSound() == 0) engine().sound().play("click");
  if (!playAllowed() || pending_ || !undo) return;
  if (markedFor_ && *markedFor_ == undo->version()) return;  // the hint is on the board already
  // The balance is checked before the search, as a skip checks it, and paid when the answer comes.
  if (store.isChalengerMode && store.GetGold() < kHintPrice) {
    if (controller && controller->NotEnoughpanel) {
      engine().time().timeScale = 0.0f;
      controller->NotEnoughpanel->setActive(true);
    }
    return;
  }
  pending_ = true;
}

void HintControl::onFrame() {
  if (!undo) return;
  const std::uint64_t version = undo->version();
  if (markedFor_ && *markedFor_ != version) {
    // The board changed under the mark; a replay now owns the marker.
    if (marker && !(replay && replay->busy())) marker->hide();
    markedFor_.reset();
  }
  if (request_ && request_->ready()) {
    // Taking the request out empties request_, so a later click can start another search.
    const std::unique_ptr<HintRequest> done = std::move(request_);
    if (askedFor_ == version && pending_) answer(*done);
    else pending_ = false;  // the board moved on before the answer came
  }
  if (pending_ && !request_ && playAllowed() && undo->settled()) {
    const std::optional<rules::Board> board = readBoard(engine());
    if (!board) {
      engine::Log::warning("hint: the board could not be read as cells");
      pending_ = false;
      return;
    }
    // Remembered so that an answer for an older board can be recognised.
    askedFor_ = version;
    request_ = std::make_unique<HintRequest>(*board);
  }
}

void HintControl::answer(const HintRequest& request) {
  pending_ = false;
  const std::optional<rules::Tap> tap = request.nextTap();
  if (!tap) {
    if (request.status() == rules::SolveStatus::LimitReached)
      engine::Log::info("hint: the board is too large to search for a hint");
    return;
  }
  StorageLocal& store = *StorageLocal::Instance();
  if (store.isChalengerMode) {
    // The balance may have changed during the search, so payment can still fail; then nothing is
    // marked.
    if (!store.subGold(kHintPrice)) {
      if (controller && controller->NotEnoughpanel) {
        engine().time().timeScale = 0.0f;
        controller->NotEnoughpanel->setActive(true);
      }
      return;
    }
    if (controller) controller->showGoldChange(kHintPrice, "-");
  }
  if (marker) marker->showAt(tap->cell);
  markedFor_ = undo->version();
}

}  // namespace board
