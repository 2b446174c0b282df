// An image's fill amount.
#include "engine/ui/image.h"

#include <cmath>

namespace engine {

void Image::setFillAmount(float amount) {
  constexpr float kSnap = 1e-5f;
  if (std::isnan(amount) || amount < kSnap) amount = 0.0f;
  else if (amount > 1.0f - kSnap) amount = 1.0f;
  // An unchanged amount returns before drawChanged(). The snap comes first, so 0.999999f on a full
  // image counts as unchanged.
  if (amount == fillAmount_) return;
  fillAmount_ = amount;
  drawChanged();
}

}  // namespace engine
