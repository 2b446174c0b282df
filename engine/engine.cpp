// The engine: objects, the frame loop, physics steps, routines and scene loads.
#include "engine/engine.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics/physics_world.h"
#include "engine/resources.h"
#include "engine/sound.h"
#include "engine/store/memory_key_value_store.h"
#include "engine/templates.h"

namespace engine {
namespace {

// The engine of a thread that runs one (tools replay levels on several threads, an engine each),
// else the newest engine of the process (a program's one engine, seen from its worker threads).
thread_local Engine* threadEngine = nullptr;
std::atomic<Engine*> processEngine{nullptr};
std::atomic<std::uint64_t> engineSerials{0};

}  // namespace

Engine::Engine(EngineSettings settings)
    : serial_(++engineSerials),
      settings_(std::move(settings)),
      resources_(std::make_unique<Resources>(settings_.assetRoot)),
      templates_(std::make_unique<Templates>(*this)),
      inputSource_(std::make_unique<ScriptedInput>()),
      input_(std::make_unique<Input>()),
      sound_(std::make_unique<RecordingSoundPlayer>()),
      store_(std::make_unique<MemoryKeyValueStore>()) {
  time_.fixedDeltaTime = settings_.fixedDeltaTime;
  time_.maximumDeltaTime = settings_.maximumDeltaTime;
  threadEngine = this;
  processEngine.store(this);
  physics_ = std::make_unique<PhysicsWorld>(*this);
}

Engine::~Engine() {
  // Everything goes, survivors included, with its destruction handlers.
  for (auto& o : objects_)
    if (!o->parent_) destroy(*o);
  destroyPending();
  routines_.clear();
  objects_.clear();
  physics_.reset();
  if (threadEngine == this) threadEngine = nullptr;
  Engine* self = this;
  processEngine.compare_exchange_strong(self, nullptr);
}

Engine* Engine::current() { return threadEngine ? threadEngine : processEngine.load(); }

KeyValueStore& Engine::store() { return *store_; }

void Engine::setStore(std::unique_ptr<KeyValueStore> store) {
  store_ = store ? std::move(store) : std::make_unique<MemoryKeyValueStore>();
}

void Engine::setInputSource(std::unique_ptr<InputSource> source) { inputSource_ = std::move(source); }

void Engine::setSoundPlayer(std::unique_ptr<SoundPlayer> player) { sound_ = std::move(player); }

// ---------------------------------------------------------------- objects

GameObject& Engine::createObject(std::string name, GameObject* parent) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, nextObjectId_++, std::move(name))));
  GameObject& o = *objects_.back();
  index_.objectMade(o);
  drawChanged();
  if (parent) o.setParent(parent, false);
  return o;
}

void Engine::componentAdded(Component& component) {
  ++componentsAdded_;
  index_.componentAdded(component);
  drawChanged();
  GameObject& o = component.gameObject();
  startsMayRun_ = true;
  if (!o.startQueued_) {
    o.startQueued_ = true;
    // Mostly a new object, whose place is the end.
    const auto at = startQueue_.empty() || startQueue_.back()->id_ < o.id_
                        ? startQueue_.end()
                        : std::upper_bound(startQueue_.begin(), startQueue_.end(), &o,
                                           [](const GameObject* a, const GameObject* b) { return a->id_ < b->id_; });
    startQueue_.insert(at, &o);
  }
  if (constructing_ > 0) {
    createPending_.push_back(&component);
    return;
  }
  guard(&component.gameObject(), &component, "onCreate", [&component] { component.onCreate(); });
}

void Engine::destroy(GameObject& object) {
  if (object.destroying_) return;
  object.destroying_ = true;
  destructionPending_ = true;
  for (GameObject* child : object.children_) destroy(*child);
  objectChanged(object);
}

void Engine::objectChanged(GameObject& object) {
  drawChanged();
  if (physics_) physics_->objectChanged(object);
}

void Engine::keepAcrossSceneLoads(GameObject& object) {
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  root->survivesSceneLoad_ = true;
}

std::vector<GameObject*> Engine::objects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (const auto& o : objects_)
    if (!o->destroying_) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Engine::findObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (GameObject* o : index_.tagged(tag))
    if (!o->destroying_ && o->activeInHierarchy()) out.push_back(o);
  return out;
}

GameObject* Engine::findObjectWithTag(std::string_view tag) const {
  for (GameObject* o : index_.tagged(tag))
    if (!o->destroying_ && o->activeInHierarchy()) return o;
  return nullptr;
}

GameObject* Engine::findObject(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->destroying_ && o->name_ == name) return o.get();
  return nullptr;
}

// ---------------------------------------------------------------- scenes

void Engine::registerScene(std::string name, SceneSetup setup) { scenes_[std::move(name)] = std::move(setup); }

bool Engine::hasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

void Engine::loadScene(std::string_view name) {
  if (!hasScene(name)) throw std::invalid_argument("no scene named '" + std::string(name) + "'");
  pendingScene_ = std::string(name);
}

void Engine::loadSceneNow(std::string_view name) {
  if (inFrame_) throw std::logic_error("loadSceneNow during a frame; use loadScene");
  if (!hasScene(name)) throw std::invalid_argument("no scene named '" + std::string(name) + "'");
  applySceneLoad(std::string(name));
}

void Engine::applySceneLoad(const std::string& name) {
  for (auto& o : objects_)
    if (!o->parent_ && !o->survivesSceneLoad_) destroy(*o);
  destroyPending();
  activeScene_ = name;
  // A scene starts unpaused and with no back-key press of its own; pauses are the scene's own.
  time_.timeScale = 1.0f;
  input_->sceneLoaded();
  const auto it = scenes_.find(name);
  guard(nullptr, nullptr, "scene set-up '" + name + "'", [&] { it->second(*this); });
}

// ---------------------------------------------------------------- the loop

void Engine::tick(float frameSeconds) {
  if (inFrame_) throw std::logic_error("Engine::tick called from inside a frame");
  inFrame_ = true;
  frameSeconds = std::max(frameSeconds, 0.0f);
  const bool captured = time_.captureFramerate > 0;
  if (captured) frameSeconds = 1.0f / static_cast<float>(time_.captureFramerate);

  // 1. clocks
  ++time_.frameCount;
  time_.unscaledDeltaTime = frameSeconds;
  time_.deltaTime = (captured ? frameSeconds : std::min(frameSeconds, time_.maximumDeltaTime)) * time_.timeScale;
  time_.time += static_cast<double>(time_.deltaTime);
  time_.realtime += static_cast<double>(frameSeconds);

  // 2. input
  input_->beginFrame(inputSource_->poll());

  // 3. starts
  startPending();

  // 4. physics steps
  accumulator_ += static_cast<double>(time_.deltaTime);
  const double step = static_cast<double>(time_.fixedDeltaTime);
  // A tiny tolerance keeps 0.1 s worth of 0.02 s steps at five steps despite rounding.
  while (step > 0.0 && accumulator_ + 1e-9 >= step) {
    accumulator_ -= step;
    physicsStep();
  }
  if (accumulator_ < 0.0) accumulator_ = 0.0;

  // 5. frame hooks (UI dispatch)
  for (auto& hook : frameHooks_) guard(nullptr, nullptr, "frame hook", hook);

  // 6. per-frame handlers
  startPending();
  forEachStarted("onFrame", Component::kFrame, [](Component& c) { c.onFrame(); });

  // 7. routines
  runRoutines();

  // 8. destructions and scene loads
  destroyPending();
  if (!pendingScene_.empty()) {
    const std::string name = std::exchange(pendingScene_, {});
    applySceneLoad(name);
  }

  // 9. kept store writes
  store_->retryPending();
  inFrame_ = false;
}

void Engine::run(int frames, float frameSeconds) {
  for (int i = 0; i < frames; ++i) tick(frameSeconds);
}

bool Engine::inWalkOrder(const Component* a, const Component* b) {
  return a->object_->id_ != b->object_->id_ ? a->object_->id_ < b->object_->id_ : a->slot_ < b->slot_;
}

template <class F>
void Engine::forEachStarted(const char* handler, unsigned which, F handle) {
  // Components that start during the walk wait for the next walk; those of hidden or doomed
  // objects are skipped. The list holds only started components that may have the handler, so
  // the walk looks at nothing else; whether an object is shown is asked only for one of them,
  // and again for each, as a handler may hide or doom its object (or another).
  std::vector<Component*>& list = walkList(which);
  const Component::Handler bit = static_cast<Component::Handler>(which);
  walking_ = true;
  bool leaving = false;
  // Inlined in each loop below: a call per component would cost the walk more than it saves.
  const auto visit = [&](Component* c) __attribute__((always_inline)) {
    GameObject* o = c->object_;
    if (!c->handles(bit)) {
      c->walks_ &= ~which;
      leaving = true;
      return;
    }
    if (o->destroying_ || !o->activeInHierarchy()) return;
    guardResting(o, c, handler, c->restsInFrames_, [c, &handle] { handle(*c); });
  };
  // The resting frame handlers are passed over only while nothing they read has changed since the
  // last frame walk began: each would store the values already there. What a handler of this
  // walk changes reaches those after it in this walk, as the rest of the walk then visits all.
  const std::uint64_t stamp = restingChanges();
  const bool atRest = which == Component::kFrame && stamp == frameWalkStamp_;
  if (which == Component::kFrame) frameWalkStamp_ = stamp;
  if (!atRest) {
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) visit(list[i]);
  } else {
    // No list changes during a walk: a component that starts joins after it.
    Component* const* awake = frameAwake_.data();
    const std::size_t count = frameAwake_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Component* c = awake[i];
      visit(c);
      if (restingChanges() == stamp) continue;
      for (auto it = std::upper_bound(list.begin(), list.end(), c, inWalkOrder); it != list.end(); ++it) visit(*it);
      break;
    }
  }
  walking_ = false;
  if (leaving) {
    const auto left = [which](const Component* c) { return (c->walks_ & which) == 0; };
    std::erase_if(list, left);
    if (which == Component::kFrame) std::erase_if(frameAwake_, left);
  }
  for (Component* c : std::exchange(joinLater_, {})) joinWalks(*c);
}

void Engine::joinWalks(Component& component) {
  if (walking_) {
    joinLater_.push_back(&component);
    return;
  }
  joinWalk(component, Component::kFrame);
  joinWalk(component, Component::kPhysicsStep);
}

void Engine::joinWalk(Component& component, unsigned which) {
  if (component.walks_ & which) return;
  component.walks_ |= which;
  const auto join = [&component](std::vector<Component*>& list) {
    // Mostly a new component, whose place is the end.
    const auto at = list.empty() || inWalkOrder(list.back(), &component)
                        ? list.end()
                        : std::upper_bound(list.begin(), list.end(), &component, inWalkOrder);
    list.insert(at, &component);
  };
  join(walkList(which));
  if (which != Component::kFrame) return;
  // A resting handler runs at least once, in the next frame walk.
  if (component.restsInFrames_)
    restingChanged();
  else
    join(frameAwake_);
}

void Engine::startPending() {
  // Only the queued objects are looked at, in creation order; an object made or given a
  // component by an onStart starts in the same pass when it comes later in that order. A hidden
  // object stays queued until it is shown.
  // Nothing was queued, shown or moved under another parent since the last pass: every queued
  // object is still hidden, and the pass would start nothing.
  if (!startsMayRun_) return;
  startsMayRun_ = false;
  const auto after = [this](std::uint64_t id) {
    return std::upper_bound(startQueue_.begin(), startQueue_.end(), id,
                            [](std::uint64_t i, const GameObject* o) { return i < o->id_; });
  };
  for (auto it = startQueue_.begin(); it != startQueue_.end();) {
    GameObject* o = *it;
    if (o->destroying_ || !o->activeInHierarchy()) {
      ++it;
      continue;
    }
    for (std::size_t k = 0; k < o->components_.size(); ++k) {
      Component* c = o->components_[k].get();
      if (c->started_) continue;
      c->started_ = true;
      joinWalks(*c);
      guard(o, c, "onStart", [c] { c->onStart(); });
      if (o->destroying_ || !o->activeInHierarchy()) break;
    }
    const std::uint64_t id = o->id_;
    const bool done = std::all_of(o->components_.begin(), o->components_.end(), [](const auto& c) { return c->started_; });
    // The handlers may have queued objects anywhere: find this one again.
    it = after(id);
    if (done) {
      o->startQueued_ = false;
      it = startQueue_.erase(it - 1);
    }
  }
}

void Engine::physicsStep() {
  time_.inPhysicsStep = true;
  ++time_.physicsStepCount;
  startPending();
  forEachStarted("onPhysicsStep", Component::kPhysicsStep, [](Component& c) { c.onPhysicsStep(); });
  // Objects made by the step handlers start before their first contacts are delivered.
  startPending();
  physics_->step(time_.fixedDeltaTime);
  time_.inPhysicsStep = false;
}

void Engine::deliverContact(ContactPhase phase, GameObject& self, GameObject& other) {
  static constexpr const char* names[] = {"onContactBegin", "onContactStay", "onContactEnd"};
  static constexpr Component::Handler bits[] = {Component::kContactBegin, Component::kContactStay,
                                                 Component::kContactEnd};
  const char* handler = names[static_cast<int>(phase)];
  const Component::Handler which = bits[static_cast<int>(phase)];
  // Only a handler can hide or doom the object: look again after each one that ran. Whether the
  // object is shown is asked only when one of its components has the handler.
  if (self.destroying_) return;
  bool shown = false;
  for (std::size_t k = 0; k < self.components_.size(); ++k) {
    Component* c = self.components_[k].get();
    if (!c->started_ || !c->handles(which)) continue;
    if (!shown && !self.activeInHierarchy()) return;
    shown = true;
    guard(&self, c, handler, [&] {
      switch (phase) {
        case ContactPhase::Begin: c->onContactBegin(other); break;
        case ContactPhase::Stay: c->onContactStay(other); break;
        case ContactPhase::End: c->onContactEnd(other); break;
      }
    });
    if (self.destroying_ || !self.activeInHierarchy()) return;
  }
}

void Engine::stayTakers(const GameObject& object, std::vector<Component*>& out) const {
  for (const auto& c : object.components_)
    if (c->handles(Component::kContactStay)) out.push_back(c.get());
}

void Engine::pauseApplication(bool paused) {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (o->destroying_) continue;
    for (std::size_t k = 0; k < o->components_.size(); ++k) {
      Component* c = o->components_[k].get();
      guard(o, c, "onApplicationPause", [c, paused] { c->onApplicationPause(paused); });
    }
  }
}

// ---------------------------------------------------------------- routines

void Engine::startRoutine(Component& owner, Routine routine) {
  if (!routine.valid()) return;
  // Run at once up to the first wait, before it joins the list: the routine may start others.
  guard(&owner.gameObject(), &owner, "routine", [&routine] { routine.resume(); });
  if (!routine.done()) routines_.push_back({&owner, std::move(routine)});
}

void Engine::stopRoutines(const Component& owner) {
  // Only marked here: the routine may be the one running now. Marked routines are reaped after
  // the routine phase and after destructions.
  for (auto& r : routines_)
    if (r.owner == &owner) r.owner = nullptr;
}

void Engine::reapRoutines() {
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const RunningRoutine& r) { return !r.owner || r.routine.done(); }),
                  routines_.end());
}

void Engine::runRoutines() {
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* owner = routines_[i].owner;
    if (!owner) continue;
    GameObject& o = owner->gameObject();
    if (o.destroying_ || !o.activeInHierarchy()) continue;
    if (!routines_[i].routine.due(time_.time, time_.realtime, time_.frameCount)) continue;
    // Resuming may start routines (the vector grows); index again afterwards.
    Routine* r = &routines_[i].routine;
    Routine moved = std::move(*r);
    guard(&o, owner, "routine", [&moved] { moved.resume(); });
    routines_[i].routine = std::move(moved);
  }
  reapRoutines();
}

// ---------------------------------------------------------------- destruction

void Engine::destroyPending() {
  while (destructionPending_) {
    destructionPending_ = false;
    // Destruction handlers run children first; a handler may destroy more (handled by the loop).
    std::vector<GameObject*> doomed;
    for (auto& o : objects_)
      if (o->destroying_) doomed.push_back(o.get());
    std::reverse(doomed.begin(), doomed.end());
    for (GameObject* o : doomed) destroyNow(*o);
    index_.dropDoomed();
    std::erase_if(startQueue_, [](const GameObject* o) { return o->destroying_; });
    const auto onDoomed = [](const Component* c) { return c->object_->destroying_; };
    std::erase_if(frameWalk_, onDoomed);
    std::erase_if(frameAwake_, onDoomed);
    std::erase_if(stepWalk_, onDoomed);
    std::erase_if(joinLater_, onDoomed);
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<GameObject>& o) { return o->destroying_; }),
                   objects_.end());
  }
  reapRoutines();
}

void Engine::destroyNow(GameObject& object) {
  for (auto& c : object.components_) {
    Component* comp = c.get();
    guard(&object, comp, "onDestroy", [comp] { comp->onDestroy(); });
    stopRoutines(*comp);
  }
  if (object.parent_ && !object.parent_->destroying_) {
    auto& siblings = object.parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
  }
}

// ---------------------------------------------------------------- errors

void Engine::reportHandlerError(const GameObject* object, const Component* component, std::string_view handler,
                                std::string_view message) {
  std::string line = "exception in ";
  line += handler;
  if (object) line += " of '" + object->name() + "'";
  if (component) line += " (" + component->typeName() + ")";
  line += ": ";
  line += message;
  Log::error(line);
}

}  // namespace engine
