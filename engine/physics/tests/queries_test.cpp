// Ray casts and point queries on the real engine: triggers, layer masks, length, the nearest
// collider, the inside-origin rule, rotated, offset and scaled boxes, and the point query's choice.
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/layers.h"
#include "engine/physics/tests/physics_fixture.h"

namespace physics_test {
namespace {

using engine::LayerMask;

class Queries : public PhysicsTest {
protected:
  const char* hitName(Vec2 from, Vec2 dir, float length, LayerMask mask = LayerMask::all()) {
    const auto hit = e.physics().raycast(from, dir, length, mask);
    return hit ? hit->collider->gameObject().name().c_str() : "none";
  }
  const char* pointName(Vec2 at, LayerMask mask = LayerMask::all()) {
    engine::Collider* c = e.physics().overlapPoint(at, mask);
    return c ? c->gameObject().name().c_str() : "none";
  }
};

TEST_F(Queries, RayCastsReportTheNearestColliderEnteredWithinTheLength) {
  const LayerMask defaultOnly = LayerMask::of("Default");
  const LayerMask targetsOnly = LayerMask::of("Targets");
  box("far", {2.0f, 0.0f});   // created before the nearer one
  box("near", {1.0f, 0.0f});
  box("target", {0.0f, 1.0f}).setLayer(engine::layerIndex("Targets"));
  box("beyond", {0.0f, 2.0f});
  GameObject& turned = box("rotated", {0.0f, -2.0f}, {1.0f, 1.0f});
  turned.setRotation(std::numbers::pi_v<float> / 4.0f);  // a corner points up, 0.7071 above its centre
  GameObject& shifted = box("offset", {-2.0f, 0.0f});
  the<engine::Collider>(shifted).offset = {-0.5f, 0.0f};  // box centre at x = -2.5
  GameObject& scaler = e.createObject("scaler");
  scaler.setPosition({-2.0f, 3.0f, 0.0f});
  scaler.setLocalScale({2.0f, 2.0f, 1.0f});
  GameObject& scaled = e.createObject("scaled", &scaler);  // a 1.8 box around (-2, 3)
  scaled.addComponent<engine::Collider>().size = {0.9f, 0.9f};
  for (int x = 6; x >= 1; --x) box("row" + std::to_string(x), {static_cast<float>(x), -4.0f});
  GameObject& solid = box("solid", {4.0f, 3.0f});
  the<engine::Collider>(solid).isTrigger = false;

  struct Case {
    const char* name;
    Vec2 from;
    Vec2 dir;
    float length;
    LayerMask mask;
    const char* expected;
    float distance;
  };
  const Case cases[] = {
      {"the nearest of two in line, skin ignored", {0, 0}, {1, 0}, 5.0f, LayerMask::all(), "near", 0.55f},
      {"the nearest of a row created far to near", {0, -4}, {1, 0}, 9.0f, LayerMask::all(), "row1", 0.55f},
      {"the nearest of a row, cast the other way", {7, -4}, {-1, 0}, 9.0f, LayerMask::all(), "row6", 0.55f},
      {"a direction of any length", {0, 0}, {10, 0}, 0.6f, LayerMask::all(), "near", 0.55f},
      {"too short to reach", {0, 0}, {1, 0}, 0.5f, LayerMask::all(), "none", 0},
      {"a trigger on another layer, any mask", {0, 0}, {0, 1}, 5.0f, LayerMask::all(), "target", 0.55f},
      {"a trigger on the mask's layer", {0, 0}, {0, 1}, 5.0f, targetsOnly, "target", 0.55f},
      {"a layer off the mask is passed through", {0, 0}, {0, 1}, 5.0f, defaultOnly, "beyond", 1.55f},
      {"the origin inside a collider does not report it", {1, 0}, {1, 0}, 5.0f, LayerMask::all(), "far", 0.55f},
      {"the origin on a collider's edge does not report it", {1.45f, 0}, {1, 0}, 5.0f, LayerMask::all(), "far",
       0.1f},
      {"a rotated box's corner", {0, -0.5f}, {0, -1}, 5.0f, LayerMask::all(), "rotated", 1.5f - 0.70710678f},
      {"an offset box", {0, 0}, {-1, 0}, 5.0f, LayerMask::all(), "offset", 2.05f},
      {"a box scaled with its parent", {0, 3}, {-1, 0}, 5.0f, LayerMask::all(), "scaled", 1.1f},
      {"a collider that is not a trigger", {2.5f, 3}, {1, 0}, 5.0f, LayerMask::all(), "solid", 1.05f},
      {"a zero direction", {0, 0}, {0, 0}, 5.0f, LayerMask::all(), "none", 0},
      {"nothing on an empty mask", {0, 0}, {1, 0}, 5.0f, LayerMask(), "none", 0},
  };
  for (const Case& c : cases) {
    const auto hit = e.physics().raycast(c.from, c.dir, c.length, c.mask);
    EXPECT_STREQ(hit ? hit->collider->gameObject().name().c_str() : "none", c.expected) << c.name;
    if (!hit) continue;
    EXPECT_NEAR(hit->distance, c.distance, 1e-5f) << c.name;
    const float n = c.dir.length();
    const Vec2 point = c.from + c.dir * (c.distance / n);
    EXPECT_NEAR(hit->point.x, point.x, 1e-5f) << c.name;
    EXPECT_NEAR(hit->point.y, point.y, 1e-5f) << c.name;
  }
}

TEST_F(Queries, ProbesFromTheBoardPiecesSeeTheNeighbouringCellOnly) {
  // A probe 0.49 from a piece's centre, 0.5 long, as the board pieces cast them.
  struct Case {
    const char* name;
    Vec2 at;    // the other piece's centre, the probing piece standing at (0, 0)
    Vec2 size;
    float distance;  // < 0: not seen
  };
  const Case cases[] = {
      {"a wall or block next door", {1, 0}, {0.9f, 0.9f}, 0.06f},
      {"a pusher body next door", {1, 0}, {0.8f, 0.8f}, 0.11f},
      {"an arm body with its long side on the cell boundary", {1, 0}, {1.0f, 3.0f}, 0.01f},
      {"an arm body that holds the probe's origin", {1, 0}, {1.1f, 3.0f}, -1.0f},
      {"a block two cells away", {2, 0}, {0.9f, 0.9f}, -1.0f},
  };
  for (const Case& c : cases) {
    Engine local;
    GameObject& self = local.createObject("self");
    self.addComponent<engine::Collider>().size = {0.9f, 0.9f};
    GameObject& other = local.createObject("other");
    other.setPosition({c.at.x, c.at.y, 0.0f});
    other.addComponent<engine::Collider>().size = c.size;
    const auto hit = local.physics().raycast({0.49f, 0.0f}, {1.0f, 0.0f}, 0.5f, LayerMask::of("Default"));
    if (c.distance < 0.0f) {
      EXPECT_FALSE(hit) << c.name;
    } else {
      ASSERT_TRUE(hit) << c.name;
      EXPECT_EQ(&hit->collider->gameObject(), &other) << c.name;
      EXPECT_NEAR(hit->distance, c.distance, 1e-5f) << c.name;
    }
  }
}

TEST_F(Queries, CollidersEnteredAtTheSameDistanceGoToTheFrontMost) {
  GameObject& a = box("a", {1.0f, 0.0f});
  box("b", {1.0f, 0.0f});
  EXPECT_STREQ(hitName({0, 0}, {1, 0}, 2.0f), "b");  // created last
  the<engine::Collider>(a).sortingOrder = 1;
  EXPECT_STREQ(hitName({0, 0}, {1, 0}, 2.0f), "a");
}

TEST_F(Queries, APointQueryTakesTheHighestSortingOrderThenTheNewest) {
  box("back", {0.0f, 0.0f}, {2.0f, 2.0f});
  box("middle", {0.5f, 0.0f}, {2.0f, 2.0f});
  GameObject& front = box("front", {0.0f, 0.0f}, {0.5f, 0.5f});
  the<engine::Collider>(front).sortingOrder = 2;
  GameObject& marker = box("marker", {0.0f, 0.0f}, {0.2f, 0.2f});
  marker.setLayer(engine::layerIndex("Targets"));
  the<engine::Collider>(marker).sortingOrder = 5;
  box("later", {0.0f, 0.0f}, {0.5f, 0.5f});  // newest, but order 0
  const LayerMask defaultOnly = LayerMask::of("Default");

  struct Case {
    Vec2 at;
    LayerMask mask;
    const char* expected;
  };
  const Case cases[] = {
      {{0.0f, 0.0f}, defaultOnly, "front"},        // highest order on the mask
      {{0.0f, 0.0f}, LayerMask::all(), "marker"},  // a higher order on another layer
      {{-0.8f, 0.0f}, defaultOnly, "back"},        // only the back one holds it
      {{0.8f, 0.0f}, defaultOnly, "middle"},       // same order as back: the newer
      {{-1.0f, 0.0f}, defaultOnly, "back"},        // on the edge counts, the skin does not
      {{-1.005f, 0.0f}, defaultOnly, "none"},
      {{5.0f, 5.0f}, LayerMask::all(), "none"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(pointName(c.at, c.mask), c.expected) << "at (" << c.at.x << ", " << c.at.y << ")";

  front.setActive(false);
  EXPECT_STREQ(pointName({0.0f, 0.0f}, defaultOnly), "later");
  e.destroy(*e.findObject("later"));
  EXPECT_STREQ(pointName({0.0f, 0.0f}, defaultOnly), "middle");
}

TEST_F(Queries, FieldsEditedAfterCreationTakeEffectAtTheNextQuery) {
  // An arm body is created, then sized and placed; a query in between must not keep the old box.
  GameObject& body = e.createObject("Collider");
  auto& collider = body.addComponent<engine::Collider>();
  EXPECT_STREQ(hitName({2.0f, 0.0f}, {-1, 0}, 5.0f), "Collider");  // the default 1 x 1 box
  collider.size = {3.0f, 1.0f};  // no transform changes: only the field
  auto hit = e.physics().raycast({2.0f, 0.0f}, {-1, 0}, 5.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 0.5f, 1e-5f);
  collider.offset = {-1.0f, 0.0f};
  hit = e.physics().raycast({2.0f, 0.0f}, {-1, 0}, 5.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 1.5f, 1e-5f);
  collider.size = {-0.5f, 1.0f};  // a negative side counts as its length
  EXPECT_STREQ(pointName({-1.2f, 0.0f}), "Collider");
  EXPECT_STREQ(pointName({-1.3f, 0.0f}), "none");
}

TEST_F(Queries, OnlyTheCollidersOfChangedObjectsAreRefitted) {
  // Forty boxes in a row and a parent with two boxes below it: a query refits exactly the
  // colliders whose field, object or parent changed since the one before, and sees the change.
  // The edit count moves with every change, of an object without a collider too, and with
  // nothing else: not with a value assigned again, nor with queries and steps.
  for (int i = 0; i < 40; ++i) box("row", {static_cast<float>(i), 5.0f});
  GameObject& parent = e.createObject("parent");
  GameObject& left = e.createObject("left", &parent);
  GameObject& right = e.createObject("right", &parent);
  left.setLocalPosition({-1.0f, 0.0f, 0.0f});
  right.setLocalPosition({1.0f, 0.0f, 0.0f});
  auto& leftBox = left.addComponent<engine::Collider>();
  right.addComponent<engine::Collider>();
  GameObject& bare = e.createObject("bare", &parent);  // no collider, as a probe point
  steps(1);
  std::uint64_t editsAfterChange = 0;
  const auto refitsFor = [&](const std::function<void()>& change) {
    const std::uint64_t before = e.physics().refits();
    const std::uint64_t editsBefore = e.physics().edits();
    change();
    editsAfterChange = e.physics().edits();
    e.physics().overlapPoint({0.0f, 0.0f});
    return std::pair{e.physics().refits() - before, editsAfterChange != editsBefore};
  };
  struct Case {
    const char* change;
    std::function<void()> apply;
    std::uint64_t refits;
    bool edits;  // whether the edit count moved
    Vec2 at;
    const char* found;  // the collider at `at` afterwards
    float entered;      // where the ray from (-10, 0) along x enters its first box (-1: none)
  };
  const Case cases[] = {
      {"nothing", [] {}, 0, false, {3.0f, 0.0f}, "none", 8.5f},
      {"the parent moved", [&] { parent.setPosition({2.0f, 0.0f, 0.0f}); }, 2, true, {3.0f, 0.0f}, "right", 10.5f},
      {"a size assigned its own value", [&] { leftBox.size = leftBox.size.value(); }, 0, false, {-1.0f, 0.0f}, "none", 10.5f},
      {"a size grown", [&] { leftBox.size = {5.0f, 1.0f}; }, 1, true, {-1.0f, 0.0f}, "left", 8.5f},
      {"an offset", [&] { leftBox.offset = {-4.0f, 0.0f}; }, 1, true, {-5.0f, 0.0f}, "left", 4.5f},
      {"a child turned by nothing", [&] { left.setRotation(0.0f); }, 0, false, {-5.0f, 0.0f}, "left", 4.5f},
      {"a child's layer", [&] { left.setLayer(engine::layerIndex("UI")); }, 1, true, {-5.0f, 0.0f}, "left", 4.5f},
      {"the parent hidden", [&] { parent.setActive(false); }, 2, true, {3.0f, 0.0f}, "none", -1.0f},
      {"the parent shown", [&] { parent.setActive(true); }, 2, true, {3.0f, 0.0f}, "right", 4.5f},
      {"a row box moved", [&] { e.findObject("row")->setPosition({8.0f, 0.0f, 0.0f}); }, 1, true, {8.0f, 0.0f}, "row", 4.5f},
      {"a box destroyed", [&] { e.destroy(right); }, 1, true, {3.0f, 0.0f}, "none", 4.5f},
      {"a box's order", [&] { leftBox.sortingOrder = 3; }, 1, true, {-5.0f, 0.0f}, "left", 4.5f},
      {"an object without a collider moved", [&] { bare.setLocalPosition({0.0f, 3.0f, 0.0f}); }, 0, true, {-5.0f, 0.0f}, "left", 4.5f},
      {"a box added", [&] { box("added", {20.0f, 0.0f}); }, 1, true, {20.0f, 0.0f}, "added", 4.5f},
  };
  for (const Case& c : cases) {
    const auto [refits, edited] = refitsFor(c.apply);
    EXPECT_EQ(refits, c.refits) << c.change;
    EXPECT_EQ(edited, c.edits) << c.change;
    EXPECT_STREQ(pointName(c.at), c.found) << c.change;
    // The same ray after every change: an answer kept from before a change must not be given.
    const auto hit = e.physics().raycast({-10.0f, 0.0f}, {1.0f, 0.0f}, 30.0f, LayerMask::all());
    EXPECT_NEAR(hit ? hit->distance : -1.0f, c.entered, 1e-4f) << c.change;
    EXPECT_EQ(e.physics().edits(), editsAfterChange) << c.change << ": a query moved the edit count";
    steps(1);  // frees what was destroyed, which is an edit
    const std::uint64_t settled = e.physics().edits();
    steps(2);
    EXPECT_EQ(e.physics().edits(), settled) << c.change << ": a step with no change moved the edit count";
  }
}

TEST_F(Queries, ARayAskedAgainFollowsAnOrderChangeBetweenTwins) {
  // Two equal boxes in one place: the ray enters both at once and the front one is named; the
  // answer kept for that ray must follow a change of which is in front.
  box("older", {0.0f, 0.0f});
  GameObject& newer = box("newer", {0.0f, 0.0f});
  EXPECT_STREQ(hitName({-5.0f, 0.0f}, {1, 0}, 10.0f), "newer");
  the<engine::Collider>(*e.findObject("older")).sortingOrder = 1;
  EXPECT_STREQ(hitName({-5.0f, 0.0f}, {1, 0}, 10.0f), "older");
  the<engine::Collider>(newer).sortingOrder = 2;
  EXPECT_STREQ(hitName({-5.0f, 0.0f}, {1, 0}, 10.0f), "newer");
}

// Random edits of every kind that a query reads (place, size, turn, shown state, layer, order,
// destruction and creation), near the rays and far off the board, each followed by the same fixed
// rays: every answer, kept or cast, must equal that of a fresh world holding the same boxes.
TEST_F(Queries, KeptRayAnswersEqualAFreshWorldsAfterEveryKindOfEdit) {
  struct Spec {
    int id;
    Vec2 at;
    Vec2 size;
    float angle;
    bool ui;
    int order;
    bool shown;
  };
  std::mt19937 rng(7);
  const auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  // Places on the board's cells and halves, with an occasional one outside the stamped grid.
  const auto place = [&]() -> Vec2 {
    if (std::uniform_int_distribution<int>(0, 9)(rng) == 0) return {real(30.0f, 45.0f), real(-45.0f, 45.0f)};
    return {std::round(real(-1.0f, 7.0f) * 2.0f) / 2.0f, std::round(real(-1.0f, 9.0f) * 2.0f) / 2.0f};
  };
  const auto randomSpec = [&](int id) {
    return Spec{id, place(), {real(0.04f, 1.5f), real(0.04f, 1.5f)}, 0.0f, false, 0, true};
  };
  const auto build = [](Engine& world, const Spec& s) -> GameObject& {
    GameObject& o = world.createObject("box" + std::to_string(s.id));
    o.setPosition({s.at.x, s.at.y, 0.0f});
    o.setRotation(s.angle);
    o.setLayer(engine::layerIndex(s.ui ? "UI" : "Default"));
    o.setActive(s.shown);
    auto& c = o.addComponent<engine::Collider>();
    c.size = s.size;
    c.sortingOrder = s.order;
    return o;
  };
  std::vector<Spec> specs;
  std::vector<GameObject*> objects;
  int nextId = 0;
  for (int i = 0; i < 40; ++i) {
    specs.push_back(randomSpec(nextId++));
    objects.push_back(&build(e, specs.back()));
  }
  struct Ray {
    Vec2 from;
    Vec2 dir;
    float length;
  };
  std::vector<Ray> rays;
  const Vec2 dirs[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.6f, 0.8f}};
  for (int i = 0; i < 80; ++i)
    rays.push_back({{real(-1.0f, 7.0f), real(-1.0f, 9.0f)}, dirs[i % 5], i % 7 == 0 ? 60.0f : real(0.3f, 2.0f)});
  const LayerMask masks[] = {LayerMask::all(), LayerMask::of("Default")};

  for (int round = 0; round < 300; ++round) {
    const std::size_t k = std::uniform_int_distribution<std::size_t>(0, specs.size() - 1)(rng);
    Spec& s = specs[k];
    GameObject& o = *objects[k];
    switch (std::uniform_int_distribution<int>(0, 6)(rng)) {
      case 0: s.at = real(0.0f, 1.0f) < 0.5f ? place() : Vec2{s.at.x + 0.095f, s.at.y}; o.setPosition({s.at.x, s.at.y, 0.0f}); break;
      case 1: s.size = {real(0.04f, 3.0f), real(0.04f, 1.0f)}; the<engine::Collider>(o).size = s.size; break;
      case 2: s.angle = real(-3.2f, 3.2f); o.setRotation(s.angle); break;
      case 3: s.shown = !s.shown; o.setActive(s.shown); break;
      case 4: s.ui = !s.ui; o.setLayer(engine::layerIndex(s.ui ? "UI" : "Default")); break;
      case 5: s.order = std::uniform_int_distribution<int>(-2, 2)(rng); the<engine::Collider>(o).sortingOrder = s.order; break;
      default:
        e.destroy(o);
        e.tick(0.0f);  // freed at the end of the frame
        specs.erase(specs.begin() + static_cast<std::ptrdiff_t>(k));
        objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(k));
        specs.push_back(randomSpec(nextId++));
        objects.push_back(&build(e, specs.back()));
    }
    if (round % 3 == 0) steps(1);
    Engine fresh;
    for (const Spec& f : specs) build(fresh, f);
    for (const Ray& r : rays)
      for (const LayerMask mask : masks) {
        const auto kept = e.physics().raycast(r.from, r.dir, r.length, mask);
        const auto cast = fresh.physics().raycast(r.from, r.dir, r.length, mask);
        ASSERT_EQ(kept.has_value(), cast.has_value()) << "round " << round;
        if (!kept) continue;
        ASSERT_EQ(kept->collider->gameObject().name(), cast->collider->gameObject().name()) << "round " << round;
        ASSERT_EQ(kept->distance, cast->distance) << "round " << round;
      }
  }
}

TEST_F(Queries, QueriesInsideContactHandlersSeeTheMovesMadeBeforeThem) {
  // A begin handler moves its object, then casts: the ray sees the new place, and the next world
  // step ends the contact that the move broke.
  GameObject& a = watched("A", {0.0f, 0.0f});
  watched("B", {0.5f, 0.0f});
  float seen = -1.0f;
  the<ContactJournal>(a).onBegin = [&](GameObject&) {
    a.setPosition({-3.0f, 0.0f, 0.0f});
    const auto hit = e.physics().raycast({-5.0f, 0.0f}, {1.0f, 0.0f}, 10.0f);
    if (hit && hit->collider->gameObject().name() == "A") seen = hit->distance;
  };
  steps(2);
  EXPECT_NEAR(seen, 1.55f, 1e-5f);
  EXPECT_EQ(taken(), (std::vector<std::string>{"1 A+B", "1 B+A", "2 A-B", "2 B-A"}));
}

}  // namespace
}  // namespace physics_test
