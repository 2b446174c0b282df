// The menu scenes under test: a fresh engine with the real "StartScene" and "SelectMap", an
// in-memory store, scripted input, a recording sound player, a stand-in "GameScene" that notes the
// store's choices when it opens, clicks made inside a frame where the front end makes them, and a
// stand-in advertising manager that holds its answer until the test gives it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/sound.h"
#include "engine/store/memory_key_value_store.h"
#include "engine/ui/button.h"
#include "menus/control_selected_mode.h"
#include "menus/select_map_scene.h"
#include "menus/start_scene.h"
#include "menus/ui_start_game.h"
#include "progress/storage_local.h"
#include "services/ads_manager.h"

namespace menus_test {

inline constexpr float kFrame = 1.0f / 60.0f;

// The component of type T on an object; a test fault when there is none.
template <class T>
T& the(const engine::GameObject& object) {
  T* component = object.getComponent<T>();
  if (!component) throw std::runtime_error("'" + object.name() + "' lacks the component asked for");
  return *component;
}

// The descendant of `object` at a path of names; a test fault when there is none.
inline engine::GameObject& child(const engine::GameObject& object, std::string_view path) {
  engine::GameObject* found = object.find(path);
  if (!found) throw std::runtime_error("'" + object.name() + "' has no '" + std::string(path) + "'");
  return *found;
}

// The first component of type T in the running scene; a test fault when there is none.
template <class T>
T& findThe(engine::Engine& engine) {
  T* component = engine.findObjectOfType<T>();
  if (!component) throw std::runtime_error("no such component in the scene");
  return *component;
}

// Answers a rewarded-video request only when the test says so.
class HeldAds : public AdsManager {
public:
  void ShowRewardVideoAds(std::function<void(bool)> action) override {
    ++requests;
    pending = std::move(action);
  }
  void answer(bool granted) {
    auto f = std::move(pending);
    pending = nullptr;
    f(granted);
  }
  int requests = 0;
  std::function<void(bool)> pending;
};

// What the store held when "GameScene" opened.
struct Choice {
  std::string NameMode;
  int MinLevel, MaxLevel, MaxLevelInMode, levelcurrent;
};

class MenuFixture : public ::testing::Test {
protected:
  MenuFixture() {
    StorageLocal::resetForTesting();
    engine::Log::setEchoToStderr(false);
    auto kvOwned = std::make_unique<engine::MemoryKeyValueStore>();
    kv = kvOwned.get();
    engine.setStore(std::move(kvOwned));
    auto inputOwned = std::make_unique<engine::ScriptedInput>();
    input = inputOwned.get();
    engine.setInputSource(std::move(inputOwned));
    auto soundOwned = std::make_unique<engine::RecordingSoundPlayer>();
    sound = soundOwned.get();
    engine.setSoundPlayer(std::move(soundOwned));

    menus::registerStartScene(engine);
    menus::registerSelectMap(engine);
    engine.registerScene("GameScene", [this](engine::Engine&) {
      const StorageLocal& s = store();
      opened = Choice{s.NameMode, s.MinLevel, s.MaxLevel, s.MaxLevelInMode, s.levelcurrent};
    });
    engine.addFrameHook([this] {
      auto actions = std::move(inFrame);
      inFrame.clear();
      for (auto& a : actions) a();
    });
  }
  ~MenuFixture() override { engine::Log::setEchoToStderr(true); }

  static StorageLocal& store() { return *StorageLocal::Instance(); }

  void frames(int n = 1) { engine.run(n, kFrame); }

  // Opens the start screen with its clock reading `now`, and runs its first frame.
  UIStartGame& openStartScreen(util::LocalDateTime now = util::LocalDateTime{}) {
    engine.loadSceneNow("StartScene");
    UIStartGame& ui = findThe<UIStartGame>(engine);
    ui.localClock = [now] { return now; };
    frames();
    return ui;
  }

  // The way a player gets there: the start screen, then a mode button; runs the list's first frame.
  ControlSelectedMode& openSelection(bool challenge) {
    openStartScreen();
    EXPECT_TRUE(click(challenge ? "Canvas/btnChallenger" : "Canvas/btnRelax"));
    EXPECT_EQ(engine.activeScene(), "SelectMap");
    frames();
    return controller();
  }

  ControlSelectedMode& controller() { return findThe<ControlSelectedMode>(engine); }

  // The object at a path of names from a root object ("Canvas/settingpanel/btnSound").
  engine::GameObject& at(std::string_view path) {
    const std::size_t slash = path.find('/');
    engine::GameObject* root = engine.findObject(path.substr(0, slash));
    engine::GameObject* found = root && slash != std::string_view::npos ? root->find(path.substr(slash + 1)) : root;
    if (!found) throw std::runtime_error("no object at '" + std::string(path) + "'");
    return *found;
  }

  // Clicks a button in the next frame, as the front end does; true when the button took it.
  bool click(engine::GameObject& object) {
    bool taken = false;
    engine::Button* button = &the<engine::Button>(object);
    inFrame.push_back([&taken, button] { taken = button->click(); });
    frames();
    return taken;
  }
  bool click(std::string_view path) { return click(at(path)); }

  // A press of the back key: a frame in which it goes down, then one in which it is released.
  void releaseBack() {
    input->holdBack();
    input->releaseBack();
    frames(2);
  }

  HeldAds& installAds() {
    engine::GameObject& o = engine.createObject("AdsManager");
    return o.addComponent<HeldAds>();
  }

  engine::Engine engine;
  engine::MemoryKeyValueStore* kv = nullptr;
  engine::ScriptedInput* input = nullptr;
  engine::RecordingSoundPlayer* sound = nullptr;
  std::vector<std::function<void()>> inFrame;
  std::optional<Choice> opened;
};

}  // namespace menus_test
