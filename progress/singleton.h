// The generic single-instance base of the game's long-lived components: the one component of
// class T is found among the live objects, or created on an object of its own that survives scene
// loads, on first use.
//
// Each T has its own class-wide state: the instance, a lock and the quitting flag, the instance
// and the flag kept per engine life. Destroying any object of class T sets the flag for good (the
// app is closing), and from then on Instance() returns nullptr. A T that overrides onDestroy must call Singleton<T>::onDestroy.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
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

  // Test-only: forgets every instance and quitting flag, as at program start.
  static void resetForTesting() {
    std::lock_guard lock(_lock);
    _lives.clear();
    ++_changes;
  }

  void onDestroy() override {
    std::lock_guard lock(_lock);
    Life& life = _lives[engine().serial()];
    life.applicationIsQuitting = true;
    life._instance = nullptr;
    ++_changes;
  }

protected:
  Singleton() = default;

private:
  // The class-wide state, kept per engine life: a program runs one engine (one life), while tools
  // may replay many levels, each on an engine of its own, some side by side on threads.
  struct Life {
    T* _instance = nullptr;
    bool applicationIsQuitting = false;
  };
  static inline std::map<std::uint64_t, Life> _lives;
  // Recursive, as the lock of the original platform: T's creation handler may itself ask for
  // Instance() without deadlocking.
  static inline std::recursive_mutex _lock;
  // Rises whenever an instance is forgotten or a quitting flag set: a thread's last answer stands
  // while it stays (an instance, once found, stays until then).
  static inline std::atomic<std::uint64_t> _changes{0};
  struct Kept {
    std::uint64_t engine = 0;  // the serial of the engine asked about
    T* instance = nullptr;     // nullptr: nothing kept
    std::uint64_t changes = 0;
  };
  static inline thread_local Kept _kept;
};

template <class T>
T* Singleton<T>::Instance() {
  static const std::string name = fullClassName<T>();
  engine::Engine* engine = engine::Engine::current();
  if (!engine) throw std::logic_error("Singleton " + name + ": no engine is running");
  // Asked many times a frame: the answer this thread had for the same engine, while nothing changed.
  const std::uint64_t changes = _changes.load(std::memory_order_acquire);
  if (_kept.instance && _kept.engine == engine->serial() && _kept.changes == changes) return _kept.instance;
  std::lock_guard lock(_lock);
  Life& life = _lives[engine->serial()];
  if (life.applicationIsQuitting) {
    engine::Log::warning("[Singleton] Instance '" + name +
                         "' already destroyed on application quit. Won't create again - returning null.");
    return nullptr;
  }
  if (!life._instance) {
    const auto found = engine->findObjectsOfType<T>();
    life._instance = found.empty() ? nullptr : found.front();
    if (found.size() > 1) {
      engine::Log::error(
          "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the "
          "scene might fix it.");
    } else if (!life._instance) {
      engine::GameObject& object = engine->createObject("");
      life._instance = &object.addComponent<T>();
      object.setName("(singleton) " + name);
      engine->keepAcrossSceneLoads(object);
      engine::Log::info("[Singleton] An instance of " + name + " is needed in the scene, so '" + object.name() +
                        "' was created to survive scene loads.");
    } else {
      engine::Log::info("[Singleton] Using instance already created: " + life._instance->gameObject().name());
    }
  }
  _kept = {engine->serial(), life._instance, changes};
  return life._instance;
}

}  // namespace Assets::Scripts::Singleton
