// The game's publish-and-subscribe bus.
#include "menus/event_dispatcher.h"

#include <algorithm>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/game_object.h"

EventDispatcher* EventDispatcher::Instance() {
  if (!s_instance) {
    engine::Engine* engine = engine::Engine::current();
    if (!engine) throw std::logic_error("EventDispatcher: no engine is running");
    engine::GameObject& object = engine->createObject("");
    s_instance = &object.addComponent<EventDispatcher>();  // its creation step runs at once
    object.setName("Singleton - EventDispatcher");
  }
  return s_instance;
}

void EventDispatcher::onCreate() {
  if (s_instance && s_instance != this)
    engine().destroy(gameObject());
  else
    s_instance = this;
  engine().keepAcrossSceneLoads(s_instance->gameObject());
}

void EventDispatcher::onDestroy() {
  // A dispatcher other than the registered one (a duplicate) clears itself and empties the
  // registration: the next Instance() then makes a fresh dispatcher. When the registered one goes,
  // the registration goes with it.
  if (s_instance != this) ClearAllListener();
  s_instance = nullptr;
}

void EventDispatcher::RegisterListener(EventID eventID, EventCallback callback) {
  std::vector<EventCallback>& list = _listeners[eventID];
  if (callback) list.push_back(std::move(callback));
}

void EventDispatcher::RemoveListener(EventID eventID, const EventCallback& callback) {
  const auto entry = _listeners.find(eventID);
  if (entry == _listeners.end()) return;
  std::vector<EventCallback>& list = entry->second;
  const auto last = std::find(list.rbegin(), list.rend(), callback);
  if (last != list.rend()) list.erase(std::next(last).base());
}

void EventDispatcher::PostEvent(EventID eventID, const std::any& param) {
  const auto entry = _listeners.find(eventID);
  if (entry == _listeners.end()) return;
  if (entry->second.empty()) {
    _listeners.erase(entry);
    return;
  }
  // A copy: callbacks may register or remove listeners while the post runs.
  const std::vector<EventCallback> callbacks = entry->second;
  for (const EventCallback& callback : callbacks) callback(param);
}

void EventDispatcher::ClearAllListener() { _listeners.clear(); }
