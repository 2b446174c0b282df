// The sound player.
#include "engine/sound.h"

#include <algorithm>

namespace engine {

int RecordingSoundPlayer::count(std::string_view effect) const {
  return static_cast<int>(std::count(played.begin(), played.end(), effect));
}

}  // namespace engine
