// A target cell: remembers whether a block stands exactly on it, from its trigger contacts, and
// asks the controller to check all targets when one arrives.
#pragma once

#include "engine/component.h"

class Target : public engine::Component {
public:
  // A continue reads the other object's tag and place, the target's place and its state, and
  // changes the state or checks the targets only when these say to: with the place or tag of
  // either moved, the draw counter moved; with the state changed, cover() told the engine. While
  // neither moved, a continue stores what is there already.
  Target() { staysRestBetweenChanges(); }
  // A block stands exactly on this cell.
  bool isfinish() const { return isfinish_; }

  void onStart() override;
  void onContactBegin(engine::GameObject& other) override;
  void onContactStay(engine::GameObject& other) override;
  void onContactEnd(engine::GameObject& other) override;

  // Squared distance under which a block counts as standing exactly on the target (1e-10 in
  // single precision).
  static constexpr float kExactSquared = 9.99999944e-11f;

private:
  void look(engine::GameObject& other);
  // Every change is told to the engine: the target's look rests between such changes.
  void cover(bool covered);
  bool isfinish_ = false;
};
