// Objects: hierarchy and transforms, lookups, templates, queries, text resources, input and camera.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/resources.h"
#include "engine/templates.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Vec3;

// Allows 1e-5 on each axis, for positions that went through float sums or a sine and cosine and
// may be off in the last bits.
void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(Objects, ChildrenFollowTheirParentAndReparentingKeepsTheWorldPosition) {
  Engine e;
  GameObject& tip = e.createObject("tip");
  tip.setPosition({2.0f, 3.0f, 0.0f});
  GameObject& block = e.createObject("block");
  block.setPosition({3.0f, 3.0f, 0.0f});
  block.setParent(&tip);  // a block starts riding on an arm tip
  // Parenting without a second argument keeps the world position, so the local one becomes the
  // difference: 3 - 2 = 1 along x. When the tip then moves to 2.5, the block follows to 2.5 + 1 =
  // 3.5.
  expectNear(block.localPosition(), {1.0f, 0.0f, 0.0f});
  tip.setPosition({2.5f, 3.0f, 0.0f});
  expectNear(block.position(), {3.5f, 3.0f, 0.0f});
  block.setParent(nullptr);  // drops off where it is
  expectNear(block.position(), {3.5f, 3.0f, 0.0f});
  // Moving the former parent shows that the link is really gone, not just that the position was
  // right at the moment of the drop.
  tip.setPosition({0.0f, 0.0f, 0.0f});
  expectNear(block.position(), {3.5f, 3.0f, 0.0f});
  // An object that was its own parent would make a walk up the parents endless, so the call has to
  // refuse it.
  EXPECT_THROW(tip.setParent(&tip), std::logic_error);
}

TEST(Objects, RotatedParentsRotateTheirChildren) {
  Engine e;
  GameObject& origin = e.createObject("origin");
  origin.setPosition({1.0f, 1.0f, 0.0f});
  origin.setRotation(std::numbers::pi_v<float> / 2.0f);
  GameObject& arm = e.createObject("arm", &origin);
  arm.setLocalPosition({1.0f, 0.0f, 0.0f});
  // The quarter turn takes the local offset (1, 0) to (0, 1); added to the parent's (1, 1) that
  // gives (1, 2).
  expectNear(arm.position(), {1.0f, 2.0f, 0.0f});
  EXPECT_NEAR(arm.rotation(), std::numbers::pi_v<float> / 2.0f, 1e-6f);
}

// The world transform walked up the parents from scratch, as the float operations go.
struct Walked {
  Vec3 position;
  float rotation;
  Vec3 scale;
};
// Recurses to the root first, then each level scales the local position by the parent's world
// scale, turns it by the parent's world rotation and adds the parent's world position. Angles add
// up and scales multiply axis by axis. The results are compared with exact equality, so regrouping
// these operations, even in a mathematically equal way, can change a last bit and fail the test.
Walked walk(const GameObject& o) {
  if (!o.parent()) return {o.localPosition(), o.localRotation(), o.localScale()};
  const Walked p = walk(*o.parent());
  Vec3 v{o.localPosition().x * p.scale.x, o.localPosition().y * p.scale.y, o.localPosition().z * p.scale.z};
  if (p.rotation != 0.0f) {
    const float c = std::cos(p.rotation), s = std::sin(p.rotation);
    v = {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
  }
  const Vec3 sc = o.localScale();
  return {p.position + v, p.rotation + o.localRotation(), {p.scale.x * sc.x, p.scale.y * sc.y, p.scale.z * sc.z}};
}

// An object counts as shown when it and all its ancestors are active; the walk stops at the first
// one that is not.
bool shownByWalk(const GameObject& o) {
  for (const GameObject* a = &o; a; a = a->parent())
    if (!a->activeSelf()) return false;
  return true;
}

TEST(Objects, KeptWorldTransformsAndShownStatesFollowEveryChangeUpTheChain) {
  // Each step changes something above (or of) the leaf after its world transform and shown state
  // were read and kept; the leaf must then read exactly as a fresh walk up its parents.
  Engine e;
  GameObject& root = e.createObject("root");
  GameObject& mid = e.createObject("mid", &root);
  GameObject& leaf = e.createObject("leaf", &mid);
  GameObject& other = e.createObject("other");
  leaf.setLocalPosition({0.3f, -1.7f, 0.25f});
  other.setPosition({-4.0f, 2.0f, 0.0f});
  // The steps build on each other, so their order matters. The leaf is hidden with the root, shown
  // again when the middle one moves under the other root, hidden when the middle one hides, still
  // hidden under the hidden root, and shown once that root is.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"the root moves", [&] { root.setPosition({1.1f, 2.3f, 0.0f}); }},
      {"the root turns", [&] { root.setRotation(0.7f); }},
      {"the middle one scales", [&] { mid.setLocalScale({1.5f, 0.5f, 1.0f}); }},
      {"the middle one moves and turns", [&] { mid.setLocalPosition({0.2f, 0.9f, 0.0f}), mid.setLocalRotation(-1.3f); }},
      {"the leaf is placed in world terms", [&] { leaf.setPosition({3.0f, 3.0f, 0.0f}); }},
      {"the root is hidden", [&] { root.setActive(false); }},
      {"the middle one goes under another root", [&] { mid.setParent(&other); }},
      {"that root turns", [&] { other.setRotation(2.1f); }},
      {"the middle one hides", [&] { mid.setActive(false); }},
      {"the leaf goes under the hidden root, keeping where it is", [&] { leaf.setParent(&root); }},
      {"the root shows again and scales", [&] { root.setActive(true), root.setLocalScale({2.0f, 2.0f, 1.0f}); }},
      {"the leaf becomes a root", [&] { leaf.setParent(nullptr); }},
  };
  // The discarded reads at the top of each round make the engine keep values from before the step.
  // Without them a change that fails to mark those values as outdated could pass unnoticed.
  for (const auto& [what, step] : steps) {
    (void)leaf.position(), (void)leaf.activeInHierarchy(), (void)mid.rotation();
    step();
    const Walked w = walk(leaf);
    SCOPED_TRACE(what);
    EXPECT_EQ(leaf.position(), w.position);
    EXPECT_EQ(leaf.rotation(), w.rotation);
    EXPECT_EQ(leaf.lossyScale(), w.scale);
    EXPECT_EQ(leaf.activeInHierarchy(), shownByWalk(leaf));
    // Checked apart from the leaf, because once the leaf has moved under the root its own state no
    // longer says anything about the middle object.
    EXPECT_EQ(mid.activeInHierarchy(), shownByWalk(mid));
    // The point (0.5, 0.25) goes through the same scale, turn and shift as a child's local
    // position in walk(), again in the same order of operations because the comparison is exact.
    Vec3 v{0.5f * w.scale.x, 0.25f * w.scale.y, 0.0f};
    if (w.rotation != 0.0f) {
      const float c = std::cos(w.rotation), s = std::sin(w.rotation);
      v = {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
    }
    EXPECT_EQ(leaf.transformPoint({0.5f, 0.25f, 0.0f}), w.position + v);
  }
}

TEST(Objects, ChildrenAreFoundByNameAndByPath) {
  Engine e;
  GameObject& panel = e.createObject("WinPanel");
  GameObject& stars = e.createObject("Stars", &panel);
  GameObject& star = e.createObject("Star2", &stars);
  EXPECT_EQ(panel.findChild("Stars"), &stars);
  // Each part of the path goes down one level from the object asked. That is why the bare name of
  // a grandchild, below, gives null while the full path finds it.
  EXPECT_EQ(panel.find("Stars/Star2"), &star);
  EXPECT_EQ(panel.find("Stars/Star9"), nullptr);
  EXPECT_EQ(panel.find("Star2"), nullptr);  // not a direct child
}

// Keeps what value was when onCreate ran. It stays -1 if the handler never ran, and would be 0 if
// it ran inside addComponent, before the caller could set value.
struct Marker : engine::Component {
  int value = 0;
  int createdWith = -1;
  void onCreate() override { createdWith = value; }
};

TEST(Objects, TemplatesAreCopiedWithChildrenAndComponentsAndCreateWhenComplete) {
  Engine e;
  e.templates().add("other/Block 1", [](GameObject& root) {
    root.setTag("BLOCK");
    root.addComponent<Marker>().value = 7;  // set after adding: onCreate must still see 7
    GameObject& up = root.engine().createObject("PointUp", &root);
    up.setLocalPosition({0.0f, 0.49f, 0.0f});
  });
  GameObject& a = e.templates().instantiate("other/Block 1", {2.0f, 4.0f, 0.0f});
  GameObject& b = e.templates().instantiate("other/Block 1", {3.0f, 4.0f, 0.0f});
  // The copy is named after the part of the path behind the last slash.
  EXPECT_EQ(a.name(), "Block 1");
  EXPECT_TRUE(a.compareTag("BLOCK"));
  EXPECT_EQ(a.getComponent<Marker>()->createdWith, 7);
  // The build function puts the child 0.49 above its root while the root is still at the origin;
  // placing the root at y = 4 afterwards carries the child to 4.49.
  expectNear(a.findChild("PointUp")->position(), {2.0f, 4.49f, 0.0f});
  EXPECT_NE(a.getComponent<Marker>(), b.getComponent<Marker>());
  // The path is looked up before any object is created, so a failed call leaves nothing behind in
  // the scene.
  EXPECT_THROW(e.templates().instantiate("other/Nothing 1", {}), engine::TemplateError);
}

// Components found by type, the answer for a type asked before a component came included.
TEST(Objects, AComponentAddedAfterALookupIsFoundAndBaseTypesFindDerivedOnes) {
  struct Piece : engine::Component {};
  struct Block : Piece {};
  struct Target : engine::Component {};
  Engine e;
  GameObject& o = e.createObject("piece");
  EXPECT_EQ(o.getComponent<Piece>(), nullptr);
  EXPECT_EQ(o.getComponent<Target>(), nullptr);
  Block& block = o.addComponent<Block>();
  EXPECT_EQ(o.getComponent<Piece>(), &block);
  EXPECT_EQ(o.getComponent<Block>(), &block);
  EXPECT_EQ(o.getComponent<Target>(), nullptr);
  Target& target = o.addComponent<Target>();
  EXPECT_EQ(o.getComponent<Target>(), &target);
  EXPECT_EQ(o.getComponent<Piece>(), &block);  // still the first of its type
  // Both components match the base type, and the one added first wins.
  EXPECT_EQ(o.getComponent<engine::Component>(), &block);
}

TEST(Objects, TagAndTypeListsFollowNewComponentsRetaggingAndFreedObjects) {
  // The engine keeps the lists from the first query on: what comes after must land in them in
  // creation order, and freed objects must leave them.
  struct Piece : engine::Component {
    int value = 0;
  };
  struct Block : Piece {};
  Engine e;
  GameObject& a = e.createObject("a");
  GameObject& b = e.createObject("b");
  b.addComponent<Block>().value = 2;
  // Asks for the base type, so Block components are listed too, and keeps the order of the list so
  // that the comparisons check it.
  const auto values = [&] {
    std::vector<int> v;
    for (const Piece* p : e.findObjectsOfType<Piece>()) v.push_back(p->value);
    return v;
  };
  EXPECT_EQ(values(), (std::vector<int>{2}));
  // Asked before any object carries the tag, so that an empty list is kept as well and must pick
  // up the objects tagged later.
  EXPECT_TRUE(e.findObjectsWithTag("Crate").empty());
  a.addComponent<Piece>().value = 1;  // an older object: it comes first
  b.addComponent<Piece>().value = 3;  // after b's first piece
  GameObject& c = e.createObject("c");
  c.addComponent<Block>().value = 4;
  // Objects come in creation order and components in the order added within each object: a gives
  // 1, b gives 2 and 3, c gives 4, although a got its piece after b's first.
  EXPECT_EQ(values(), (std::vector<int>{1, 2, 3, 4}));
  // The component holding 1 is a plain Piece, so the first Block is the one holding 2.
  EXPECT_EQ(e.findObjectOfType<Block>()->value, 2);
  // Tagged in the reverse of creation order on purpose: the list must still give a before c.
  c.setTag("Crate");
  a.setTag("Crate");
  ASSERT_EQ(e.findObjectsWithTag("Crate"), (std::vector<GameObject*>{&a, &c}));
  // An object that was never given a tag answers to "Untagged". Both a and c have left that list
  // by now, which makes b the first.
  EXPECT_EQ(e.findObjectWithTag("Untagged"), &b);
  a.setTag("Untagged");
  EXPECT_EQ(e.findObjectsWithTag("Crate"), (std::vector<GameObject*>{&c}));
  EXPECT_EQ(e.findObjectsWithTag("Untagged"), (std::vector<GameObject*>{&a, &b}));
  e.destroy(b);
  // From here on b and its components no longer exist, so the reference must not be used again.
  e.tick(0.0f);  // frees b
  EXPECT_EQ(values(), (std::vector<int>{1, 4}));
  EXPECT_EQ(e.findObjectsWithTag("Untagged"), (std::vector<GameObject*>{&a}));
  GameObject& d = e.createObject("d");
  d.setTag("Crate");
  d.addComponent<Block>().value = 5;
  EXPECT_EQ(values(), (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(e.findObjectsWithTag("Crate"), (std::vector<GameObject*>{&c, &d}));
}

TEST(Objects, TypeQueriesGiveEachComponentAsTheTypeAskedForWhenTheCastMovesThePointer) {
  // A class seen once is not cast again: each later component of it must still come out at its
  // own address as the type asked for, and a class that is not of that type must stay out.
  struct Scored {
    virtual ~Scored() = default;
    int score = 0;
  };
  // Scored is the second base, so its part of a Trophy lies at a different address than the
  // Component part. A list that kept the Component address and treated it as a Scored would read
  // the wrong memory.
  struct Trophy : engine::Component, Scored {};
  struct Medal : Trophy {};
  struct Plain : engine::Component {};
  Engine e;
  const auto scores = [&] {
    std::vector<int> v;
    for (const Scored* s : e.findObjectsOfType<Scored>()) v.push_back(s->score);
    return v;
  };
  GameObject& a = e.createObject("a");
  a.addComponent<Trophy>().score = 1;
  a.addComponent<Plain>();
  EXPECT_EQ(scores(), (std::vector<int>{1}));  // the list is built here, from what exists
  // Objects 2 and 4 get a Trophy and object 3 a Medal, each beside a Plain. Together with the
  // first object that makes four Plain components and one Medal.
  for (int i = 2; i <= 4; ++i) {
    GameObject& o = e.createObject("o" + std::to_string(i));
    o.addComponent<Plain>();
    if (i % 2) o.addComponent<Medal>().score = i;
    else o.addComponent<Trophy>().score = i;
  }
  EXPECT_EQ(scores(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(e.findObjectsOfType<Plain>().size(), 4u);
  EXPECT_EQ(e.findObjectsOfType<Medal>().size(), 1u);
  Scored* first = e.findObjectOfType<Scored>();
  EXPECT_EQ(first, static_cast<Scored*>(a.getComponent<Trophy>()));
  // Compared as void pointers to see the raw addresses; comparing the typed pointers would convert
  // the Trophy to its Scored part first and find them equal.
  EXPECT_NE(static_cast<void*>(first), static_cast<void*>(a.getComponent<Trophy>()));
}

TEST(Objects, QueriesSkipHiddenAndDoomedObjects) {
  Engine e;
  GameObject& a = e.createObject("a");
  a.setTag("Target");
  a.addComponent<Marker>().value = 1;
  GameObject& b = e.createObject("b");
  b.setTag("Target");
  b.addComponent<Marker>().value = 2;
  GameObject& parent = e.createObject("p");
  GameObject& c = e.createObject("c", &parent);
  c.addComponent<Marker>().value = 3;
  // Hides c through its parent, while c itself stays active. The queries below therefore count two
  // markers, or three when asked to include hidden ones.
  parent.setActive(false);
  EXPECT_EQ(e.findObjectsWithTag("Target").size(), 2u);
  EXPECT_EQ(e.findObjectOfType<Marker>()->value, 1);
  EXPECT_EQ(e.findObjectsOfType<Marker>().size(), 2u);
  EXPECT_EQ(e.findObjectsOfType<Marker>(true).size(), 3u);
  EXPECT_EQ(parent.getComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(parent.getComponentInChildren<Marker>(true)->value, 3);
  // No tick follows, so a has not been freed yet; the queries must skip it from the moment it is
  // doomed.
  e.destroy(a);
  EXPECT_EQ(e.findObjectOfType<Marker>()->value, 2);
  EXPECT_EQ(e.findObjectsWithTag("Target").size(), 1u);
}

TEST(Resources, TextResourcesAreFilesUnderTheAssetFolderAndPathsStayInside) {
  const auto root = std::filesystem::temp_directory_path() / "pushers-resources-test";
  std::filesystem::create_directories(root / "levels" / "Beginner");
  std::ofstream(root / "levels" / "Beginner" / "1.txt") << "3\n";
  engine::Resources r(root.string());
  // The resource path leaves out the ".txt" ending that the file on disk has.
  EXPECT_EQ(r.loadText("levels/Beginner/1"), "3\n");
  EXPECT_THROW(r.loadText("levels/Beginner/2"), engine::ResourceError);
  // Covers a step to the parent folder, an absolute path, an empty part, a "." part, an empty path
  // and a trailing slash.
  for (const char* bad : {"../etc/passwd", "/etc/passwd", "levels//1", "levels/./1", "", "levels/"})
    EXPECT_THROW(r.loadText(bad), engine::ResourceError) << bad;
  std::filesystem::remove_all(root);
}

// Only a regular file of at most 64 KiB is read as a text resource: a device would be read until
// memory ran out, and a FIFO would block the game for ever.
TEST(Resources, OnlyARegularFileOfAtMost64KiBIsRead) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto root = std::filesystem::temp_directory_path() / ("pushers-resources-bounds-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "folder.txt");
  // These two files sit on both sides of the limit: exactly kMaxTextBytes must still load, one
  // byte more must not.
  std::ofstream(root / "limit.txt", std::ios::binary) << std::string(engine::Resources::kMaxTextBytes, 'x');
  std::ofstream(root / "over.txt", std::ios::binary) << std::string(engine::Resources::kMaxTextBytes + 1, 'x');
  // Fatal if it fails, since the "fifo" case below would otherwise test a missing file. Nothing
  // ever writes to this FIFO, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(::mkfifo((root / "fifo.txt").c_str(), 0600), 0);
  engine::Resources r(root.string());
  // Leads a resource name to a device outside the folder, to show that mapped files go through the
  // same check.
  r.mapFile("zero", "/dev/zero");
  EXPECT_EQ(r.loadText("limit").size(), engine::Resources::kMaxTextBytes);
  EXPECT_TRUE(r.hasText("limit"));
  struct Case {
    const char* path;
    const char* error;
  };
  for (const Case c : {Case{"zero", "is not a regular file"}, Case{"fifo", "is not a regular file"},
                       Case{"folder", "is not a regular file"}, Case{"over", "is larger than 64 KiB"}}) {
    // A try block rather than EXPECT_THROW, because the message must be checked too: it tells a
    // refusal for the right reason from a file simply not found.
    try {
      r.loadText(c.path);
      ADD_FAILURE() << c.path << " was read";
    } catch (const engine::ResourceError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.path << ": " << e.what();
    }
    // For the oversized file nothing is asserted about hasText, so this test does not settle its
    // answer.
    if (std::string_view(c.path) != "over") {
      EXPECT_FALSE(r.hasText(c.path)) << c.path;
    }
  }
  std::filesystem::remove_all(root);
}

TEST(Input, TheScriptedSourceFeedsOneFrameAtATimeThroughTheCamera) {
  Engine e;
  e.setScreenSize(1080.0f, 1920.0f);
  GameObject& camObject = e.createObject("Main Camera");
  camObject.setTag("MainCamera");
  camObject.setPosition({2.5f, 3.5f, -10.0f});
  auto& cam = camObject.addComponent<engine::Camera>();
  cam.orthographicSize = 8.0f;
  // The cast to a reference throws if the engine has another kind of input source, which ends the
  // test here.
  auto& script = dynamic_cast<engine::ScriptedInput&>(e.inputSource());
  // The tap is given as the screen position of a world point and turned back below, so the two
  // camera conversions are checked against each other without fixing a pixel value. The point must
  // come back at z = 0, although the camera stands at z = -10.
  const engine::Vec2 screen = cam.worldToScreen({4.0f, 1.0f, 0.0f});
  script.tap(screen);
  e.tick(0.02f);
  EXPECT_TRUE(e.input().pointerWentDown());
  expectNear(engine::Camera::main(e)->screenToWorld(e.input().pointerPosition()), {4.0f, 1.0f, 0.0f});
  // The press belongs to the single frame that took the tap, so one tick later it must be gone.
  e.tick(0.02f);
  EXPECT_FALSE(e.input().pointerWentDown());
  script.holdBack();
  e.tick(0.02f);
  EXPECT_TRUE(e.input().backKeyHeld());
}

}  // namespace
