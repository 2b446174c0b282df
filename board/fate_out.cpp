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
  auto* image = gameObject().getComponent<engine::Image>();
  const auto fade = [image](float a) {
    if (!image) return;
    engine::Color c = image->color;
    c.a = a;
    image->color = c;
  };
  fade(alpha);
  if (alpha <= 0.0f) {
    elapsed_ = 0.0f;
    fade(1.0f);
    gameObject().setActive(false);
  }
}

}  // namespace board
