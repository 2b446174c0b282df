// Marks a display that belongs to challenge mode (the record, the budget, stars, gold): in relaxed
// mode, which keeps none of these, the object hides itself the first time it would be shown.
#pragma once

#include "engine/component.h"

namespace board {

class ChallengeOnly : public engine::Component {
public:
  void onStart() override;
};

}  // namespace board
