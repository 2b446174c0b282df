// A text label: the string the game writes, drawn by the front end inside the object's UiRect.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/alignment.h"

namespace engine {

class Text : public Component {
public:
  std::string text;                          // UTF-8; '\n' breaks lines
  Color color = Color::black();
  float fontSize = 40.0f;                    // line height in canvas units
  Alignment alignment = Alignment::MiddleCenter;
  bool bold = false;
  bool enabled = true;                       // a disabled label is not drawn
};

}  // namespace engine
