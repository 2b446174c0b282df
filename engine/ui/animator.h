// An animation controller driven by named trigger signals; the front end animates from its state.
//
// Model: a trigger stays set until resetTrigger clears it (nothing consumes it). The state is the
// name of the most recently set trigger that is still set, or `defaultState` when none is. So a
// pusher's arm holds "rotate" while it extends and stays out, "return" while it retracts, and the
// default state once both are reset. Setting a trigger that is already the state changes nothing
// (the state's clock keeps running); the front end draws the state's animation at stateTime().
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ui/drawn_field.h"

namespace engine {

class Animator : public Component {
public:
  DrawnField<std::string> defaultState{*this, "Idle"};  // the state while no trigger is set (a drawn field)
  float speed = 1.0f;                 // multiplies the state clock

  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool isSet(std::string_view name) const;
  // The set triggers, oldest first.
  const std::vector<std::string>& triggers() const { return triggers_; }

  const std::string& state() const { return triggers_.empty() ? defaultState.value() : triggers_.back(); }
  // Seconds of game time (scaled, so a pause freezes it) spent in the current state.
  float stateTime() const { return stateTime_; }

  void onFrame() override;

private:
  void stateMayHaveChanged(const std::string& before);

  std::vector<std::string> triggers_;
  float stateTime_ = 0.0f;
};

}  // namespace engine
