// The gold counter label: shows the amount that each Gold event carries (not the balance).
#pragma once

#include <any>

#include "engine/component.h"

namespace engine {
class Text;
}

class GoldUpdateText : public engine::Component {
public:
  // Takes the text label on its own object and registers onCallback for EventID::Gold.
  void onStart() override;
  // Removes onCallback for EventID::Gold.
  void onDestroy() override;
  // Shows `obj`, which must hold a std::int32_t, in decimal. Throws std::invalid_argument for no
  // payload or another type, std::logic_error when the object has no text label.
  void onCallback(const std::any& obj);

private:
  engine::Text* _text = nullptr;
};
