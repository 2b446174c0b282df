// A target cell: remembers whether a block stands exactly on it, from its trigger contacts, and
// asks the controller to check all targets when one arrives.
#pragma once

#include "engine/component.h"

class Target : public engine::Component {
public:
  bool isfinish = false;  // a block stands exactly on this cell

  void onStart() override;
  void onContactBegin(engine::GameObject& other) override;
  void onContactStay(engine::GameObject& other) override;
  void onContactEnd(engine::GameObject& other) override;

  // Squared distance under which a block counts as standing exactly on the target (1e-10 in
  // single precision).
  static constexpr float kExactSquared = 9.99999944e-11f;

private:
  void look(engine::GameObject& other);
};
