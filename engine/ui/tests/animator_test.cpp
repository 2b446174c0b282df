// Animation controllers: triggers held until reset, and the state the front end draws, through a
// pusher arm's extend, stay out, retract and rest.
#include <gtest/gtest.h>

#include "engine/ui/animator.h"
#include "ui_fixture.h"

namespace {

using engine::Animator;

using AnimatorTriggers = ui_test::UiTest;

TEST_F(AnimatorTriggers, TheLatestTriggerStillSetIsTheState) {
  auto& anim = make("PushRight 1").addComponent<Animator>();
  EXPECT_EQ(anim.state(), "Idle");
  EXPECT_FALSE(anim.isSet("rotate"));

  anim.setTrigger("rotate");  // every extension step
  anim.setTrigger("rotate");
  EXPECT_TRUE(anim.isSet("rotate"));
  EXPECT_EQ(anim.state(), "rotate");
  EXPECT_EQ(anim.triggers().size(), 1u) << "setting it again adds nothing";

  anim.resetTrigger("rotate");  // retraction begins
  anim.setTrigger("return");
  EXPECT_FALSE(anim.isSet("rotate"));
  EXPECT_EQ(anim.state(), "return");

  anim.resetTrigger("return");  // the arm is home
  EXPECT_EQ(anim.state(), "Idle");
  anim.resetTrigger("return");  // resetting an unset trigger is harmless
  EXPECT_TRUE(anim.triggers().empty());
}

TEST_F(AnimatorTriggers, ResettingAnOlderTriggerLeavesTheStateAndSettingItAgainReturnsToIt) {
  auto& anim = make("PushUp 1").addComponent<Animator>();
  anim.setTrigger("rotate");
  anim.setTrigger("return");
  anim.setTrigger("rotate");
  EXPECT_EQ(anim.state(), "rotate");
  anim.resetTrigger("return");
  EXPECT_EQ(anim.state(), "rotate");
  EXPECT_TRUE(anim.isSet("rotate"));
}

TEST_F(AnimatorTriggers, TheStateClockRunsInGameTimeAndRestartsOnlyWithANewState) {
  auto& anim = make("PushLeft 1").addComponent<Animator>();
  frames(1);
  anim.setTrigger("rotate");
  e.run(5, 0.1f);
  EXPECT_NEAR(anim.stateTime(), 0.5f, 1e-4f);
  anim.setTrigger("rotate");
  EXPECT_NEAR(anim.stateTime(), 0.5f, 1e-4f) << "the same state goes on";
  e.time().timeScale = 0.0f;
  e.run(5, 0.1f);
  EXPECT_NEAR(anim.stateTime(), 0.5f, 1e-4f) << "a paused game freezes the animation";
  anim.resetTrigger("rotate");
  anim.setTrigger("return");
  EXPECT_EQ(anim.stateTime(), 0.0f);
}

}  // namespace
