// Position tweens: playing forwards and backwards, reset to the start, the clock they follow,
// and the repeating styles.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/position_tween.h"
#include "ui_fixture.h"

namespace {

using engine::PositionTween;
using engine::Vec3;

// A demonstration pusher sliding from x 0 to x 300 in one second.
class Tween : public ui_test::UiTest {
protected:
  // The tween is made from `pusher`, so `pusher` has to stay declared before it: members are
  // initialised in the order of declaration.
  Tween() : pusher(make("pushdown1")), tween(pusher.addComponent<PositionTween>()) {
    tween.from = {0, 0, 0};
    tween.to = {300, 0, 0};
    tween.duration = 1.0f;
  }
  float x() const { return pusher.localPosition().x; }
  // Runs frames of 0.1 s.
  void tenths(int n) { e.run(n, 0.1f); }

  engine::GameObject& pusher;
  PositionTween& tween;
};

TEST_F(Tween, PlaysForwardToTheEndThenStopsAndReportsOnce) {
  int finished = 0;
  tween.onFinished.push_back([&] { ++finished; });
  tween.reset();
  tween.playForward();
  tenths(5);
  EXPECT_NEAR(x(), 150, 1e-3f);
  EXPECT_TRUE(tween.playing());
  // Eleven tenths in all, one more than the duration, so that rounding in the summed steps cannot
  // leave the tween just short of its end. The surplus must not carry it past 300.
  tenths(6);
  EXPECT_EQ(pusher.localPosition(), (Vec3{300, 0, 0})) << "lands exactly on `to`";
  EXPECT_FALSE(tween.playing());
  EXPECT_EQ(finished, 1);
  tenths(5);
  EXPECT_EQ(finished, 1);
}

TEST_F(Tween, PlayingBackwardsRunsFromWhereItIsBackToTheStart) {
  tween.playForward();
  tenths(11);
  ASSERT_EQ(x(), 300);
  tween.playBackwards();
  // Going back starts from the end, so 0.3 s leaves 0.7 of the way: 210.
  tenths(3);
  EXPECT_NEAR(x(), 210, 1e-3f);
  EXPECT_FALSE(tween.forwards());
  tenths(8);
  EXPECT_EQ(x(), 0);
  EXPECT_FALSE(tween.playing());
  EXPECT_EQ(tween.factor(), 0.0f);
}

TEST_F(Tween, ResetReturnsToTheStartAndKeepsPlayingIfItWas) {
  pusher.setLocalPosition({999, 5, 0});
  tween.reset();
  EXPECT_EQ(pusher.localPosition(), (Vec3{0, 0, 0})) << "placed at `from` at once";
  EXPECT_FALSE(tween.playing()) << "a stopped tween stays stopped";
  tween.playForward();
  // Four tenths forwards and one back leave the tween at 90, still playing, so the 60 below can
  // only come from a restart at 0.
  tenths(4);
  tween.playBackwards();
  tenths(1);
  tween.reset();
  EXPECT_TRUE(tween.forwards()) << "reset plays forwards again";
  tenths(2);
  EXPECT_NEAR(x(), 60, 1e-3f) << "a playing tween starts over";
}

TEST_F(Tween, FollowsRealTimeUnlessToldToFollowGameTime) {
  e.time().timeScale = 0.0f;  // a menu has paused the game
  tween.playForward();
  tenths(2);
  EXPECT_NEAR(x(), 60, 1e-3f);
  tween.ignoreTimeScale = false;
  tenths(2);
  EXPECT_NEAR(x(), 60, 1e-3f) << "stands still in paused game time";
  // Half speed turns 0.2 s of real time into 0.1 s of game time, which adds 30 to the 60 already
  // covered.
  e.time().timeScale = 0.5f;
  tenths(2);
  EXPECT_NEAR(x(), 90, 1e-3f);
}

TEST_F(Tween, EasingShapesTheWayButNotTheEnds) {
  tween.easing = engine::Easing::EaseIn;
  tween.playForward();
  tenths(5);
  // EaseIn squares the progress here: 0.5 * 0.5 * 300 = 75.
  EXPECT_NEAR(x(), 75, 1e-3f) << "a quarter of the way at half time";
  tenths(6);
  EXPECT_EQ(x(), 300);
}

TEST_F(Tween, RepeatingStylesTurnOrWrapAtTheEnds) {
  struct Case {
    PositionTween::Style style;
    std::vector<float> xs;  // after each 0.3 s
  };
  // At 1.2 s PingPong has turned and is 0.2 back from the end, at 240, while Loop has wrapped to
  // 0.2 from the start, at 60.
  const Case cases[] = {
      {PositionTween::Style::PingPong, {90, 180, 270, 240, 150, 60, 30, 120}},
      {PositionTween::Style::Loop, {90, 180, 270, 60, 150, 240, 30}},
  };
  for (const Case& c : cases) {
    tween.style = c.style;
    // The same tween serves both styles and is still playing after the first, so each case has to
    // start from a reset.
    tween.reset();
    tween.playForward();
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
      tenths(3);
      EXPECT_NEAR(x(), c.xs[i], 1e-2f) << "style " << static_cast<int>(c.style) << ", step " << i;
    }
    EXPECT_TRUE(tween.playing());
  }
}

}  // namespace
