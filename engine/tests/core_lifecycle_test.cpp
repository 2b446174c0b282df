// The handler contract: order within a frame and a physics step, starts, deferred destruction,
// scene loads, survivors, and a throwing handler kept from stopping the loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"

namespace {

using engine::Engine;
using engine::GameObject;

// Records every handler it receives into a shared journal, as "name:handler".
class Recorder : public engine::Component {
public:
  Recorder(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void onCreate() override { note("create"); }
  void onStart() override { note("start"); }
  void onFrame() override { note("frame"); }
  void onPhysicsStep() override { note("step"); }
  void onDestroy() override { note("destroy"); }
  void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }

private:
  void note(const char* what) { journal_.push_back(name_ + ":" + what); }
  std::vector<std::string>& journal_;
  std::string name_;
};

class Quiet : public ::testing::Test {
protected:
  Quiet() { engine::Log::setEchoToStderr(false); }
  ~Quiet() override { engine::Log::setEchoToStderr(true); }
};

using Lifecycle = Quiet;

TEST_F(Lifecycle, OneFrameRunsStartsThenPhysicsStepsThenFrameHandlersInCreationOrder) {
  std::vector<std::string> j;  // outlives the engine, whose end runs onDestroy
  Engine e;
  e.createObject("a").addComponent<Recorder>(j, "a");
  e.createObject("b").addComponent<Recorder>(j, "b");
  e.addFrameHook([&] { j.push_back("hook"); });
  // 0.05 s at a 0.02 s step: two physics steps, 0.01 s carried over.
  e.tick(0.05f);
  const std::vector<std::string> expected{"a:create", "b:create", "a:start", "b:start", "a:step", "b:step",
                                          "a:step",   "b:step",   "hook",    "a:frame", "b:frame"};
  EXPECT_EQ(j, expected);
  j.clear();
  e.tick(0.01f);  // the carried 0.01 s completes one more step
  EXPECT_EQ(j, (std::vector<std::string>{"a:step", "b:step", "hook", "a:frame", "b:frame"}));
}

TEST_F(Lifecycle, PhysicsStepsFollowScaledTimeWithACapOnTheFrameTime) {
  struct Case {
    float timeScale;
    float frame;
    int frames;
    std::int64_t steps;
  };
  const Case cases[] = {
      {1.0f, 1.0f / 60.0f, 60, 50},  // one second of frames
      {1.0f, 0.25f, 4, 50},          // slow frames: 12.5 steps each
      {0.0f, 0.25f, 4, 0},           // paused
      {0.5f, 0.02f, 10, 5},          // half speed
      {1.0f, 5.0f, 1, 16},           // a 5 s stall is cut to 1/3 s
  };
  for (const Case& c : cases) {
    Engine e;
    e.time().timeScale = c.timeScale;
    e.run(c.frames, c.frame);
    EXPECT_EQ(e.time().physicsStepCount, c.steps) << "scale " << c.timeScale << ", frame " << c.frame;
  }
}

TEST_F(Lifecycle, ObjectsCreatedDuringAFrameStartBeforeTheirFirstHandler) {
  std::vector<std::string> j;  // outlives the engine, whose end runs onDestroy
  Engine e;
  struct Spawner : engine::Component {
    std::vector<std::string>* journal;
    bool spawned = false;
    void onFrame() override {
      if (spawned) return;
      spawned = true;
      engine().createObject("late").addComponent<Recorder>(*journal, "late");
    }
  };
  e.createObject("spawner").addComponent<Spawner>().journal = &j;
  e.tick(0.02f);
  EXPECT_EQ(j, (std::vector<std::string>{"late:create"}));
  j.clear();
  e.tick(0.02f);
  EXPECT_EQ(j, (std::vector<std::string>{"late:start", "late:step", "late:frame"}));
}

TEST_F(Lifecycle, AStartThatAddsComponentsStartsLaterOnesInTheSamePassAndEarlierOnesInTheNext) {
  // Starts look only at objects with a component not started, in creation order: an object made
  // (or given a component) by an onStart starts in the same pass when it comes later, and an
  // earlier object's new component waits for the next pass, here the physics step's.
  std::vector<std::string> j;  // outlives the engine, whose end runs onDestroy
  Engine e;
  GameObject& first = e.createObject("first");
  first.addComponent<Recorder>(j, "first");
  struct Adder : engine::Component {
    std::vector<std::string>* journal;
    GameObject* earlier;
    void onStart() override {
      journal->push_back("adder:start");
      earlier->addComponent<Recorder>(*journal, "earlier+");
      gameObject().addComponent<Recorder>(*journal, "self+");
      engine().createObject("made").addComponent<Recorder>(*journal, "made");
    }
  };
  GameObject& second = e.createObject("second");
  Adder& adder = second.addComponent<Adder>();
  adder.journal = &j;
  adder.earlier = &first;
  GameObject& hidden = e.createObject("hidden");
  hidden.addComponent<Recorder>(j, "hidden");
  hidden.setActive(false);
  j.clear();
  e.tick(0.02f);
  EXPECT_EQ(j, (std::vector<std::string>{"first:start", "adder:start", "earlier+:create", "self+:create", "made:create",
                                         "self+:start", "made:start", "earlier+:start", "first:step", "earlier+:step",
                                         "self+:step", "made:step", "first:frame", "earlier+:frame", "self+:frame",
                                         "made:frame"}));
  j.clear();
  e.run(3, 0.02f);
  EXPECT_EQ(std::count(j.begin(), j.end(), "hidden:start"), 0);
  hidden.setActive(true);
  j.clear();
  e.tick(0.0f);
  EXPECT_EQ(j, (std::vector<std::string>{"hidden:start", "first:frame", "earlier+:frame", "self+:frame", "hidden:frame",
                                         "made:frame"}));
}

TEST_F(Lifecycle, AHandlerLackedByOneComponentStillReachesEveryComponentThatHasIt) {
  // Each component gives up only the handlers its class does not override: the others keep
  // coming every frame and step, whatever its neighbours on the object lack.
  std::vector<std::string> j;
  struct FrameOnly : engine::Component {
    std::vector<std::string>* journal;
    void onFrame() override { journal->push_back("frame"); }
  };
  struct StepOnly : engine::Component {
    std::vector<std::string>* journal;
    void onPhysicsStep() override { journal->push_back("step"); }
  };
  struct StepToo : FrameOnly {
    void onPhysicsStep() override { journal->push_back("step too"); }
  };
  Engine e;
  GameObject& o = e.createObject("o");
  o.addComponent<engine::Component>();  // lacks everything
  o.addComponent<FrameOnly>().journal = &j;
  o.addComponent<StepOnly>().journal = &j;
  o.addComponent<StepToo>().journal = &j;
  for (int frame = 0; frame < 3; ++frame) {
    j.clear();
    e.tick(0.02f);
    EXPECT_EQ(j, (std::vector<std::string>{"step", "step too", "frame", "frame"})) << "frame " << frame;
  }
}

// A frame handler resting between changes copies `source` into `seen`; the source's writers tell
// the engine of each change, as such a handler's readers must.
struct Mirror : engine::Component {
  Mirror() { frameRestsBetweenChanges(); }
  const int* source = nullptr;
  int seen = 0;
  int calls = 0;
  bool throwOnce = false;
  void onFrame() override {
    ++calls;
    if (std::exchange(throwOnce, false)) throw std::runtime_error("half stored");
    seen = *source;
  }
};

// Changes `source` on one frame from its frame or step handler, telling the engine as given.
struct Changer : engine::Component {
  int* source = nullptr;
  int onFrameNumber = -1;
  bool inStep = false;
  enum class Tell { Resting, Tag, Nothing } tell = Tell::Resting;
  void onFrame() override {
    if (!inStep) change();
  }
  void onPhysicsStep() override {
    if (inStep) change();
  }
  void change() {
    if (static_cast<int>(engine().time().frameCount) != onFrameNumber) return;
    ++*source;
    if (tell == Tell::Resting) engine().restingChanged();
    if (tell == Tell::Tag) gameObject().setTag(gameObject().tag() == "a" ? "b" : "a");
  }
};

TEST_F(Lifecycle, AFrameHandlerRestingBetweenChangesSeesEachChangeWhenItWouldHaveRunAlways) {
  // Frame 3 changes the source. The mirror sees it in frame 3 when the change comes before its
  // place in the walk (a step handler, an earlier frame handler, told by a resting change or by a
  // tag change, which moves the draw counter), and in frame 4 when it comes after: as if it ran
  // every frame.
  struct Case {
    const char* name;
    bool changerFirst;
    bool inStep;
    Changer::Tell tell;
    int seenInFrame3;
  };
  const Case cases[] = {
      {"an earlier frame handler", true, false, Changer::Tell::Resting, 1},
      {"an earlier frame handler's tag change", true, false, Changer::Tell::Tag, 1},
      {"a later frame handler", false, false, Changer::Tell::Resting, 0},
      {"a step handler after it", false, true, Changer::Tell::Resting, 1},
      {"a step handler's tag change", false, true, Changer::Tell::Tag, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    int source = 0;
    Changer* changer = nullptr;
    Mirror* mirror = nullptr;
    const auto addChanger = [&] { changer = &e.createObject("changer").addComponent<Changer>(); };
    if (c.changerFirst) addChanger();
    mirror = &e.createObject("mirror").addComponent<Mirror>();
    if (!c.changerFirst) addChanger();
    mirror->source = &source;
    changer->source = &source;
    changer->onFrameNumber = 3;
    changer->inStep = c.inStep;
    changer->tell = c.tell;
    e.tick(0.02f);
    e.tick(0.02f);
    const int callsAtRest = mirror->calls;
    e.tick(0.02f);
    EXPECT_EQ(mirror->seen, c.seenInFrame3);
    e.tick(0.02f);
    EXPECT_EQ(mirror->seen, 1);
    e.run(3, 0.02f);
    EXPECT_EQ(mirror->seen, 1);
    EXPECT_LE(mirror->calls, callsAtRest + 2) << "called at rest";
  }
}

TEST_F(Lifecycle, AFrameHandlerRestingBetweenChangesRunsOnceAndAgainAfterAThrowOrWhenShown) {
  Engine e;
  int source = 5;
  GameObject& o = e.createObject("mirror");
  Mirror& mirror = o.addComponent<Mirror>();
  mirror.source = &source;
  e.run(4, 0.02f);
  EXPECT_EQ(mirror.seen, 5) << "a first frame";
  const int settled = mirror.calls;
  e.run(4, 0.02f);
  EXPECT_EQ(mirror.calls, settled) << "called at rest";

  mirror.throwOnce = true;
  source = 6;
  e.restingChanged();
  e.tick(0.02f);
  EXPECT_EQ(mirror.seen, 5);
  e.tick(0.02f);
  EXPECT_EQ(mirror.seen, 6) << "a handler that threw is not left half done";

  o.setActive(false);
  e.tick(0.02f);
  source = 7;
  e.restingChanged();
  e.run(2, 0.02f);
  EXPECT_EQ(mirror.seen, 6) << "a hidden object's handler ran";
  o.setActive(true);
  e.tick(0.02f);
  EXPECT_EQ(mirror.seen, 7) << "a change while hidden is missed once shown";
}

TEST_F(Lifecycle, HiddenObjectsAndTheirChildrenGetNoHandlersAndStartWhenShown) {
  std::vector<std::string> j;  // outlives the engine, whose end runs onDestroy
  Engine e;
  GameObject& parent = e.createObject("parent");
  GameObject& child = e.createObject("child", &parent);
  child.addComponent<Recorder>(j, "child");
  parent.setActive(false);
  j.clear();
  e.tick(0.02f);
  EXPECT_TRUE(j.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  parent.setActive(true);
  e.tick(0.02f);
  EXPECT_EQ(j, (std::vector<std::string>{"child:start", "child:step", "child:frame"}));

  // Shown by a move out from under a hidden parent, a waiting child starts at the next frame; a
  // started one hidden and shown again takes up its handlers again.
  GameObject& hidden = e.createObject("hidden");
  hidden.setActive(false);
  GameObject& moved = e.createObject("moved", &hidden);
  moved.addComponent<Recorder>(j, "moved");
  j.clear();
  e.tick(0.02f);
  EXPECT_EQ(j, (std::vector<std::string>{"child:step", "child:frame"}));
  moved.setParent(&parent, false);
  child.setActive(false);
  j.clear();
  e.tick(0.02f);
  EXPECT_EQ(j, (std::vector<std::string>{"moved:start", "moved:step", "moved:frame"}));
  child.setActive(true);
  j.clear();
  e.tick(0.02f);
  EXPECT_EQ(j, (std::vector<std::string>{"child:step", "moved:step", "child:frame", "moved:frame"}));
}

TEST_F(Lifecycle, DestructionWaitsForTheEndOfTheFrameAndTakesTheChildren) {
  std::vector<std::string> j;  // outlives the engine, whose end runs onDestroy
  Engine e;
  GameObject& root = e.createObject("root");
  root.setTag("BOARD");
  GameObject& child = e.createObject("child", &root);
  child.setTag("BOARD");
  root.addComponent<Recorder>(j, "root");
  child.addComponent<Recorder>(j, "child");
  struct Killer : engine::Component {
    GameObject* target = nullptr;
    std::size_t seenAfter = 99;
    void onFrame() override {
      engine().destroy(*target);
      seenAfter = engine().findObjectsWithTag("BOARD").size();
    }
  };
  auto& killer = e.createObject("killer").addComponent<Killer>();
  killer.target = &root;
  e.tick(0.0f);
  // Queries skip the doomed objects at once; their handlers after the kill do not run; the
  // destruction handlers run at the end of the frame, children first.
  EXPECT_EQ(killer.seenAfter, 0u);
  EXPECT_EQ(j, (std::vector<std::string>{"root:create", "child:create", "root:start", "child:start", "root:frame",
                                         "child:frame", "child:destroy", "root:destroy"}));
  EXPECT_EQ(e.findObject("root"), nullptr);
  EXPECT_EQ(e.findObject("child"), nullptr);
}

TEST_F(Lifecycle, ASceneLoadTakesEffectAtTheEndOfTheFrameAndKeepsSurvivors) {
  std::vector<std::string> j;  // outlives the engine, whose end runs onDestroy
  Engine e;
  e.registerScene("First", [&](Engine& en) {
    en.createObject("scenery").addComponent<Recorder>(j, "scenery");
    GameObject& keeper = en.createObject("keeper");
    keeper.addComponent<Recorder>(j, "keeper");
    en.keepAcrossSceneLoads(keeper);
  });
  e.registerScene("Second", [&](Engine& en) { en.createObject("second").addComponent<Recorder>(j, "second"); });
  e.loadSceneNow("First");
  EXPECT_EQ(e.activeScene(), "First");
  struct Loader : engine::Component {
    void onFrame() override { engine().loadScene("Second"); }
  };
  e.findObject("scenery")->addComponent<Loader>();
  j.clear();
  e.tick(0.0f);
  EXPECT_EQ(e.activeScene(), "Second");
  EXPECT_EQ(j, (std::vector<std::string>{"scenery:start", "keeper:start", "scenery:frame", "keeper:frame",
                                         "scenery:destroy", "second:create"}));
  EXPECT_NE(e.findObject("keeper"), nullptr);
  EXPECT_EQ(e.findObject("scenery"), nullptr);
  EXPECT_THROW(e.loadScene("Nowhere"), std::invalid_argument);
}

// A pause set by one scene and a back-key press made in it stay with that scene: the next scene
// starts at time scale 1 and hears no release of a press it never saw; its own quick press (down
// and up within one frame) still counts once.
TEST_F(Lifecycle, ASceneLoadStartsUnpausedAndWithoutTheBackPressOfTheSceneBefore) {
  struct BackListener : engine::Component {
    int* releases = nullptr;
    void onFrame() override { *releases += engine().input().backKeyReleased(); }
  };
  int releases = 0;
  Engine e;
  e.registerScene("Puzzle", [](Engine&) {});
  e.registerScene("Selection", [&](Engine& en) { en.createObject("list").addComponent<BackListener>().releases = &releases; });
  e.loadSceneNow("Puzzle");
  auto& script = dynamic_cast<engine::ScriptedInput&>(e.inputSource());
  e.time().timeScale = 0.0f;
  script.holdBack();
  e.tick(0.02f);
  e.loadScene("Selection");
  e.tick(0.02f);
  EXPECT_EQ(e.time().timeScale, 1.0f);
  script.releaseBack();
  e.tick(0.02f);
  EXPECT_EQ(releases, 0) << "the selection took the release of the puzzle's press";

  engine::FrameInput quick;
  quick.backDown = quick.backUp = true;
  script.push(quick);
  e.tick(0.02f);
  EXPECT_EQ(releases, 1) << "a press and release within one frame was lost";
  e.tick(0.02f);
  EXPECT_EQ(releases, 1);
}

TEST_F(Lifecycle, ApplicationPauseAndResumeReachEveryComponent) {
  std::vector<std::string> j;  // outlives the engine, whose end runs onDestroy
  Engine e;
  e.createObject("a").addComponent<Recorder>(j, "a");
  j.clear();
  e.pauseApplication(true);
  e.pauseApplication(false);
  EXPECT_EQ(j, (std::vector<std::string>{"a:pause", "a:resume"}));
}

TEST_F(Lifecycle, AThrowingHandlerIsLoggedWithObjectAndHandlerAndTheLoopGoesOn) {
  Engine e;
  engine::LogCapture log;
  struct Thrower : engine::Component {
    int after = 0;
    void onFrame() override {
      throw std::runtime_error("no text resource at 'levels/Nowhere/1'");
      // not reached: the rest of the handler does not run
    }
  };
  struct Counter : engine::Component {
    int frames = 0;
    void onFrame() override { ++frames; }
  };
  e.createObject("Loader").addComponent<Thrower>();
  auto& counter = e.createObject("other").addComponent<Counter>();
  e.run(3, 0.02f);
  EXPECT_EQ(counter.frames, 3);
  EXPECT_EQ(log.count("exception in onFrame of 'Loader'"), 3);
  EXPECT_TRUE(log.contains("no text resource at 'levels/Nowhere/1'"));
}

}  // namespace
