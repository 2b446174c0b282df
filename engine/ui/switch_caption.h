// A caption that says whether a switch is on: the text on the same object reads `prefix` + "On"
// while the watched image shows a picture whose name ends in "_on", else `prefix` + "Off", so that
// a setting's state is told in words as well as by the face's colour.
#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

class SwitchCaption : public Component {
public:
  const Image* face = nullptr;  // the switch's image, whose picture the game sets on and off
  std::string prefix;           // before "On" / "Off" ("Sound: ")

  void onFrame() override {
    auto* text = gameObject().getComponent<Text>();
    if (!text || !face) return;
    const std::string_view name = face->sprite.value();
    const bool on = name.size() >= 3 && name.substr(name.size() - 3) == "_on";
    text->text = prefix + (on ? "On" : "Off");
  }
};

}  // namespace engine
