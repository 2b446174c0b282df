// The page scroller on a real scroll area, driven by real drags: its snap positions, the page a
// release eases to, ties, stopping, the pause, one page and an axis that does not scroll.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_rect.h"
#include "menus/scroll_rect_snap_script.h"
#include "menus/ui_build.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class PageScroller : public ::testing::Test {
protected:
  PageScroller() {
    engine::GameObject& canvas = menus::canvasRoot(engine, "Canvas");
    engine::GameObject& view = menus::uiBox(engine, canvas, "Scroll View", {0.0f, 0.0f}, {820.0f, 1000.0f});
    scroll = &view.addComponent<engine::ScrollRect>();
    scroll->vertical = false;
    snap = &view.addComponent<ScrollRectSnapScript>();
    content = &menus::uiFill(engine, view, "Content");
    contentRect = content->getComponent<engine::UiRect>();
    contentRect->sizeDelta = {1000.0f, 0.0f};
    content->setLocalPosition({500.0f, 0.0f, 0.0f});  // the left end: position 0
    scroll->content = content;
    engine.tick(kFrame);
  }

  float position() const { return scroll->horizontalNormalizedPosition(); }
  // A real drag that lets go at normalised position `at` (from 0, over the 1000 hidden units).
  void releaseAt(float at) {
    const float from = position();
    scroll->beginDrag({0.0f, 0.0f});
    scroll->drag({-(at - from) * 1000.0f, 0.0f});
    scroll->endDrag();
  }
  // Frames until the ease ends (at most 10 s).
  int easeOut() {
    int frames = 0;
    while (snap->LerpH && frames < 600) {
      engine.tick(kFrame);
      ++frames;
    }
    return frames;
  }

  engine::Engine engine;
  engine::ScrollRect* scroll = nullptr;
  ScrollRectSnapScript* snap = nullptr;
  engine::GameObject* content = nullptr;
  engine::UiRect* contentRect = nullptr;
};

TEST_F(PageScroller, PagesSitEvenlyFromZeroToOne) {
  struct Case {
    int screens;
    std::vector<float> points;
  };
  const Case cases[] = {
      {3, {0.0f, 0.5f, 1.0f}}, {5, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}}, {2, {0.0f, 1.0f}}, {1, {0.0f}},
      {0, {0.0f}},  // no pages: the last list stays, with its first entry 0
  };
  for (const Case& c : cases) {
    snap->screens = c.screens;
    engine.tick(kFrame);
    EXPECT_EQ(snap->points, c.points) << c.screens << " screens";
  }
  snap->screens = 3;
  engine.tick(kFrame);
  snap->screens = -1;
  engine.tick(kFrame);
  EXPECT_EQ(snap->points, (std::vector<float>{0.0f, 0.5f, 1.0f}));
}

TEST_F(PageScroller, TheNearestEntryWinsAndATieGoesToTheLowerIndex) {
  const std::vector<float> three{0.0f, 0.5f, 1.0f};
  EXPECT_EQ(ScrollRectSnapScript::FindNearest(0.3f, three), 1);
  EXPECT_EQ(ScrollRectSnapScript::FindNearest(0.25f, three), 0);
  EXPECT_EQ(ScrollRectSnapScript::FindNearest(0.75f, three), 1);
  EXPECT_EQ(ScrollRectSnapScript::FindNearest(1.4f, three), 2);
  EXPECT_EQ(ScrollRectSnapScript::FindNearest(-0.2f, three), 0);
  EXPECT_EQ(ScrollRectSnapScript::FindNearest(0.5f, {}), 0);
  EXPECT_EQ(ScrollRectSnapScript::FindNearest(std::nanf(""), three), 0);
}

TEST_F(PageScroller, AReleaseEasesToTheNearestPage) {
  struct Case {
    int screens;
    float release, page;
  };
  for (const Case c : {Case{3, 0.3f, 0.5f}, Case{3, 0.25f, 0.0f}, Case{3, 0.9f, 1.0f}, Case{5, 0.4f, 0.5f},
                       Case{5, 0.37f, 0.25f}}) {
    snap->screens = c.screens;
    engine.tick(kFrame);
    releaseAt(c.release);
    EXPECT_EQ(snap->targetH, c.page) << c.release;
    EXPECT_LT(easeOut(), 600) << c.release << ": the ease ends";
    EXPECT_NEAR(position(), c.page, 1e-5f) << c.release;
  }
}

TEST_F(PageScroller, TheScrollAreaStopsDeadOnRelease) {
  EXPECT_FALSE(scroll->inertia);
}

TEST_F(PageScroller, EachFrameClosesAShareOfTheDistanceSetByElasticity) {
  snap->screens = 3;
  engine.tick(kFrame);
  releaseAt(0.3f);
  engine.tick(kFrame);
  // elasticity 0.1 x 30 x 1/60 = 5% of the remaining 0.2 per frame.
  EXPECT_NEAR(position(), 0.3f + 0.2f * 0.05f, 1e-5f);
}

TEST_F(PageScroller, ANewDragStopsTheEaseAtOnce) {
  snap->screens = 3;
  engine.tick(kFrame);
  releaseAt(0.3f);
  engine.run(5, kFrame);
  ASSERT_TRUE(snap->LerpH);
  scroll->beginDrag({0.0f, 0.0f});
  EXPECT_FALSE(snap->LerpH);
  const float held = position();
  engine.run(10, kFrame);
  EXPECT_EQ(position(), held);
}

TEST_F(PageScroller, NoProgressWhileTheTimeScaleIsZero) {
  snap->screens = 3;
  engine.tick(kFrame);
  releaseAt(0.3f);
  engine.time().timeScale = 0.0f;
  engine.run(30, kFrame);
  EXPECT_TRUE(snap->LerpH);
  EXPECT_NEAR(position(), 0.3f, 1e-6f);
  engine.time().timeScale = 1.0f;
  EXPECT_LT(easeOut(), 600);
  EXPECT_NEAR(position(), 0.5f, 1e-5f);
}

TEST_F(PageScroller, AnAreaThatScrollsOnlyAcrossNeverEasesUpOrDown) {
  snap->snapInV = true;
  releaseAt(0.6f);
  EXPECT_TRUE(snap->LerpH);
  EXPECT_FALSE(snap->LerpV);
}

TEST_F(PageScroller, OnePageSnapsToZeroAndTheEaseEnds) {
  snap->screens = 1;
  engine.tick(kFrame);
  releaseAt(0.6f);
  EXPECT_EQ(snap->targetH, 0.0f);
  EXPECT_LT(easeOut(), 600);
  EXPECT_NEAR(position(), 0.0f, 1e-5f);

  contentRect->sizeDelta = {0.0f, 0.0f};  // nothing to scroll
  engine.tick(kFrame);
  snap->DragEnd();
  EXPECT_EQ(snap->targetH, 0.0f);
  engine.tick(kFrame);
  EXPECT_FALSE(snap->LerpH) << "a page that cannot move is already there";
}

}  // namespace

namespace {

// The wheel: one page a notch from the page shown, eased to as a release is; a notch while easing
// counts from the page being eased to; the ends hold; the pause holds the ease.
TEST_F(PageScroller, EachWheelNotchEasesOnePageOnAndTheEndsHold) {
  snap->screens = 5;
  auto& input = dynamic_cast<engine::ScriptedInput&>(engine.inputSource());
  const auto notch = [&](float x, float y) {
    engine::FrameInput f;
    f.wheel = {x, y};
    input.push(f);
    engine.tick(kFrame);
  };
  notch(0.0f, -1.0f);  // towards the player: the next page
  EXPECT_TRUE(snap->LerpH);
  EXPECT_FLOAT_EQ(snap->targetH, 0.25f);
  notch(0.0f, -1.0f);  // again, while easing: the page after the one eased to
  EXPECT_FLOAT_EQ(snap->targetH, 0.5f);
  easeOut();
  EXPECT_NEAR(position(), 0.5f, 1e-4f);
  notch(0.0f, 3.0f);  // three away: back past the first page, held at it
  EXPECT_FLOAT_EQ(snap->targetH, 0.0f);
  notch(2.0f, 0.0f);  // a sideways wheel to the right: two pages on
  EXPECT_FLOAT_EQ(snap->targetH, 0.5f);
  easeOut();
  notch(0.0f, -9.0f);
  EXPECT_FLOAT_EQ(snap->targetH, 1.0f);
  engine.time().timeScale = 0.0f;
  const float paused = position();
  for (int i = 0; i < 10; ++i) engine.tick(kFrame);
  EXPECT_EQ(position(), paused) << "the wheel's ease ran while the time scale was 0";
  EXPECT_FALSE(snap->LerpV) << "an area that does not scroll up or down eased that way";
}

}  // namespace
