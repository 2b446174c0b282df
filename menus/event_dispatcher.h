// The game's publish-and-subscribe bus: a part of the game posts an event by its EventID and
// every callback registered for it runs at once, in the order registered, with the payload.
//
// The bus is a component on an object of its own ("Singleton - EventDispatcher"), created on
// first use and kept across scene loads; its table of listeners outlives scenes, so every listener
// must remove itself when its object goes away. Main thread only; the table is not locked.
#pragma once

#include <any>
#include <map>
#include <vector>

#include "engine/component.h"
#include "menus/event_callback.h"
#include "menus/event_id.h"

class EventDispatcher : public engine::Component {
public:
  // The registered dispatcher, created (on a new object) when there is none. Throws
  // std::logic_error when no engine runs.
  static EventDispatcher* Instance();
  // True when a dispatcher is registered.
  static bool HasInstance() { return s_instance != nullptr; }

  // Appends `callback` to the event's list (the same callback may be there more than once).
  // Neither EventID::None nor an empty callback is refused; an empty one adds nothing to call.
  void RegisterListener(EventID eventID, EventCallback callback);
  // Takes the last occurrence of `callback` out of the event's list; nothing when it is not there.
  // An entry left empty stays until the next post of its event.
  void RemoveListener(EventID eventID, const EventCallback& callback);
  // Calls the event's callbacks in order with `param` (the list as it was when the post began).
  // A callback that throws stops the post and the exception reaches the poster. An event whose
  // list became empty loses its entry here.
  virtual void PostEvent(EventID eventID, const std::any& param = {});
  // Forgets every event and callback.
  virtual void ClearAllListener();

  // The table, for inspection: event -> its callbacks.
  const std::map<EventID, std::vector<EventCallback>>& listeners() const { return _listeners; }

  // Creation step: a dispatcher made while another one is registered destroys its own object.
  void onCreate() override;
  void onDestroy() override;

private:
  static inline thread_local EventDispatcher* s_instance = nullptr;  // per thread, as the engine is
  std::map<EventID, std::vector<EventCallback>> _listeners;
};
