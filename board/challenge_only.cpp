// A display of challenge mode only.
#include "board/challenge_only.h"

#include "engine/game_object.h"
#include "progress/storage_local.h"

namespace board {

void ChallengeOnly::onStart() {
  if (!StorageLocal::Instance()->isChalengerMode) gameObject().setActive(false);
}

}  // namespace board
