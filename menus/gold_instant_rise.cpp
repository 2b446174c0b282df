// The gold change panel's animation.
#include "menus/gold_instant_rise.h"

#include "engine/engine.h"
#include "menus/gold_instant_anim.h"

void GoldInstantRise::onStart() { home_ = gameObject().localPosition(); }

void GoldInstantRise::onFrame() {
  const engine::Time& time = engine().time();
  // Hidden objects get no frames: a frame after a gap is the first of a new showing.
  if (time.frameCount != lastFrame_ + 1) elapsed_ = 0.0f;
  lastFrame_ = time.frameCount;
  elapsed_ += time.unscaledDeltaTime;
  const float k = elapsed_ < duration ? elapsed_ / duration : 1.0f;
  gameObject().setLocalPosition({home_.x, home_.y + rise * k, home_.z});
  if (elapsed_ >= duration) {
    gameObject().setLocalPosition(home_);
    if (auto* hider = gameObject().getComponent<GoldInstantAnim>()) hider->DisableThisPanel();
  }
}
