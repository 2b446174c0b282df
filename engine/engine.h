// The engine: owns the objects of the running scene, drives frames and physics steps, loads
// scenes, and holds the platform services (physics, resources, templates, input, sound).
//
// One frame (tick), in this fixed order:
//   1. clocks: frameCount + 1; deltaTime = min(frame time, maximumDeltaTime) x timeScale (with a
//      capture frame rate: the frame time is 1 / rate, not cut)
//   2. input: the input source is polled once; Input answers from that poll for the whole frame
//   3. onStart of components not started yet (objects shown, in creation order); every start
//      reads the engine's queue of objects with a component not started, never every object,
//      and only when an object was queued, shown or given a parent since the last one
//   4. the physics steps due: the accumulator gains deltaTime; while it holds a full fixed step:
//        a. onStart of components not started yet
//        b. onPhysicsStep of every component, objects in creation order, then the starts of
//           components that those handlers created
//        c. the world step: colliders take their objects' current transforms, Box2D steps; as at
//           every query, only the colliders marked since the last one are refitted (an assignment
//           to size or offset; a change of the transform, shown state, layer or parent of the
//           object or of a parent; a destruction)
//        d. contact deliveries: every begin, then every continue, then every end, each to the
//           components of both objects
//   5. the frame hooks (the front end's UI event dispatch: button clicks, drags)
//   6. onStart of components not started yet, then onFrame of every component
//   7. the routine phase: every routine whose wait has ended resumes, in the order started
//   8. deferred destructions (children first, onDestroy of each), then a scene load asked for
//      during the frame (everything not kept across scene loads is destroyed, the time scale goes
//      back to 1, a back-key press under way is forgotten, then the scene's set-up function runs)
//   9. the store: writes that an earlier commit could not make (another program's lock, a full
//      disk) are tried again, all together, at most every half second
// The draw counter (drawVersion) rises whenever something that the front end draws may have
// changed: an object made, destroyed, shown, hidden, moved, scaled, turned, reparented or
// retagged, a component added, the screen size set, and any assignment that changes a drawn
// field of a widget (engine/ui/drawn_field.h: texts, images, buttons' looks, boxes, sprites,
// lines, animator states, cameras). A front end that finds it unchanged since its last recorded
// frame need not record the frame again, unless what it draws depends on time by itself.
// Store writes: a changed value is committed before the write returns, except inside a StoreBatch
// (engine/store/key_value_store.h), whose writes are committed together, in one transaction, when
// the outermost batch ends; reads see every write at once either way.
// Tag and type queries read lists that the engine keeps as objects are made, tagged and freed
// and components added (a type's list from its first query on), in creation order.
// Handlers skip objects that are hidden or being destroyed, and the frame, physics-step and contact
// handlers skip a component once it has run one that its class does not override (component.h);
// the frame and physics-step walks read lists of the started components that may have the
// handler, kept in creation order of their objects, never every object; the frame walk passes over
// the components whose onFrame rests between changes while nothing they read has changed
// (component.h), and reaches each where its handler would have seen a change. A handler that
// throws is logged with the object's name, the handler and the message; the rest of that handler
// does not run.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/object_index.h"
#include "engine/time.h"

namespace engine {

class PhysicsWorld;
class Resources;
class Templates;
class Input;
class InputSource;
class SoundPlayer;
class KeyValueStore;

struct EngineSettings {
  float fixedDeltaTime = 0.02f;           // seconds per physics step
  float maximumDeltaTime = 1.0f / 3.0f;   // cap on the frame time fed to game time
  std::string assetRoot;                  // folder of the shipped resources ("" = current folder)
};

class Engine {
public:
  using SceneSetup = std::function<void(Engine&)>;
  using FrameHook = std::function<void()>;

  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that the calling thread runs (the last one constructed on it and not yet
  // destroyed); on a thread that runs none, the newest engine of the process; or nullptr.
  static Engine* current();
  // A number of this engine alone, rising with each engine the process makes: state kept per
  // engine life (the single instances) is keyed by it.
  std::uint64_t serial() const { return serial_; }

  // --- objects
  // Creates an empty root object (or a child of `parent`) at the origin.
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  // Marks the object and its descendants for destruction at the end of the frame. Queries and
  // handlers skip them from now on. Calling it twice is harmless.
  void destroy(GameObject& object);
  // Keeps the object's root (and all below it) alive across scene loads.
  void keepAcrossSceneLoads(GameObject& object);
  // Live objects (not being destroyed), in creation order; hidden ones included.
  std::vector<GameObject*> objects() const;
  // Live objects with this tag, in creation order (hidden ones excluded, as a game expects).
  std::vector<GameObject*> findObjectsWithTag(std::string_view tag) const;
  GameObject* findObjectWithTag(std::string_view tag) const;
  // The first live root-or-child object with this name, shown or not.
  GameObject* findObject(std::string_view name) const;
  // The first component of type T on a live, shown object, in creation order. Reads a list of
  // the components of type T that the engine keeps from the first such query on.
  template <class T>
  T* findObjectOfType() const {
    for (const ObjectIndex::Typed& t : typed<T>())
      if (!t.component->gameObject().isBeingDestroyed() && t.component->gameObject().activeInHierarchy())
        return static_cast<T*>(t.cast);
    return nullptr;
  }
  // Every component of type T on live objects (hidden ones only with includeHidden), objects in
  // creation order. Reads the same list.
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeHidden = false) const {
    std::vector<T*> out;
    for (const ObjectIndex::Typed& t : typed<T>()) {
      const GameObject& o = t.component->gameObject();
      if (!o.isBeingDestroyed() && (includeHidden || o.activeInHierarchy())) out.push_back(static_cast<T*>(t.cast));
    }
    return out;
  }

  // Whether `test` holds for one of the components of type T on live, shown objects, asked in
  // the order findObjectsOfType lists them and no further than the first that passes; makes no
  // list. `test` must not make objects or add components.
  template <class T, class Test>
  bool anyObjectOfType(Test test) const {
    for (const ObjectIndex::Typed& t : typed<T>()) {
      const GameObject& o = t.component->gameObject();
      if (!o.isBeingDestroyed() && o.activeInHierarchy() && test(*static_cast<const T*>(t.cast))) return true;
    }
    return false;
  }
  // The same for the live, shown objects with this tag, in the order of findObjectsWithTag.
  template <class Test>
  bool anyObjectWithTag(std::string_view tag, Test test) const {
    for (GameObject* o : index_.tagged(tag))
      if (!o->isBeingDestroyed() && o->activeInHierarchy() && test(*o)) return true;
    return false;
  }

  // --- scenes
  void registerScene(std::string name, SceneSetup setup);
  bool hasScene(std::string_view name) const;
  // Asks for a scene load at the end of the current frame (or of the next frame, outside a frame).
  // Throws for an unknown scene name.
  void loadScene(std::string_view name);
  // Loads a scene at once; not allowed while a frame runs.
  void loadSceneNow(std::string_view name);
  const std::string& activeScene() const { return activeScene_; }

  // --- the loop
  // Runs one frame of `frameSeconds` real time.
  void tick(float frameSeconds);
  // Runs `frames` frames of `frameSeconds` each.
  void run(int frames, float frameSeconds);
  // Tells every component that the application went to the background (true) or came back.
  void pauseApplication(bool paused);
  // Functions run at step 5 of every frame, in the order added (the front end's UI dispatch).
  void addFrameHook(FrameHook hook) { frameHooks_.push_back(std::move(hook)); }
  bool inFrame() const { return inFrame_; }
  // Asks the program to close after the current frame (the exit panel's yes); the program's loop
  // polls quitRequested().
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // --- clocks
  Time& time() { return time_; }
  const Time& time() const { return time_; }

  // --- services
  PhysicsWorld& physics() { return *physics_; }
  Resources& resources() { return *resources_; }
  Templates& templates() { return *templates_; }
  Input& input() { return *input_; }
  // Replaces the input source (a scripted one by default) and the sound player (recording by
  // default); the engine owns what it is given.
  void setInputSource(std::unique_ptr<InputSource> source);
  InputSource& inputSource() { return *inputSource_; }
  void setSoundPlayer(std::unique_ptr<SoundPlayer> player);
  SoundPlayer& sound() { return *sound_; }
  // The persistent key-value store: an in-memory one until the program sets the real one.
  KeyValueStore& store();
  void setStore(std::unique_ptr<KeyValueStore> store);
  // Size of the screen (the drawn canvas) in pixels, for the camera's conversions.
  void setScreenSize(float width, float height) {
    screenWidth_ = width, screenHeight_ = height;
    drawChanged();
  }
  float screenWidth() const { return screenWidth_; }
  float screenHeight() const { return screenHeight_; }

  // --- for the engine's own parts
  // Runs `f` as handler `handler` of `component` (or of the object, when component is nullptr):
  // an exception is logged with the object's name, the handler and the message, and swallowed.
  template <class F>
  void guard(const GameObject* object, const Component* component, std::string_view handler, F&& f) noexcept {
    try {
      f();
    } catch (const std::exception& e) {
      reportHandlerError(object, component, handler, e.what());
    } catch (...) {
      reportHandlerError(object, component, handler, "unknown exception");
    }
  }
  // guard() for a handler that may rest between changes (`rests`, component.h): one that threw may
  // have left its values half stored, so the resting handlers run again.
  template <class F>
  [[gnu::always_inline]] void guardResting(const GameObject* object, const Component* component,
                                           std::string_view handler, bool rests, F&& f) noexcept {
    if (!rests) {
      guard(object, component, handler, f);
      return;
    }
    bool ran = false;
    guard(object, component, handler, [&] {
      f();
      ran = true;
    });
    if (!ran) restingChanged();
  }
  enum class ContactPhase { Begin, Stay, End };
  // Delivers one contact phase to the components of `self` (skipped when hidden or destroyed).
  void deliverContact(ContactPhase phase, GameObject& self, GameObject& other);
  // Appends to `out` the components of `object` that may take a contact continue (those not known
  // to lack onContactStay), in their order on the object. The list holds, and only shrinks, while
  // componentsAdded() and handlersLacked() stand still.
  void stayTakers(const GameObject& object, std::vector<Component*>& out) const;
  // Delivers a continue to one component as deliverContact delivers it to each of its object's
  // components: not while the object is hidden or being destroyed, nor to a component not started
  // or known to lack onContactStay.
  void deliverStay(Component& component, GameObject& other) {
    GameObject& self = *component.object_;
    if (self.destroying_ || !component.started_ || !component.handles(Component::kContactStay) ||
        !self.activeInHierarchy())
      return;
    guardResting(&self, &component, "onContactStay", component.restsInStays_, [&] { component.onContactStay(other); });
  }
  // Whether continues to the component rest between changes (component.h).
  static bool staysRest(const Component& component) { return component.restsInStays_; }
  // Handlers that components were found to lack so far (component.h), anywhere.
  std::uint64_t handlersLacked() const { return handlersLacked_; }
  // Components added so far, anywhere.
  std::uint64_t componentsAdded() const { return componentsAdded_; }
  // Changes of an object's tag so far, anywhere: what was found by its tag stays so while this
  // and the physics world's edit count (which moves with every destruction) stand still.
  std::uint64_t tagChanges() const { return tagChanges_; }
  // The object's transform, parent, shown state or layer changed, or it is being destroyed: the
  // physics world refits the colliders on it and on its descendants at its next query or step.
  void objectChanged(GameObject& object);
  // The draw counter (see the top of this file) and its rise.
  std::uint64_t drawVersion() const { return drawVersion_; }
  void drawChanged() {
    ++drawVersion_;
    ++restingChanges_;
  }
  // Something that a frame handler resting between changes reads has changed (component.h): the
  // next frame walk, or the rest of the one under way, calls those handlers again.
  void restingChanged() { ++restingChanges_; }
  // The resting changes and draw changes so far: what a resting handler may read has stood still
  // while this stands still.
  std::uint64_t restingChanges() const { return restingChanges_; }
  void startRoutine(Component& owner, Routine routine);
  void stopRoutines(const Component& owner);

private:
  friend class GameObject;
  friend class Component;
  void lacksLearned(const Component&) { ++handlersLacked_; }
  struct RunningRoutine {
    Component* owner;
    Routine routine;
  };

  void componentAdded(Component& component);
  void tagChanged(GameObject& object, std::string_view before) {
    index_.tagChanged(object, before);
    ++tagChanges_;
    drawChanged();  // the main camera is found by its tag
  }
  template <class T>
  const std::vector<ObjectIndex::Typed>& typed() const {
    return index_.ofType(ObjectIndex::numberOf<T>(), [](Component& c) -> void* { return dynamic_cast<T*>(&c); },
                         objects_);
  }
  void startPending();
  // An object was shown or given another parent: a hidden object waiting for its start may be
  // shown now.
  void mayStart() { startsMayRun_ = true; }
  // Runs `handle` as handler `handler` of every started component of every shown, live object,
  // but those known to lack it (`which`: Component::kFrame or kPhysicsStep), and, in the frame
  // walk, those resting between changes while nothing they read has changed (component.h).
  template <class F>
  void forEachStarted(const char* handler, unsigned which, F handle);
  // The components that walk `which` visits, objects by creation and each object's components in
  // the order added: every started component not known to lack that handler (one found to lack
  // it leaves at the end of a walk).
  std::vector<Component*>& walkList(unsigned which) { return which == 1u ? frameWalk_ : stepWalk_; }
  // The order of the walk lists: objects by creation, then components by their place on the object.
  static bool inWalkOrder(const Component* a, const Component* b);
  // Puts a component that starts into both walk lists (after the walk, during one).
  void joinWalks(Component& component);
  void joinWalk(Component& component, unsigned which);
  void physicsStep();
  void runRoutines();
  void reapRoutines();
  void destroyPending();
  void destroyNow(GameObject& object);
  void applySceneLoad(const std::string& name);
  void reportHandlerError(const GameObject* object, const Component* component, std::string_view handler,
                          std::string_view message);

  std::uint64_t serial_;
  EngineSettings settings_;
  Time time_;
  double accumulator_ = 0.0;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  std::uint64_t drawVersion_ = 0;
  std::uint64_t componentsAdded_ = 0;
  std::uint64_t tagChanges_ = 0;
  std::uint64_t handlersLacked_ = 0;
  std::uint64_t nextObjectId_ = 1;
  std::vector<std::unique_ptr<GameObject>> objects_;
  mutable ObjectIndex index_;           // lists by tag and by type, built as they are asked for
  std::vector<GameObject*> startQueue_;  // objects with a component not started, by creation
  bool startsMayRun_ = false;            // something was queued or shown since the last start pass
  std::vector<Component*> frameWalk_;    // see walkList
  std::vector<Component*> frameAwake_;   // frameWalk_ without the components resting between changes
  std::uint64_t restingChanges_ = 0;     // restingChanged() and drawChanged() so far
  std::uint64_t frameWalkStamp_ = ~std::uint64_t{0};  // restingChanges() as the last frame walk began
  std::vector<Component*> stepWalk_;
  bool walking_ = false;                 // a walk runs: components that start wait in joinLater_
  std::vector<Component*> joinLater_;
  bool destructionPending_ = false;
  std::vector<RunningRoutine> routines_;
  std::map<std::string, SceneSetup, std::less<>> scenes_;
  std::string activeScene_;
  std::string pendingScene_;
  std::vector<FrameHook> frameHooks_;
  int constructing_ = 0;                   // > 0 while a template copy is built
  std::vector<Component*> createPending_;  // components whose onCreate waits for the copy
  float screenWidth_ = 1080.0f;
  float screenHeight_ = 1920.0f;

  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<Templates> templates_;
  std::unique_ptr<InputSource> inputSource_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<SoundPlayer> sound_;
  std::unique_ptr<KeyValueStore> store_;

  friend class Templates;
};

}  // namespace engine
