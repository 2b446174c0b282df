// Buttons: bindings with and without an argument run in order, only on a clickable button, each
// guarded so that one throwing handler leaves the others to run.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "ui_fixture.h"

namespace {

using engine::Button;
using ui_test::UiTest;

using ButtonClick = UiTest;

// Bindings run first to last, each called with the argument it was bound with. The argument is
// kept as an optional: empty for a handler bound without one, so comparing it with 250 would also
// fail if nothing had been stored.
TEST_F(ButtonClick, RunsEveryBindingInTheOrderBoundWithItsArgument) {
  auto& button = make("btnBuy").addComponent<Button>();
  std::vector<std::string> calls;
  button.bind([&] { calls.push_back("click sound"); });
  button.bind([&](int price) { calls.push_back("buy " + std::to_string(price)); }, 250);
  button.bind([&](int pack) { calls.push_back("pack " + std::to_string(pack)); }, 3);
  EXPECT_TRUE(button.click());
  EXPECT_EQ(calls, (std::vector<std::string>{"click sound", "buy 250", "pack 3"}));
  ASSERT_EQ(button.bindings().size(), 3u);
  EXPECT_FALSE(button.bindings()[0].argument.has_value());
  EXPECT_EQ(button.bindings()[1].argument, 250);
}

TEST_F(ButtonClick, TakesNoClickWhenItCannotBeClicked) {
  // The spoil lambdas capture nothing, which lets them convert to plain function pointers;
  // whatever they change has to come in as a parameter.
  struct Case {
    const char* what;
    void (*spoil)(engine::Engine&, engine::GameObject& panel, Button&);
  };
  const Case cases[] = {
      {"not interactable", [](engine::Engine&, engine::GameObject&, Button& b) { b.interactable = false; }},
      {"switched off", [](engine::Engine&, engine::GameObject&, Button& b) { b.enabled = false; }},
      {"own object hidden", [](engine::Engine&, engine::GameObject&, Button& b) { b.gameObject().setActive(false); }},
      {"panel hidden", [](engine::Engine&, engine::GameObject& panel, Button&) { panel.setActive(false); }},
      {"being destroyed", [](engine::Engine& eng, engine::GameObject& panel, Button&) { eng.destroy(panel); }},
  };
  for (const Case& c : cases) {
    // Each case gets its own panel and button, so that one case's spoiling cannot cause the
    // refusal seen in the next.
    engine::GameObject& panel = make("WinPanel");
    auto& button = make("btnOK", &panel).addComponent<Button>();
    int clicks = 0;
    button.bind([&] { ++clicks; });
    c.spoil(e, panel, button);
    EXPECT_FALSE(button.clickable()) << c.what;
    EXPECT_FALSE(button.click()) << c.what;
    EXPECT_EQ(clicks, 0) << c.what;
    // The button is still queried after its panel was destroyed in the last case, so destruction
    // has to wait for the frame run below. That case also destroys the same panel a second time
    // here.
    e.destroy(panel);
    frames(1);
  }
}

TEST_F(ButtonClick, AThrowingHandlerIsLoggedAndTheBindingsAfterItStillRun) {
  engine::LogCapture log;
  auto& button = make("btnNext").addComponent<Button>();
  std::vector<int> ran;
  button.bind([&] { ran.push_back(1); });
  button.bind([&] { throw std::runtime_error("no text resource at 'levels/Beginner/151'"); });
  button.bind([&](int n) { ran.push_back(n); }, 3);
  EXPECT_TRUE(button.click());
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  // Handlers are numbered from 1 in the log: the throwing one was bound second, at index 1, and
  // reads as #2. The click still counts as taken although a handler threw.
  EXPECT_EQ(log.count("exception in onClick #2 of 'btnNext' (engine::Button): no text resource"), 1);
}

TEST_F(ButtonClick, AHandlerThatHidesOrRebindsTheButtonDoesNotCutTheClickShort) {
  engine::GameObject& panel = make("SoundPanel");
  auto& button = make("btnExitSound", &panel).addComponent<Button>();
  std::vector<std::string> calls;
  // This handler empties the list that is being run, itself included. The click has to go on with
  // the bindings it started with: "sound" still runs, and "late", bound during the click, waits
  // for the next one.
  button.bind([&] {
    calls.push_back("close");
    panel.setActive(false);
    button.clearBindings();
    button.bind([&] { calls.push_back("late"); });
  });
  button.bind([&] { calls.push_back("sound"); });
  EXPECT_TRUE(button.click());
  EXPECT_EQ(calls, (std::vector<std::string>{"close", "sound"}));
  // A button under a hidden panel takes no click, so the panel is shown first. The second click
  // then finds only the binding made during the first.
  panel.setActive(true);
  button.click();
  EXPECT_EQ(calls.back(), "late");
}

TEST_F(ButtonClick, TheLookFollowsInteractableAndPressed) {
  auto& button = make("btnShop").addComponent<Button>();
  EXPECT_EQ(button.look(), Button::Look::Normal);
  button.pressed = true;
  EXPECT_EQ(button.look(), Button::Look::Pressed);
  EXPECT_EQ(button.tint(), button.pressedColor);
  // The press is deliberately left set, so this checks which look wins when both apply: disabled
  // comes before pressed, for the tint as well.
  button.interactable = false;
  EXPECT_EQ(button.look(), Button::Look::Disabled) << "a disabled button shows no press";
  EXPECT_EQ(button.tint(), button.disabledColor);
}

}  // namespace
