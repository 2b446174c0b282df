// The gold counter label.
#include "menus/gold_update_text.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/game_object.h"
#include "engine/ui/text.h"
#include "menus/event_dispatcher.h"

void GoldUpdateText::onStart() {
  _text = gameObject().getComponent<engine::Text>();
  EventDispatcher::Instance()->RegisterListener(EventID::Gold, EventCallback(*this, &GoldUpdateText::onCallback));
}

void GoldUpdateText::onDestroy() {
  // Without a dispatcher (it went first, as when the app closes) there is nothing to remove from,
  // and making a new one while objects are being torn down would only leave it behind.
  if (EventDispatcher::HasInstance())
    EventDispatcher::Instance()->RemoveListener(EventID::Gold, EventCallback(*this, &GoldUpdateText::onCallback));
}

void GoldUpdateText::onCallback(const std::any& obj) {
  const auto* amount = std::any_cast<std::int32_t>(&obj);
  if (!amount)
    throw std::invalid_argument("GoldUpdateText on '" + gameObject().name() + "': the Gold event carries " +
                                (obj.has_value() ? "a payload that is not a 32-bit integer" : "no payload"));
  if (!_text) throw std::logic_error("GoldUpdateText on '" + gameObject().name() + "' has no text label");
  _text->text = std::to_string(*amount);
}
