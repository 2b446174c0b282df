// A text label: the string the game writes, drawn by the front end inside the object's UiRect.
// Its fields are drawn fields (drawn_field.h): assigned whole, read as their values.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/alignment.h"
#include "engine/ui/drawn_field.h"

namespace engine {

class Text : public Component {
public:
  DrawnField<std::string> text{*this, {}};   // UTF-8; '\n' breaks lines
  DrawnColor color{*this, Color::black()};
  DrawnField<float> fontSize{*this, 40.0f};  // line height in canvas units
  DrawnField<Alignment> alignment{*this, Alignment::MiddleCenter};
  DrawnField<bool> bold{*this, false};
  DrawnField<bool> enabled{*this, true};     // a disabled label is not drawn
};

}  // namespace engine
