// An image: a named picture tinted by a colour, optionally filled only in part (a filling star).
// Its fields are drawn fields (drawn_field.h): assigned whole, read as their values.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/drawn_field.h"

namespace engine {

class Image : public Component {
public:
  // How the part given by the fill amount is shown.
  enum class FillMethod {
    Horizontal,  // from the left edge to the right
    Vertical,    // from the bottom edge up
    Radial,      // clockwise from the top, like a clock hand
  };

  DrawnField<std::string> sprite{*this, {}};      // picture name; empty: a plain rectangle of `color`
  DrawnColor color{*this, Color::white()};        // multiplies the picture; alpha fades it
  DrawnField<bool> enabled{*this, true};          // a disabled image is not drawn (nor hit)
  DrawnField<FillMethod> fillMethod{*this, FillMethod::Horizontal};

  // The shown part, 0 (nothing) to 1 (the whole picture); 1 at creation.
  float fillAmount() const { return fillAmount_; }
  // Clamps to 0..1 (NaN counts as 0). A value within 1e-5 of 0 or 1 is taken as exactly 0 or 1,
  // so that ten raises of 0.1f from 0 reach exactly 1 whatever the rounding on the way.
  void setFillAmount(float amount);

private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
