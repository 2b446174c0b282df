// Keyboard control: Tab focus in drawing order, Enter on the focus or the dialog's default, the
// back key on a dialog's cancel (taken from the scene, release included), shortcut keys, and a
// modal dialog taking every key; dialogs shown later rise above earlier ones.
#include "engine/ui/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "ui_fixture.h"

namespace {

using engine::Key;

// Records what the components see of the keyboard after the keyboard control ran.
class KeyWitness : public engine::Component {
public:
  // Keys and counts add up over the whole test and are never cleared, so the expectations compare
  // running totals.
  std::vector<Key> keys;
  int backDowns = 0;
  int backReleases = 0;
  void onFrame() override {
    for (const engine::KeyPress& k : engine().input().keys()) keys.push_back(k.key);
    backDowns += engine().input().backKeyWentDown();
    backReleases += engine().input().backKeyReleased();
  }
};

class Keyboard : public ui_test::UiTest {
protected:
  // The cast is to a reference, so a fixture engine with another kind of input source would fail
  // here with an exception instead of leaving a null script.
  Keyboard() {
    control = engine::KeyboardControl::install(e);
    canvas = &make("Canvas");
    canvas->addComponent<engine::Canvas>();
    witness = &make("Witness").addComponent<KeyWitness>();
    script = &dynamic_cast<engine::ScriptedInput&>(e.inputSource());
  }

  // The handler takes the name by value because it outlives this call. Without a parent the button
  // goes directly on the canvas, outside any dialog.
  engine::Button& button(const std::string& name, engine::GameObject* parent = nullptr) {
    auto& b = make(name.c_str(), parent ? parent : canvas).addComponent<engine::Button>();
    b.bind([this, name] { clicks.push_back(name); });
    return b;
  }
  // The buttons are children of the panel, which places them in the dialog's scope. The panel is
  // hidden last, so a test decides by its own calls when and in which order dialogs are shown. An
  // empty `cancel` makes no cancel button.
  engine::Dialog& dialog(const std::string& name, const std::string& ok, const std::string& cancel) {
    engine::GameObject& panel = make(name.c_str(), canvas);
    auto& d = panel.addComponent<engine::Dialog>();
    d.defaultButton = &button(ok, &panel);
    if (!cancel.empty()) d.cancelButton = &button(cancel, &panel);
    panel.setActive(false);
    return d;
  }
  // One key in one frame: the frame is queued in the script first, then run, so its effects can be
  // checked on return.
  void press(Key key, bool shift = false) {
    engine::FrameInput f;
    f.keys.push_back({.key = key, .shift = shift});
    script->push(f);
    frames(1);
  }
  std::string focusedName() const {
    engine::Button* b = control->focused();
    return b ? b->gameObject().name() : "";
  }

  std::shared_ptr<engine::KeyboardControl> control;
  engine::GameObject* canvas = nullptr;
  KeyWitness* witness = nullptr;
  engine::ScriptedInput* script = nullptr;
  std::vector<std::string> clicks;
};

// Drawing order goes down into a child before the next sibling, so "Second" inside the bar comes
// before "Third". The hidden and greyed buttons are passed over, the fourth Tab wraps round to
// "First", and Shift+Tab from there wraps back to "Third".
TEST_F(Keyboard, TabWalksTheClickableButtonsInDrawingOrderAndEnterClicksTheFocus) {
  button("First");
  engine::GameObject& bar = make("Bar", canvas);
  button("Hidden", &bar).gameObject().setActive(false);
  button("Greyed", &bar).interactable = false;
  button("Second", &bar);
  button("Third");

  const std::vector<std::string> forward = {"First", "Second", "Third", "First"};
  for (const std::string& expected : forward) {
    press(Key::Tab);
    EXPECT_EQ(focusedName(), expected);
  }
  EXPECT_TRUE(control->focused()->focused) << "the focused button does not know it (no ring drawn)";
  press(Key::Tab, /*shift=*/true);
  EXPECT_EQ(focusedName(), "Third");
  press(Key::Enter);
  press(Key::Space);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Third", "Third"}));
  EXPECT_TRUE(witness->keys.empty()) << "keys the control used still reached the components";

  // A focused button that is hidden loses the focus and its ring.
  engine::Button* third = control->focused();
  // The pointer was fetched beforehand because the control reports no focus afterwards. The focus
  // is dropped when the next frame runs, hence the frame before the checks.
  third->gameObject().setActive(false);
  frames(1);
  EXPECT_EQ(control->focused(), nullptr);
  EXPECT_FALSE(third->focused);
}

TEST_F(Keyboard, ADialogScopesTheKeysAndTakesThemAll) {
  engine::Button& restart = button("Restart");
  restart.gameObject().addComponent<engine::KeyShortcut>().keys = {{Key::R}};
  engine::Dialog& win = dialog("WinPanel", "OK", "");

  press(Key::R);
  press(Key::Enter);  // no focus, no dialog: left to the components
  EXPECT_EQ(clicks, std::vector<std::string>{"Restart"});
  EXPECT_EQ(witness->keys, std::vector<Key>{Key::Enter});

  // "Restart" stays shown and clickable, yet its shortcut is dead while the dialog is up. The Left
  // key, which nothing here uses, is swallowed as well, so the witness still holds just the
  // earlier Enter.
  win.gameObject().setActive(true);
  press(Key::R);
  press(Key::Left);
  press(Key::Tab);
  EXPECT_EQ(focusedName(), "OK") << "Tab left the dialog";
  press(Key::Enter);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Restart", "OK"}));
  EXPECT_EQ(witness->keys, std::vector<Key>{Key::Enter}) << "keys under a dialog reached the components";
}

TEST_F(Keyboard, EnterPressesTheFrontDialogsDefaultAndTheBackKeyItsCancel) {
  engine::Dialog& update = dialog("Update", "Later", "");
  engine::Dialog& exit = dialog("Exit", "Yes", "No");
  exit.gameObject().setActive(true);
  // "Update" was created before "Exit" and so lay beneath it; showing it later has to move it to
  // the end of the canvas's children.
  update.gameObject().setActive(true);  // shown later: on top, in drawing order and for the keys
  EXPECT_EQ(canvas->children().back(), &update.gameObject());
  press(Key::Enter);
  EXPECT_EQ(clicks, std::vector<std::string>{"Later"});

  // The update notice has no cancel: the back key goes to the scene.
  script->holdBack();
  script->releaseBack();
  frames(2);
  EXPECT_EQ(witness->backDowns, 1);
  EXPECT_EQ(witness->backReleases, 1);

  // With the exit dialog in front, the back key presses No and the scene sees neither edge.
  update.gameObject().setActive(false);
  // This runs after the handler that records the click and hides the dialog. The control therefore
  // has to keep the release from the scene even if no dialog is in front by then; both totals
  // staying at 1 show that it does.
  exit.cancelButton->bind([&exit] { exit.gameObject().setActive(false); });
  script->holdBack();
  script->releaseBack();
  frames(2);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Later", "No"}));
  EXPECT_FALSE(exit.gameObject().activeSelf());
  EXPECT_EQ(witness->backDowns, 1);
  EXPECT_EQ(witness->backReleases, 1);
}

TEST_F(Keyboard, ShortcutsClickOnlyShownClickableButtonsAndIgnoreRepeats) {
  auto& next = button("Next");
  next.gameObject().addComponent<engine::KeyShortcut>().keys = {{Key::N}};
  auto& undo = button("Undo");
  undo.gameObject().addComponent<engine::KeyShortcut>().keys = {{Key::Z, true}, {Key::Backspace}};

  press(Key::N);
  next.gameObject().setActive(false);
  press(Key::N);
  engine::FrameInput f;
  // Four keys in one frame. Plain Z does not match the shortcut that asks for Ctrl and passes
  // through, Ctrl+Z clicks, the repeated Backspace passes through without a click, and the fresh
  // Backspace clicks. That makes two undos, with Z and one Backspace left for the witness.
  f.keys = {{.key = Key::Z}, {.key = Key::Z, .ctrl = true}, {.key = Key::Backspace, .repeat = true},
            {.key = Key::Backspace}};
  script->push(f);
  frames(1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Next", "Undo", "Undo"}));
  EXPECT_EQ(witness->keys, (std::vector<Key>{Key::N, Key::Z, Key::Backspace}));
}

// A shown dialog moves only as far as it must to lie above the other dialogs. B is already above
// A, so showing it changes nothing. A then moves to just behind B in the list, still before the
// overlay, and hiding and showing B again swaps the two.
TEST_F(Keyboard, ADialogShownLaterRisesAboveEarlierOnesButNotAboveOtherSiblings) {
  engine::Dialog& a = dialog("A", "okA", "");
  engine::GameObject& badge = make("Badge", canvas);
  engine::Dialog& b = dialog("B", "okB", "");
  engine::GameObject& overlay = make("Overlay", canvas);
  const auto order = [this] {
    std::string names;
    for (const engine::GameObject* o : canvas->children()) names += o->name() + " ";
    return names;
  };
  b.gameObject().setActive(true);
  EXPECT_EQ(order(), "A Badge B Overlay ");
  a.gameObject().setActive(true);
  EXPECT_EQ(order(), "Badge B A Overlay ");
  EXPECT_EQ(control->frontDialog(), &a);
  b.gameObject().setActive(false);
  b.gameObject().setActive(true);
  EXPECT_EQ(order(), "Badge A B Overlay ");
  EXPECT_EQ(control->frontDialog(), &b);
  (void)badge;
  (void)overlay;
}

}  // namespace
