// An animation controller's triggers and state.
#include "engine/ui/animator.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

// Keeps the set triggers in a list whose last entry names the state, so setting a trigger moves it
// to the end and resetting removes it. Both compare the state before and after, and restart the
// clock only on a difference.
void Animator::setTrigger(std::string_view name) {
  // A copy, because state() may return a reference into the list that is about to change.
  const std::string before = state();
  const auto it = std::find(triggers_.begin(), triggers_.end(), name);
  if (it != triggers_.end()) {
    if (it + 1 == triggers_.end()) return;  // already the state
    triggers_.erase(it);
  }
  triggers_.emplace_back(name);
  stateMayHaveChanged(before);
}

void Animator::resetTrigger(std::string_view name) {
  const auto it = std::find(triggers_.begin(), triggers_.end(), name);
  if (it == triggers_.end()) return;
  const std::string before = state();
  triggers_.erase(it);
  stateMayHaveChanged(before);
}

bool Animator::isSet(std::string_view name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::stateMayHaveChanged(const std::string& before) {
  if (state() == before) return;
  stateTime_ = 0.0f;
  drawChanged();
}

void Animator::onFrame() { stateTime_ += engine().time().deltaTime * speed; }

}  // namespace engine
