// A small fixture for the physics tests: boxes on a real engine, a journal of contact deliveries
// and per-step hooks.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace physics_test {

using engine::Engine;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Writes every contact delivery to a shared journal as "<step> <self><phase><other>", the phase
// being '+' begin, '=' continue, '-' end; "x<step>" marks a delivery outside a physics step.
class ContactJournal : public engine::Component {
public:
  explicit ContactJournal(std::vector<std::string>& lines) : lines_(lines) {}
  std::function<void(GameObject& other)> onBegin;

  void onContactBegin(GameObject& other) override {
    note('+', other);
    if (onBegin) onBegin(other);
  }
  void onContactStay(GameObject& other) override { note('=', other); }
  void onContactEnd(GameObject& other) override { note('-', other); }

private:
  void note(char phase, const GameObject& other) {
    const auto& t = engine().time();
    lines_.push_back((t.inPhysicsStep ? "" : "x") + std::to_string(t.physicsStepCount) + " " +
                     gameObject().name() + phase + other.name());
  }
  std::vector<std::string>& lines_;
};

// Runs a function in every physics step, before the world step, with the step's number.
class StepHook : public engine::Component {
public:
  explicit StepHook(std::function<void(std::int64_t)> f) : f_(std::move(f)) {}
  void onPhysicsStep() override { f_(engine().time().physicsStepCount); }

private:
  std::function<void(std::int64_t)> f_;
};

// Runs a function in every frame, after the physics steps.
class FrameHook : public engine::Component {
public:
  explicit FrameHook(std::function<void()> f) : f_(std::move(f)) {}
  void onFrame() override { f_(); }

private:
  std::function<void()> f_;
};

// The component of type T on `o`, which must have one.
template <class T>
T& the(const GameObject& o) {
  T* t = o.getComponent<T>();
  if (!t) throw std::logic_error("'" + o.name() + "' has no such component");
  return *t;
}

class PhysicsTest : public ::testing::Test {
protected:
  PhysicsTest() { engine::Log::setEchoToStderr(false); }
  ~PhysicsTest() override { engine::Log::setEchoToStderr(true); }

  // A root object at `at` with a collider of `size`.
  GameObject& box(std::string name, Vec2 at, Vec2 size = {0.9f, 0.9f}) {
    GameObject& o = e.createObject(std::move(name));
    o.setPosition({at.x, at.y, 0.0f});
    o.addComponent<engine::Collider>().size = size;
    return o;
  }
  // A box that writes its contacts to the journal.
  GameObject& watched(std::string name, Vec2 at, Vec2 size = {0.9f, 0.9f}) {
    GameObject& o = box(std::move(name), at, size);
    o.addComponent<ContactJournal>(lines);
    return o;
  }
  void onStep(std::function<void(std::int64_t)> f) { e.createObject("hook").addComponent<StepHook>(std::move(f)); }
  // Frames of 0.02 s: exactly one physics step each.
  void steps(int n = 1) {
    for (int i = 0; i < n; ++i) e.tick(0.02f);
  }
  std::vector<std::string> taken() { return std::exchange(lines, {}); }

  std::vector<std::string> lines;  // declared first: it outlives the engine
  Engine e;
};

}  // namespace physics_test
