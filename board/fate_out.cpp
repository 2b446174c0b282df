// The transition overlay.
#include "board/fate_out.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui/image.h"

namespace board {

void FateOut::onFrame() {
  // Real time: the overlay also fades while a board change holds the time scale at 0.
  elapsed_ += engine().time().unscaledDeltaTime;
  const float alpha = std::max(0.0f, 1.0f - elapsed_ / duration);
  if (auto* image = gameObject().getComponent<engine::Image>()) image->color.a = alpha;
  if (alpha <= 0.0f) {
    elapsed_ = 0.0f;
    if (auto* image = gameObject().getComponent<engine::Image>()) image->color.a = 1.0f;
    gameObject().setActive(false);
  }
}

}  // namespace board
