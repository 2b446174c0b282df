// An image: a named picture tinted by a colour, optionally filled only in part (a filling star).
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Image : public Component {
public:
  // How the part given by the fill amount is shown.
  enum class FillMethod {
    Horizontal,  // from the left edge to the right
    Vertical,    // from the bottom edge up
    Radial,      // clockwise from the top, like a clock hand
  };

  std::string sprite;          // picture name; empty: a plain rectangle of `color`
  Color color = Color::white();  // multiplies the picture; alpha fades it
  bool enabled = true;         // a disabled image is not drawn (and takes no pointer hits)
  FillMethod fillMethod = FillMethod::Horizontal;

  // The shown part, 0 (nothing) to 1 (the whole picture); 1 at creation.
  float fillAmount() const { return fillAmount_; }
  // Clamps to 0..1 (NaN counts as 0). A value within 1e-5 of 0 or 1 is taken as exactly 0 or 1,
  // so that ten raises of 0.1f from 0 reach exactly 1 whatever the rounding on the way.
  void setFillAmount(float amount);

private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
