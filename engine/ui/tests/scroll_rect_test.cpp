// Scroll areas: normalised positions over the scroll range, drags, the elastic edge, inertia, and
// the drag events passed to listeners on the same object.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/drag_listener.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_rect.h"
#include "ui_fixture.h"

namespace {

using engine::ScrollRect;
using engine::Vec2;

// Records the drag events it receives, in order.
struct DragJournal : engine::Component, engine::DragListener {
  std::vector<std::string> events;
  void onBeginDrag() override { events.push_back("begin"); }
  void onDrag() override { events.push_back("drag"); }
  void onEndDrag() override { events.push_back("end"); }
};

// A horizontal scroll area 1000 wide showing a content 3000 wide pivoted at its left edge: the
// content's x runs from -500 (left end, position 0) to -2500 (right end, position 1).
class ScrollArea : public ui_test::UiTest {
protected:
  ScrollArea() : area(make("Scroll View")), content(make("ContainsContent", &area)) {
    area.addComponent<engine::UiRect>().sizeDelta = {1000, 600};
    box = &content.addComponent<engine::UiRect>();
    box->sizeDelta = {3000, 600};
    box->pivot = {0.0f, 0.5f};
    content.setLocalPosition({-500, 0, 0});
    scroll = &area.addComponent<ScrollRect>();
    scroll->content = &content;
    scroll->vertical = false;
    journal = &area.addComponent<DragJournal>();
    frames(1);  // starts the components
  }
  float x() const { return content.localPosition().x; }
  // Drags from the middle by `dx`, one step per frame, then lets go.
  void fling(float dx, int steps) {
    scroll->beginDrag({500, 500});
    for (int i = 1; i <= steps; ++i) {
      scroll->drag({500 + dx * static_cast<float>(i) / static_cast<float>(steps), 500});
      frames(1);
    }
    scroll->endDrag();
  }

  engine::GameObject& area;
  engine::GameObject& content;
  engine::UiRect* box = nullptr;
  ScrollRect* scroll = nullptr;
  DragJournal* journal = nullptr;
};

TEST_F(ScrollArea, NormalisedPositionsSpanTheScrollRange) {
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
  scroll->setHorizontalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(x(), -1500);
  scroll->setHorizontalNormalizedPosition(1.0f);
  EXPECT_FLOAT_EQ(x(), -2500);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1.0f);
  scroll->setHorizontalNormalizedPosition(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(x(), -2500) << "a position of not-a-number changes nothing";

  // The content is as tall as the viewport: no vertical range, reads 0, ignores writes.
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
  scroll->setVerticalNormalizedPosition(1.0f);
  EXPECT_FLOAT_EQ(content.localPosition().y, 0.0f);

  // Another pivot moves the numbers, not the meaning: position 0 puts the left edges flush.
  box->pivot = {1.0f, 0.5f};
  scroll->setHorizontalNormalizedPosition(0.0f);
  EXPECT_FLOAT_EQ(scroll->contentBox().min.x, scroll->viewBox().min.x);
  scroll->setHorizontalNormalizedPosition(1.0f);
  EXPECT_FLOAT_EQ(scroll->contentBox().max().x, scroll->viewBox().max().x);
}

TEST_F(ScrollArea, AContentOutsideTheViewportIsASetUpError) {
  content.setParent(nullptr);
  EXPECT_THROW(scroll->horizontalNormalizedPosition(), std::logic_error);
}

TEST_F(ScrollArea, ADragMovesTheContentByThePointersTravelAlongScrollingAxesAndTellsListeners) {
  EXPECT_TRUE(scroll->beginDrag({500, 500}));
  EXPECT_TRUE(scroll->drag({450, 650}));
  EXPECT_TRUE(scroll->drag({300, 700}));
  EXPECT_TRUE(scroll->endDrag());
  EXPECT_FLOAT_EQ(x(), -700);
  EXPECT_FLOAT_EQ(content.localPosition().y, 0) << "the area does not scroll vertically";
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.1f);
  EXPECT_EQ(journal->events, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
  EXPECT_FALSE(scroll->drag({0, 0})) << "no drag without a begin";
  EXPECT_FALSE(scroll->endDrag());
}

TEST_F(ScrollArea, AHiddenAreaRefusesDrags) {
  area.setActive(false);
  EXPECT_FALSE(scroll->beginDrag({500, 500}));
  EXPECT_FALSE(scroll->drag({100, 500}));
  EXPECT_FLOAT_EQ(x(), -500);
  EXPECT_TRUE(journal->events.empty());
}

TEST_F(ScrollArea, AThrowingListenerIsLoggedAndTheOthersStillHearTheEvent) {
  struct Broken : engine::Component, engine::DragListener {
    void onEndDrag() override { throw std::runtime_error("points not built"); }
  };
  area.addComponent<Broken>();
  auto& late = area.addComponent<DragJournal>();
  frames(1);
  engine::LogCapture log;
  scroll->beginDrag({500, 500});
  scroll->endDrag();
  EXPECT_EQ(log.count("exception in onEndDrag of 'Scroll View'"), 1);
  EXPECT_EQ(late.events, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(ScrollArea, PullingPastAnEdgeIsDampedAndTheContentSpringsBackWithoutOvershoot) {
  scroll->beginDrag({500, 500});
  scroll->drag({900, 500});  // 400 past the left end
  const float stretched = x() + 500;
  EXPECT_NEAR(stretched, (1 - 1 / (400 * 0.55f / 1000 + 1)) * 1000, 0.01f) << "rubber band";
  EXPECT_LT(scroll->horizontalNormalizedPosition(), 0.0f) << "reads beyond 0 while stretched";
  scroll->endDrag();
  float last = x();
  for (int f = 1; f <= 60; ++f) {
    frames(1);
    EXPECT_LE(x(), last) << "frame " << f;
    EXPECT_GE(x(), -500) << "frame " << f;
    last = x();
    if (f == 12) {
      EXPECT_LT(x() + 500, stretched * 0.25f) << "most of the way back in 0.2 s";
    }
  }
  EXPECT_EQ(x(), -500) << "rests exactly on the edge";
  EXPECT_EQ(scroll->velocity.x, 0.0f);
}

TEST_F(ScrollArea, AReleasedFlingGlidesOnInRealTimeAndComesToRest) {
  fling(-200, 2);  // 100 units a frame, to the left
  EXPECT_FLOAT_EQ(x(), -700);
  EXPECT_LT(scroll->velocity.x, -1000.0f);
  e.time().timeScale = 0.0f;  // a paused game does not stop a menu's scrolling
  float last = x();
  float lastStep = std::numeric_limits<float>::infinity();
  int moving = 0;
  for (int f = 0; f < 600 && scroll->velocity.x != 0.0f; ++f, ++moving) {
    frames(1);
    const float step = last - x();
    if (scroll->velocity.x != 0.0f) {
      EXPECT_GT(step, 0.0f) << "frame " << f;
    }
    EXPECT_LE(step, lastStep) << "decelerates, frame " << f;
    last = x();
    lastStep = step;
  }
  EXPECT_EQ(scroll->velocity.x, 0.0f) << "comes to rest";
  EXPECT_GT(moving, 60);
  EXPECT_GT(-700 - x(), 700.0f);
  EXPECT_LT(-700 - x(), 1100.0f);
  frames(10);
  EXPECT_EQ(x(), last) << "stays at rest";
}

TEST_F(ScrollArea, WithoutInertiaAReleasedDragStopsAtOnce) {
  scroll->inertia = false;
  fling(-200, 2);
  frames(30);
  EXPECT_FLOAT_EQ(x(), -700);
  EXPECT_EQ(scroll->velocity.x, 0.0f);
}

TEST_F(ScrollArea, AFlingPastTheEndOvershootsThenSettlesExactlyOnTheEdge) {
  content.setLocalPosition({-2300, 0, 0});
  fling(-200, 2);  // ends on the right end, still moving
  float furthest = x();
  for (int f = 0; f < 120; ++f) {
    frames(1);
    furthest = std::min(furthest, x());
  }
  EXPECT_LT(furthest, -2500.0f) << "the glide carries past the end";
  EXPECT_EQ(x(), -2500);
  EXPECT_EQ(scroll->velocity.x, 0.0f);
}

TEST_F(ScrollArea, ClampedContentNeverLeavesTheRange) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->beginDrag({500, 500});
  scroll->drag({900, 500});
  EXPECT_FLOAT_EQ(x(), -500);
  scroll->endDrag();
  content.setLocalPosition({-2300, 0, 0});
  fling(-200, 2);
  frames(60);
  EXPECT_FLOAT_EQ(x(), -2500);
  EXPECT_EQ(scroll->velocity.x, 0.0f);
}

// A listener that snaps to the nearest half when a drag ends, as a page scroller does.
struct HalfSnapper : engine::Component, engine::DragListener {
  ScrollRect* scroll = nullptr;
  void onStart() override {
    scroll = gameObject().getComponent<ScrollRect>();
    if (scroll) scroll->inertia = false;
  }
  void onEndDrag() override {
    if (scroll) scroll->setHorizontalNormalizedPosition(std::round(scroll->horizontalNormalizedPosition() * 2) / 2);
  }
};

TEST_F(ScrollArea, AListenerOnTheSameObjectCanPlaceTheContentWhenADragEnds) {
  area.addComponent<HalfSnapper>();
  frames(1);
  scroll->beginDrag({500, 500});
  scroll->drag({-200, 500});  // position 0.35
  frames(1);
  scroll->endDrag();
  frames(30);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.5f);
}

}  // namespace
