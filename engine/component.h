// The base of every behaviour: a component lives on one object and receives the engine's handlers.
//
// Lifecycle contract (the whole frame order is documented in engine.h):
//   onCreate            once, when the component is added (for a template copy: after the whole copy
//                       is built, in the order its components were added)
//   onStart             once, before the component's first frame or physics-step handler, in the
//                       first frame in which its object is shown
//   onPhysicsStep       every fixed physics step, before the world step
//   onContactBegin/Stay/End   trigger contacts of a collider on this object, after the world step
//   onFrame             every frame
//   onDestroy           once, when the object is destroyed at the end of a frame (or with the engine)
//   onApplicationPause  when the application goes to the background (true) and returns (false)
// Hidden objects (and the children of hidden objects) get no start, frame, physics-step or contact
// handlers and their routines wait. A handler that throws is logged; the loop goes on.
#pragma once

#include <string>

#include "engine/routine.h"

namespace engine {

class Engine;
class GameObject;

class Component {
public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *object_; }
  Engine& engine() const;
  // True once onStart has run.
  bool started() const { return started_; }

  virtual void onCreate() {}
  virtual void onStart() {}
  virtual void onFrame() {}
  virtual void onPhysicsStep() {}
  virtual void onContactBegin(GameObject& /*other*/) {}
  virtual void onContactStay(GameObject& /*other*/) {}
  virtual void onContactEnd(GameObject& /*other*/) {}
  virtual void onDestroy() {}
  virtual void onApplicationPause(bool /*paused*/) {}

  // Starts a routine owned by this component: it runs at once up to its first wait, then in the
  // routine phase of later frames; it ends when it returns or when the component is destroyed.
  void startRoutine(Routine routine);
  // Ends every routine of this component.
  void stopAllRoutines();

  // The component's class name with its namespace ("board::GameController"), for logs.
  std::string typeName() const;

private:
  friend class GameObject;
  friend class Engine;
  GameObject* object_ = nullptr;
  bool started_ = false;
};

}  // namespace engine
