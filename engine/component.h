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
// A frame, physics-step or contact handler that a class does not override is called at most
// once: the base handler tells the engine that this component has none, and it is passed over
// from then on. (So an override must not call the base handler of Component itself.)
#pragma once

#include <cstddef>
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
  Engine& engine() const { return *engine_; }
  // True once onStart has run.
  bool started() const { return started_; }
  // The number of the component's class, dense from 0 and fixed for the life of the process
  // (ObjectIndex::classNumber): every component of one class answers a type test alike.
  std::size_t classNumber() const { return class_; }
  // Tells the engine that something this component draws changed (the draw counter, engine.h);
  // nothing while the component is on no object yet.
  void drawChanged() const;

  virtual void onCreate() {}
  virtual void onStart() {}
  virtual void onFrame() { lacks(kFrame); }
  virtual void onPhysicsStep() { lacks(kPhysicsStep); }
  virtual void onContactBegin(GameObject& /*other*/) { lacks(kContactBegin); }
  virtual void onContactStay(GameObject& /*other*/) { lacks(kContactStay); }
  virtual void onContactEnd(GameObject& /*other*/) { lacks(kContactEnd); }
  virtual void onDestroy() {}
  virtual void onApplicationPause(bool /*paused*/) {}

  // Starts a routine owned by this component: it runs at once up to its first wait, then in the
  // routine phase of later frames; it ends when it returns or when the component is destroyed.
  void startRoutine(Routine routine);
  // Ends every routine of this component.
  void stopAllRoutines();

  // The component's class name with its namespace ("board::GameController"), for logs.
  std::string typeName() const;

protected:
  // Declares, from the constructor, that onFrame stores only values already there while the
  // engine's draw counter and its count of resting changes (Engine::restingChanged) stand as they
  // stood when the frame walk that last called it began: the walk passes the component over then.
  // So every value the handler reads must move one of the two when it changes, and the handler
  // must read neither time nor input.
  void frameRestsBetweenChanges() { restsInFrames_ = true; }
  // The same for onContactStay: while the two stand as they stood when the physics step's
  // continues last began, each continue would store only what is there already, and none is
  // delivered to the component.
  void staysRestBetweenChanges() { restsInStays_ = true; }

private:
  friend class GameObject;
  friend class Engine;
  // The handlers that the engine has learned this component does without.
  enum Handler : unsigned { kFrame = 1, kPhysicsStep = 2, kContactBegin = 4, kContactStay = 8, kContactEnd = 16 };
  void lacks(Handler h);
  bool handles(Handler h) const { return (lacking_ & h) == 0; }

  friend class ObjectIndex;
  GameObject* object_ = nullptr;
  Engine* engine_ = nullptr;  // the object's engine
  std::size_t class_ = 0;  // the number of the component's class (ObjectIndex::classNumber)
  std::size_t slot_ = 0;   // the component's place among its object's components
  bool started_ = false;
  unsigned lacking_ = 0;
  unsigned walks_ = 0;  // Handler bits of the engine's walk lists holding the component
  bool restsInFrames_ = false;  // see frameRestsBetweenChanges
  bool restsInStays_ = false;   // see staysRestBetweenChanges
};

}  // namespace engine
