// The generic single-instance base of the game's long-lived components: the one component of
// class T is found among the live objects, or created on an object of its own that survives scene
// loads, on first use.
//
// Each T has its own class-wide state: the instance, a lock and the quitting flag. Destroying any
// object of class T sets the flag for good (the app is closing), and from then on Instance()
// returns nullptr. A T that overrides onDestroy must call Singleton<T>::onDestroy.
#pragma once

#include <mutex>
#include <string>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "progress/class_name.h"

namespace Assets::Scripts::Singleton {

template <class T>
class Singleton : public engine::Component {
public:
  // The one live T, found or created; nullptr (after a warning) once an object of T was destroyed.
  // Throws std::logic_error when no engine runs.
  static T* Instance();

  // Test-only: forgets the instance and clears the quitting flag, as at program start. Every test
  // ends its engine, which destroys the T and so sets the flag; fixtures call this between tests.
  static void resetForTesting() {
    std::lock_guard lock(_lock);
    _instance = nullptr;
    applicationIsQuitting = false;
  }

  void onDestroy() override { applicationIsQuitting = true; }

protected:
  Singleton() = default;

private:
  static inline T* _instance = nullptr;
  // Recursive, as the lock of the original platform: T's creation handler may itself ask for
  // Instance() without deadlocking.
  static inline std::recursive_mutex _lock;
  static inline bool applicationIsQuitting = false;
};

template <class T>
T* Singleton<T>::Instance() {
  static const std::string name = fullClassName<T>();
  if (applicationIsQuitting) {
    engine::Log::warning("[Singleton] Instance '" + name +
                         "' already destroyed on application quit. Won't create again - returning null.");
    return nullptr;
  }
  std::lock_guard lock(_lock);
  if (!_instance) {
    engine::Engine* engine = engine::Engine::current();
    if (!engine) throw std::logic_error("Singleton " + name + ": no engine is running");
    const auto found = engine->findObjectsOfType<T>();
    _instance = found.empty() ? nullptr : found.front();
    if (found.size() > 1) {
      engine::Log::error(
          "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the "
          "scene might fix it.");
    } else if (!_instance) {
      engine::GameObject& object = engine->createObject("");
      _instance = &object.addComponent<T>();
      object.setName("(singleton) " + name);
      engine->keepAcrossSceneLoads(object);
      engine::Log::info("[Singleton] An instance of " + name + " is needed in the scene, so '" + object.name() +
                        "' was created to survive scene loads.");
    } else {
      engine::Log::info("[Singleton] Using instance already created: " + _instance->gameObject().name());
    }
  }
  return _instance;
}

}  // namespace Assets::Scripts::Singleton
