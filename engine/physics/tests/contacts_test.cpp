// Trigger contacts on the real engine: begin / continue / end as objects move, the order of the
// deliveries, and handlers that move, reparent, hide or destroy objects during them.
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>

#include "engine/physics/tests/physics_fixture.h"

namespace physics_test {
namespace {

using Strings = std::vector<std::string>;
using Contacts = PhysicsTest;

TEST_F(Contacts, BeginInTheStepOfTheFirstOverlapContinueThenEnd) {
  // B is a 0.9 box at x = 2 (left edge 1.55, right edge 2.45); A, another 0.9 box, is put at one
  // x per step. Boxes touch when closer than 0.02 (Box2D's skin of 0.01 on each).
  struct Case {
    const char* name;
    std::vector<float> xs;  // A's x in steps 1, 2, ...
    Strings expected;
  };
  const Case cases[] = {
      {"small steps across the skin",
       {1.0f, 1.07f, 1.09f, 1.5f, 2.9f, 2.93f, 3.0f},
       {"3 A+B", "3 B+A", "4 A=B", "4 B=A", "5 A=B", "5 B=A", "6 A-B", "6 B-A"}},
      {"a jump into an overlap from afar, then away", {-5.0f, 2.2f, 2.2f, 9.0f},
       {"2 A+B", "2 B+A", "3 A=B", "3 B=A", "4 A-B", "4 B-A"}},
      {"jumps past without an overlap at any step", {0.0f, 4.0f, 0.0f, 4.0f}, {}},
  };
  for (const Case& c : cases) {
    Engine local;
    std::vector<std::string> journal;
    GameObject& a = local.createObject("A");
    a.setPosition({-10.0f, 0.0f, 0.0f});
    a.addComponent<engine::Collider>().size = {0.9f, 0.9f};
    a.addComponent<ContactJournal>(journal);
    GameObject& b = local.createObject("B");
    b.setPosition({2.0f, 0.0f, 0.0f});
    b.addComponent<engine::Collider>().size = {0.9f, 0.9f};
    b.addComponent<ContactJournal>(journal);
    local.createObject("mover").addComponent<StepHook>([&](std::int64_t step) {
      const auto i = static_cast<std::size_t>(step - 1);
      if (i < c.xs.size()) a.setPosition({c.xs[i], 0.0f, 0.0f});
    });
    for (std::size_t i = 0; i < c.xs.size() + 2; ++i) local.tick(0.02f);
    EXPECT_EQ(journal, c.expected) << c.name;
  }
}

TEST_F(Contacts, BoxesTouchWhenCloserThanTheTwoSkins) {
  // The board's pieces rely on these: an arm tip (a 0.04 box) near a pusher body (0.8) or a block
  // (0.9) standing at 0.
  struct Case {
    const char* name;
    float pieceSize;
    float tipX;
    bool touching;
  };
  const Case cases[] = {
      {"the idle tip, its near edge inside the body", 0.8f, 0.41f, true},
      {"a returning tip just inside the reach of both skins", 0.8f, 0.4399f, true},
      {"a returning tip just beyond it", 0.8f, 0.4401f, false},
      {"a tip settled 0.55 from a block", 0.9f, 0.55f, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> journal;
    Engine local;
    GameObject& piece = local.createObject("piece");
    piece.addComponent<engine::Collider>().size = {c.pieceSize, c.pieceSize};
    piece.addComponent<ContactJournal>(journal);
    GameObject& tip = local.createObject("tip");
    tip.setPosition({c.tipX, 0.0f, 0.0f});
    tip.addComponent<engine::Collider>().size = {0.04f, 0.04f};
    local.tick(0.02f);
    EXPECT_EQ(journal, c.touching ? Strings{"1 piece+tip"} : Strings{}) << c.name;
  }
}

TEST_F(Contacts, AllBeginsThenContinuesThenEndsEachInCreationOrder) {
  // Created P, Q, R, S; placed by the script below.
  std::map<std::string, std::vector<Vec2>> script{
      {"P", {{0.0f, 0.0f}, {10.2f, 0.0f}}},
      {"Q", {{10.0f, 0.0f}, {10.0f, 0.0f}}},
      {"R", {{10.5f, 0.0f}, {10.5f, 0.0f}}},
      {"S", {{0.5f, 0.0f}, {0.5f, 0.0f}}},
  };
  std::vector<GameObject*> objects;
  float y = 100.0f;
  for (const char* name : {"P", "Q", "R", "S"}) objects.push_back(&watched(name, {0.0f, y += 10.0f}));
  onStep([&](std::int64_t step) {
    if (step > 2) return;
    for (GameObject* o : objects) {
      const Vec2 at = script[o->name()][static_cast<std::size_t>(step - 1)];
      o->setPosition({at.x, at.y, 0.0f});
    }
  });
  steps();
  EXPECT_EQ(taken(), (Strings{"1 P+S", "1 S+P", "1 Q+R", "1 R+Q"}));
  steps();
  EXPECT_EQ(taken(), (Strings{"2 P+Q", "2 Q+P", "2 P+R", "2 R+P", "2 Q=R", "2 R=Q", "2 P-S", "2 S-P"}));
}

TEST_F(Contacts, APieceReparentedToTheTipRidesWithItAndTheContactContinues) {
  // An arm tip (0.04 box) moves 0.17 per step towards a block; the block's begin handler makes it
  // a child of the tip, as a carried block does; at step 4 the block drops off and snaps.
  GameObject& tip = watched("T", {0.41f, 0.0f}, {0.04f, 0.04f});
  GameObject& block = watched("B", {1.0f, 0.0f});
  the<ContactJournal>(block).onBegin = [&](GameObject& other) { block.setParent(&other); };
  std::vector<float> seenAt;  // where a ray cast right after the tip's move meets the block
  onStep([&](std::int64_t step) {
    if (step > 4) return;
    tip.setPosition(tip.position() + Vec3{0.17f, 0.0f, 0.0f});
    const auto hit = e.physics().raycast({5.0f, 0.0f}, {-1.0f, 0.0f}, 10.0f);
    seenAt.push_back(hit ? 5.0f - hit->distance : NAN);
    if (step == 4) {
      block.setParent(nullptr);
      block.setPosition({engine::roundHalfToEven(block.position().x), 0.0f, 0.0f});
    }
  });
  steps(5);
  EXPECT_EQ(taken(), (Strings{"1 T+B", "1 B+T", "2 T=B", "2 B=T", "3 T=B", "3 B=T", "4 T-B", "4 B-T"}));
  ASSERT_EQ(seenAt.size(), 4u);
  // Step 1: the block still stands; then it rides 0.17 per step: its right edge at x + 0.45.
  const float expected[] = {1.45f, 1.62f, 1.79f, 1.96f};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(seenAt[i], expected[i], 1e-5f) << "step " << i + 1;
  EXPECT_EQ(block.position().x, 2.0f);
}

TEST_F(Contacts, HandlersThatDestroyOrHideDuringTheDeliveries) {
  // A, B and C overlap from the start: pairs (A,B), (A,C), (B,C). A's begin with B acts on one
  // object. That object gets no further deliveries; the others still get theirs. A destroyed
  // object's open pairs end when it goes at the end of the frame ("x1"), a hidden one's at the
  // next step.
  enum class Act { Destroy, Hide };
  struct Case {
    const char* name;
    const char* target;
    Act act;
    Strings expected;
  };
  const Case cases[] = {
      {"C destroyed", "C", Act::Destroy,
       {"1 A+B", "1 B+A", "1 A+C", "1 B+C", "x1 A-C", "x1 B-C", "2 A=B", "2 B=A"}},
      {"C hidden", "C", Act::Hide, {"1 A+B", "1 B+A", "1 A+C", "1 B+C", "2 A=B", "2 B=A", "2 A-C", "2 B-C"}},
      {"A destroys itself", "A", Act::Destroy,
       {"1 A+B", "1 B+A", "1 C+A", "1 B+C", "1 C+B", "x1 B-A", "x1 C-A", "2 B=C", "2 C=B"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> journal;
    Engine local;
    std::map<std::string, GameObject*> byName;
    float x = 0.0f;
    for (const char* name : {"A", "B", "C"}) {
      GameObject& o = local.createObject(name);
      o.setPosition({x += 0.2f, 0.0f, 0.0f});
      o.addComponent<engine::Collider>().size = {0.9f, 0.9f};
      o.addComponent<ContactJournal>(journal);
      byName[name] = &o;
    }
    the<ContactJournal>(*byName["A"]).onBegin = [&](GameObject& other) {
      if (other.name() != "B") return;
      GameObject& target = *byName[c.target];
      if (c.act == Act::Destroy) local.destroy(target);
      else target.setActive(false);
    };
    local.run(3, 0.02f);
    Strings expected = c.expected;
    // Step 3 continues what step 2 had.
    for (const std::string& line : c.expected)
      if (line[0] == '2' && line.find('=') != std::string::npos) expected.push_back("3" + line.substr(1));
    EXPECT_EQ(journal, expected) << c.name;
  }
}

TEST_F(Contacts, ADestroyedColliderEndsItsContactsWithADeliveryToTheOtherObjectOnly) {
  struct Case {
    const char* name;
    bool inFrameHandler;  // else in a physics-step handler of step 2
    Strings expected;
  };
  const Case cases[] = {
      {"destroyed in a frame handler, after the step", true, {"1 A+B", "1 B+A", "x1 B-A"}},
      {"destroyed in a step handler", false, {"1 A+B", "1 B+A", "2 B-A"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> journal;
    Engine local;
    GameObject& a = local.createObject("A");
    a.addComponent<engine::Collider>();
    a.addComponent<ContactJournal>(journal);
    GameObject& b = local.createObject("B");
    b.addComponent<engine::Collider>();
    b.addComponent<ContactJournal>(journal);
    bool done = false;
    auto kill = [&] {
      if (!done) local.destroy(a);
      done = true;
    };
    if (c.inFrameHandler) {
      local.createObject("killer").addComponent<FrameHook>(kill);
    } else {
      local.createObject("killer").addComponent<StepHook>([&](std::int64_t step) {
        if (step == 2) kill();
      });
    }
    local.run(4, 0.02f);
    EXPECT_EQ(journal, c.expected) << c.name;
  }
}

TEST_F(Contacts, HiddenObjectsTakeNoPartUntilShownAgain) {
  GameObject& holder = e.createObject("holder");
  GameObject& a = e.createObject("A", &holder);  // hidden through its parent
  a.addComponent<engine::Collider>();
  a.addComponent<ContactJournal>(lines);
  watched("B", {0.5f, 0.0f});
  steps();
  EXPECT_EQ(taken(), (Strings{"1 A+B", "1 B+A"}));
  holder.setActive(false);
  const auto hit = e.physics().raycast({-3.0f, 0.0f}, {1.0f, 0.0f}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), e.findObject("B"));
  EXPECT_EQ(e.physics().overlapPoint({0.0f, 0.0f}), nullptr);
  steps(2);
  EXPECT_EQ(taken(), (Strings{"2 B-A"}));
  holder.setActive(true);
  steps();
  EXPECT_EQ(taken(), (Strings{"4 A+B", "4 B+A"}));
  EXPECT_EQ(e.physics().overlapPoint({0.0f, 0.0f}), a.getComponent<engine::Collider>());
}

TEST_F(Contacts, AChildColliderFollowsItsParentWithinTheSameStep) {
  // A handler moves and turns the parent; a ray cast right after, and the world step of the same
  // physics step, see the child where the parent took it.
  GameObject& parent = e.createObject("parent");
  GameObject& child = e.createObject("C", &parent);
  child.setLocalPosition({1.0f, 0.0f, 0.0f});
  child.addComponent<engine::Collider>().size = {0.9f, 0.9f};
  watched("W", {5.0f, 1.0f}, {0.2f, 0.2f});
  std::vector<float> distances;
  onStep([&](std::int64_t step) {
    if (step != 1) return;
    auto cast = [&](Vec2 from, Vec2 dir) {
      const auto hit = e.physics().raycast(from, dir, 10.0f);
      distances.push_back(hit && hit->collider->gameObject().name() == "C" ? hit->distance : -1.0f);
    };
    parent.setPosition({5.0f, 0.0f, 0.0f});  // child at (6, 0)
    cast({8.0f, 0.0f}, {-1.0f, 0.0f});
    parent.setRotation(std::numbers::pi_v<float> / 2.0f);  // child at (5, 1)
    cast({5.0f, 4.0f}, {0.0f, -1.0f});
    cast({8.0f, 0.0f}, {-1.0f, 0.0f});
  });
  steps();
  ASSERT_EQ(distances.size(), 3u);
  EXPECT_NEAR(distances[0], 1.55f, 1e-5f);
  EXPECT_NEAR(distances[1], 2.55f, 1e-5f);
  EXPECT_EQ(distances[2], -1.0f);
  EXPECT_EQ(taken(), (Strings{"1 W+C"}));
}

TEST_F(Contacts, CollidersOfOneObjectNeverTouchButParentAndChildDo) {
  // An arm tip and its arm body (a child) overlap, and both get the contact; a second collider on
  // the same object adds its own contacts with others, never one with its sibling.
  GameObject& tip = watched("T", {0.0f, 0.0f}, {0.04f, 0.04f});
  GameObject& body = e.createObject("Collider", &tip);
  body.addComponent<engine::Collider>().size = {0.5f, 1.0f};
  body.addComponent<ContactJournal>(lines);
  GameObject& twin = watched("X", {3.0f, 0.0f});
  twin.addComponent<engine::Collider>().size = {0.5f, 0.5f};
  watched("Y", {3.3f, 0.0f});
  steps();
  EXPECT_EQ(taken(), (Strings{"1 T+Collider", "1 Collider+T", "1 X+Y", "1 Y+X", "1 X+Y", "1 Y+X"}));
}

TEST_F(Contacts, ResizingAColliderInPlaceBeginsAndEndsContacts) {
  // The arm body is sized after it is made, and nothing moves: the step must still test the pair.
  GameObject& a = watched("A", {0.0f, 0.0f});
  watched("B", {1.0f, 0.0f});
  steps(2);
  the<engine::Collider>(a).size = {1.2f, 0.9f};  // right edge 0.6, past B's left edge 0.55
  steps(2);
  the<engine::Collider>(a).size = {0.9f, 0.9f};
  steps();
  EXPECT_EQ(taken(), (Strings{"3 A+B", "3 B+A", "4 A=B", "4 B=A", "5 A-B", "5 B-A"}));
}

TEST_F(Contacts, AColliderCreatedInAStepHandlerTouchesInThatStep) {
  watched("B", {2.0f, 0.0f});
  onStep([&](std::int64_t step) {
    if (step == 2) box("N", {2.5f, 0.0f});
  });
  steps(3);
  EXPECT_EQ(taken(), (Strings{"2 B+N", "3 B=N"}));
}

class Thrower : public engine::Component {
public:
  void onContactBegin(GameObject&) override { throw std::runtime_error("no such piece"); }
};

TEST_F(Contacts, AThrowingHandlerIsLoggedAndTheOtherDeliveriesGoOn) {
  engine::LogCapture log;
  watched("A", {0.0f, 0.0f});
  GameObject& b = box("B", {0.3f, 0.0f});
  b.addComponent<Thrower>();
  b.addComponent<ContactJournal>(lines);
  steps(2);
  EXPECT_EQ(taken(), (Strings{"1 A+B", "1 B+A", "2 A=B", "2 B=A"}));
  EXPECT_TRUE(log.contains("exception in onContactBegin of 'B'"));
  EXPECT_TRUE(log.contains("no such piece"));
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Copies `source` at each continue it takes; its continues rest between changes, so the writers of
// the source tell the engine of each change.
class RestingStay : public engine::Component {
public:
  RestingStay() { staysRestBetweenChanges(); }
  void onContactStay(GameObject& /*other*/) override {
    ++calls;
    seen = *source;
  }
  const int* source = nullptr;
  int seen = 0;
  int calls = 0;
};

// Changes `source` and tells the engine, in its continue of the step numbered `at`.
class TellingStay : public engine::Component {
public:
  void onContactStay(GameObject& /*other*/) override {
    if (engine().time().physicsStepCount != at) return;
    ++*source;
    engine().restingChanged();
  }
  int* source = nullptr;
  std::int64_t at = -1;
};

TEST_F(Contacts, AContinueRestingBetweenChangesComesWhereItWouldSeeAChange) {
  // A change told by an earlier continue of the same step reaches it in that step; a move of
  // either object or a change told between steps, in the next one; at rest, nothing comes.
  GameObject& a = box("a", {0.0f, 0.0f});
  box("b", {0.5f, 0.0f});
  int source = 0;
  TellingStay& teller = a.addComponent<TellingStay>();
  teller.source = &source;
  RestingStay& mirror = a.addComponent<RestingStay>();
  mirror.source = &source;
  steps(3);
  const int settled = mirror.calls;
  EXPECT_GE(settled, 1);
  steps(3);
  EXPECT_EQ(mirror.calls, settled) << "a continue at rest";

  teller.at = e.time().physicsStepCount + 1;
  steps(1);
  EXPECT_EQ(mirror.seen, 1) << "a change earlier in the step is missed";

  steps(2);
  const int afterChange = mirror.calls;
  source = 2;
  a.setPosition({0.05f, 0.0f, 0.0f});
  steps(1);
  EXPECT_EQ(mirror.seen, 2) << "a move is missed";
  steps(2);
  EXPECT_LE(mirror.calls, afterChange + 2);

  source = 3;
  e.restingChanged();
  steps(1);
  EXPECT_EQ(mirror.seen, 3) << "a change told between steps is missed";
}

TEST_F(Contacts, AHandlerAddedToAnObjectAtRestGetsTheContinuesFromTheNextStep) {
  // Continues go only to objects that can take them; an object found to have no such handler
  // must get them again as soon as it is given one, whether the world was stepped or not.
  GameObject& plain = box("plain", {0.0f, 0.0f});
  GameObject& other = box("other", {0.5f, 0.0f});
  steps(3);
  EXPECT_TRUE(taken().empty());
  plain.addComponent<ContactJournal>(lines);
  steps(2);  // the journal starts in the first, and is there for the continue of that step
  EXPECT_EQ(taken(), (Strings{"4 plain=other", "5 plain=other"}));
  other.setPosition({0.4f, 0.0f, 0.0f});  // a stepped world too
  other.addComponent<ContactJournal>(lines);
  steps(1);
  EXPECT_EQ(taken(), (Strings{"6 plain=other", "6 other=plain"}));
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(Contacts, TheContinuesOfABoardAtRestFollowItsPairsAsCollidersGoAndCome) {
  // The continues at rest come from a kept list; it must lose a freed object's pairs and gain a
  // new one's, and keep each object's takers in their order on it.
  GameObject& a = watched("A", {0.0f, 0.0f});
  a.addComponent<ContactJournal>(lines);  // a second taker on A, after the first
  box("B", {0.5f, 0.0f});
  GameObject& c = watched("C", {-0.5f, 0.0f});
  steps(2);
  taken();
  e.destroy(c);
  e.tick(0.0f);  // frees C: its pair with A ends, delivered to A's takers only
  steps(1);
  EXPECT_EQ(taken(), (Strings{"x2 A-C", "x2 A-C", "3 A=B", "3 A=B"}));
  watched("D", {-0.5f, 0.0f});  // where C stood
  steps(2);
  EXPECT_EQ(taken(), (Strings{"4 A+D", "4 A+D", "4 D+A", "4 A=B", "4 A=B", "5 A=B", "5 A=B", "5 A=D", "5 A=D",
                              "5 D=A"}));
}

}  // namespace
}  // namespace physics_test
