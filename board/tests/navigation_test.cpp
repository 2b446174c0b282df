// Moving between puzzles through the scene's controls: what next, previous, restart and OK clear
// and reload, which controls show, the interstitial cadence and the analytics events, the end of a
// difficulty, the first-visit help, the back key, home and the settings toggles.
#include <gtest/gtest.h>

#include <functional>

#include "board/tests/scene_fixture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace board_test {
namespace {

class NavigationTest : public SceneTest {
protected:
  // Serves the one-tap board as puzzles `from` to `to` of the difficulty.
  void serveRange(std::string_view difficulty, int from, int to) {
    for (int n = from; n <= to; ++n) serve(difficulty, n, oneTapWin(3));
  }
  std::vector<std::string> eventNames() const {
    std::vector<std::string> out;
    for (const auto& e : analytics->events) out.push_back(e.name);
    return out;
  }
};

// ---------------------------------------------------------------- board changes

TEST_F(NavigationTest, NextPreviousAndRestartClearTheMovesAndLoadAFreshBoard) {
  const struct {
    const char* control;
    int to;
  } cases[] = {{"btnNext", 3}, {"btnPreview", 1}, {"btnRestart", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    serveRange("Beginner", 1, 3);
    open({.puzzle = 2, .highestUnlocked = 3});
    tap(kIdleTap);
    tap(kWinningTap);  // the block moves onto the target: a win, which the board change leaves declared
    ASSERT_EQ(moves(), 2);
    ASSERT_TRUE(controller().isWin);

    ASSERT_TRUE(click(c.control));
    frame();
    EXPECT_EQ(loader().level, c.to);
    EXPECT_EQ(moves(), 0);
    EXPECT_EQ(controller().txtMoves->text, "Moves:0");
    EXPECT_EQ(cellsOf("BLOCK"), (std::vector<Cell>{{2, 4}})) << "the block is back where the file puts it";
    EXPECT_EQ(cellsOf("MACHINE"), (std::vector<Cell>{{0, 0}, {1, 4}}));
    EXPECT_FALSE(armAt(kWinningTap).pushed);
    EXPECT_TRUE(shown(controller().FateOut));
    EXPECT_TRUE(controller().isWin) << "only OK clears a declared win";
  }
}

// The bar's letter keys press its controls exactly when they are shown; Enter on the win panel is
// its OK.
TEST_F(NavigationTest, KeysPressTheShownControls) {
  const struct {
    engine::Key key;
    int to;
  } cases[] = {{engine::Key::N, 3}, {engine::Key::P, 1}, {engine::Key::R, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    serveRange("Beginner", 1, 3);
    open({.puzzle = 2, .highestUnlocked = 3});
    tap(kIdleTap);
    press(c.key);
    frame();
    EXPECT_EQ(loader().level, c.to);
    EXPECT_EQ(moves(), 0);
  }
}

TEST_F(NavigationTest, KeysOfHiddenControlsDoNothingAndEnterConfirmsTheWin) {
  serveRange("Beginner", 1, 3);
  open({.puzzle = 2, .highestUnlocked = 2});  // on the highest unlocked puzzle: no next, a skip
  press(engine::Key::N);
  EXPECT_EQ(loader().level, 2);
  EXPECT_FALSE(shown(controller().Passitpanel)) << "N pressed the skip control";
  press(engine::Key::P);
  EXPECT_EQ(loader().level, 1);
  press(engine::Key::P);  // no previous control on the set's first puzzle
  EXPECT_EQ(loader().level, 1);
  winIn(1);
  press(engine::Key::R);  // the win panel is a dialog: the bar's keys wait
  EXPECT_TRUE(controller().isWin);
  press(engine::Key::Enter);
  frame();
  EXPECT_FALSE(controller().isWin);
  EXPECT_EQ(loader().level, 2);
}

// Mend: the "@" walls are tagged "WALL" and go with the board; the border stays. Nothing piles up
// over reloads.
TEST_F(NavigationTest, ReloadsClearTheBoardsWallsAndKeepTheBorder) {
  serve("Beginner", 1, levelText(3, {{6, "@ @ . . @ ."}, {4, ". > T . @ ."}, {0, "< . . . . @"}}, {{3, 4}}));
  open();
  const std::size_t objects = engine.objects().size();
  for (int restart = 0; restart < 4; ++restart) {
    tap({1, 4});  // extends an arm (its body is one more object) and wins
    ASSERT_TRUE(click("btnRestart"));
    frame();
    EXPECT_EQ(engine.findObjectsWithTag("WALL").size(), 5u) << "restart " << restart;
    EXPECT_EQ(engine.findObjectsWithTag("WALL_OUTSIZE").size(), 32u) << "restart " << restart;
    EXPECT_EQ(engine.findObjectsWithTag("PLUM").size(), 0u);
    EXPECT_EQ(engine.objects().size(), objects) << "restart " << restart;
  }
}

TEST_F(NavigationTest, ControlsFollowTheSetBoundsAndTheHighestUnlockedPuzzle) {
  const struct {
    int puzzle, highestUnlocked;
    bool previous, next, skip;
  } cases[] = {
      // Set 1 to 75; the unlocks only grow from case to case.
      {1, 1, false, false, true},
      {1, 3, false, true, false},
      {2, 3, true, true, false},
      {3, 3, true, false, true},
      // Set 76 to 150.
      {76, 76, false, false, true},
      {80, 90, true, true, false},
      {90, 90, true, false, true},
  };
  for (const auto& c : cases) {
    serve("Beginner", c.puzzle, oneTapWin(3));
    open({.puzzle = c.puzzle, .highestUnlocked = c.highestUnlocked});
    const GameController& gc = controller();
    EXPECT_EQ(shown(gc.btnPreview), c.previous) << "puzzle " << c.puzzle;
    EXPECT_EQ(shown(gc.btnNext), c.next) << "puzzle " << c.puzzle << ", highest " << c.highestUnlocked;
    EXPECT_EQ(shown(gc.btnPassit), c.skip) << "puzzle " << c.puzzle << ", highest " << c.highestUnlocked;
  }
}

TEST_F(NavigationTest, OkAfterTheLastPuzzleOfASetLoadsTheFirstOfTheNext) {
  serveRange("Impossible", 75, 76);
  open({.difficulty = "Impossible", .puzzle = 75, .ads = true, .analytics = true});
  winIn(1);
  ASSERT_TRUE(click("WinPanel/btnOK"));
  EXPECT_EQ(ads->interstitials, 1);
  frame();
  const GameController& gc = controller();
  EXPECT_EQ(loader().level, 76);
  EXPECT_EQ(loader().tempCountTarget, 48);
  EXPECT_EQ(store().getLockLevelInMode("Impossible", 76), 1);
  EXPECT_FALSE(gc.isWin);
  EXPECT_FALSE(shown(gc.WinPanel));
  EXPECT_FALSE(shown(gc.StarPartical));
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_EQ(moves(), 0);
  // Puzzle 76 is still measured against the set 1 to 75.
  EXPECT_TRUE(shown(gc.btnPreview));
  EXPECT_FALSE(shown(gc.btnNext));
  EXPECT_TRUE(shown(gc.btnPassit));
  ASSERT_EQ(analytics->events.size(), 1u);
  EXPECT_EQ(analytics->events[0].name, "WIN");
  EXPECT_EQ(analytics->events[0].parameter, "Impossible");
  EXPECT_EQ(analytics->events[0].value, 76.0);
  EXPECT_TRUE(tap(kWinningTap)) << "the new puzzle plays";
}

// OK after a difficulty's last puzzle counts a completion and opens the difficulty at that count
// in the table; past the table's end nothing more opens (mend: no indexing past the table), and
// the game returns to "SelectMap" either way.
struct Completion {
  int countBefore;
  const char* opened;  // nullptr: none
};
void PrintTo(const Completion& c, std::ostream* out) { *out << "count " << c.countBefore; }

class LastPuzzle : public NavigationTest, public ::testing::WithParamInterface<Completion> {};

TEST_P(LastPuzzle, OkCountsACompletionOpensTheNextDifficultyAndReturnsToSelectMap) {
  const Completion c = GetParam();
  engine.store().setInt("COUNTMOVEMODE", c.countBefore);
  serve("Impossible", 225, oneTapWin(3));
  open({.difficulty = "Impossible", .puzzle = 225, .ads = true, .analytics = true});
  winIn(1);
  ASSERT_TRUE(click("WinPanel/btnOK"));
  EXPECT_EQ(engine.activeScene(), "SelectMap");
  EXPECT_EQ(store().GetCoundUnLockModeNext(), c.countBefore + 1);
  EXPECT_EQ(store().getLockLevelInMode("Impossible", 226), 1);
  for (const board::Difficulty& d : board::kDifficulties) {
    const bool opened = c.opened && d.name == c.opened;
    EXPECT_EQ(store().GetStateSelectModeisLock(d.name), opened ? 1 : 0) << d.name;
    EXPECT_EQ(store().getLockLevelInMode(d.name, 10), opened ? 1 : 0) << d.name;
  }
  ASSERT_EQ(analytics->events.size(), 1u);
  EXPECT_EQ(analytics->events[0].name, "Win_NextMode");
  EXPECT_EQ(analytics->events[0].value, 225.0);
  EXPECT_EQ(ads->interstitials, 1);
  frames(3);
  EXPECT_EQ(timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(ByCompletionCount, LastPuzzle,
                         ::testing::Values(Completion{0, "Practice"}, Completion{4, "Expert"},
                                           Completion{10, "Ultimate"}, Completion{11, nullptr},
                                           Completion{40, nullptr}));

// A failed load ends OK where it happened: the win panel stays up and play stays paused.
TEST_F(NavigationTest, OkOntoAPuzzleThatDoesNotLoadLeavesTheWinPanelAndThePause) {
  serve("Beginner", 4, oneTapWin(3));
  open({.puzzle = 4, .analytics = true});
  winIn(1);
  ASSERT_TRUE(click("WinPanel/btnOK"));
  EXPECT_TRUE(log.contains("no text resource at 'levels/Beginner/5'"));
  EXPECT_EQ(loader().level, 5);
  EXPECT_TRUE(shown(controller().WinPanel));
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_TRUE(analytics->events.empty());
  EXPECT_EQ(store().getLockLevelInMode("Beginner", 5), 1);
}

TEST_F(NavigationTest, RelaxedModeShowsItsBadgeAndKeepsTheMovesUntilTheFirstBoardChange) {
  serveRange("Beginner", 1, 1);
  store().setMoves(4);
  open({.challenge = false});
  EXPECT_TRUE(shown(controller().UnsolvedPanel));
  EXPECT_EQ(moves(), 4);
  ASSERT_TRUE(click("btnRestart"));
  EXPECT_EQ(moves(), 0);

  store().setMoves(4);
  open();
  EXPECT_FALSE(shown(controller().UnsolvedPanel));
  EXPECT_EQ(moves(), 0) << "challenge mode clears the moves at set-up";
}

// ---------------------------------------------------------------- advertisements and events

TEST_F(NavigationTest, RestartsAskForAnInterstitialEverySecondTimeFromPuzzleFourOn) {
  const struct {
    int puzzle;
    std::vector<int> interstitialsAfterEach;
  } cases[] = {{3, {0, 0, 0, 0}}, {4, {0, 1, 1, 2}}};
  for (const auto& c : cases) {
    serve("Beginner", c.puzzle, oneTapWin(3));
    open({.puzzle = c.puzzle, .ads = true, .analytics = true});
    std::vector<int> seen;
    for (std::size_t i = 0; i < c.interstitialsAfterEach.size(); ++i) {
      ASSERT_TRUE(click("btnRestart"));
      seen.push_back(ads->interstitials);
    }
    EXPECT_EQ(seen, c.interstitialsAfterEach) << "puzzle " << c.puzzle;
    ASSERT_EQ(analytics->events.size(), 4u);
    for (const auto& e : analytics->events) {
      EXPECT_EQ(e.name, "RestartLevel");
      EXPECT_EQ(e.parameter, "Beginner");
      EXPECT_EQ(e.value, c.puzzle);
    }
    engine.destroy(ads->gameObject());
    engine.destroy(analytics->gameObject());
    ads = nullptr, analytics = nullptr;
    frame();
  }
}

TEST_F(NavigationTest, NextFromThreeAsksForAnInterstitialAndOkAfterWinningThreeDoesNot) {
  serveRange("Beginner", 3, 5);
  open({.puzzle = 3, .highestUnlocked = 4, .ads = true, .analytics = true});
  ASSERT_TRUE(click("btnNext"));
  EXPECT_EQ(ads->interstitials, 1) << "NextClick tests the puzzle just loaded";
  ASSERT_EQ(analytics->events.size(), 1u);
  EXPECT_EQ(analytics->events[0].name, "NextClick");
  EXPECT_EQ(analytics->events[0].value, 4.0);

  ASSERT_TRUE(click("btnPreview"));
  EXPECT_EQ(ads->interstitials, 1) << "previous asks for none";
  EXPECT_EQ(analytics->events.size(), 1u) << "previous sends no event";

  winIn(1);
  ASSERT_TRUE(click("WinPanel/btnOK"));
  EXPECT_EQ(ads->interstitials, 1) << "OK tests the puzzle just won";
  EXPECT_EQ(analytics->events.back().name, "WIN");
  EXPECT_EQ(analytics->events.back().value, 4.0);

  winIn(1);
  ASSERT_TRUE(click("WinPanel/btnOK"));
  EXPECT_EQ(ads->interstitials, 2) << "OK after winning 4";
  EXPECT_EQ(analytics->events.back().value, 5.0);
}

TEST_F(NavigationTest, WithoutAdvertisingOrAnalyticsTheHandlersGoOn) {
  serveRange("Beginner", 4, 6);
  open({.puzzle = 4, .highestUnlocked = 5});
  ASSERT_TRUE(click("btnNext"));
  EXPECT_EQ(loader().level, 5);
  ASSERT_TRUE(click("btnRestart"));
  ASSERT_TRUE(click("btnRestart"));
  winIn(1);
  ASSERT_TRUE(click("WinPanel/btnOK"));
  EXPECT_EQ(loader().level, 6);
  EXPECT_FALSE(log.contains("exception"));
}

// ---------------------------------------------------------------- help, back key, home

TEST_F(NavigationTest, TheHelpPanelPausesTheFirstVisitOnly) {
  serve("Beginner", 1, oneTapWin(3));
  open({.helpSeen = false});
  EXPECT_TRUE(shown(controller().ExitPanel));
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_FALSE(tap(kWinningTap)) << "a tap while the help shows";
  EXPECT_FALSE(armAt(kWinningTap).ispush);
  EXPECT_EQ(sounds().count("machine_sound"), 0);

  ASSERT_TRUE(click("ExitPanel/btnClose"));
  EXPECT_EQ(sounds().count("click"), 1);
  EXPECT_FALSE(shown(controller().ExitPanel));
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_TRUE(tap(kWinningTap));

  open({.helpSeen = false});  // a later visit: the store remembers the help was shown
  EXPECT_FALSE(shown(controller().ExitPanel));
  EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(NavigationTest, TheBackKeyClosesTheSettingsFirstAndThenLeavesForSelectMap) {
  serve("Beginner", 1, oneTapWin(3));
  open();
  ASSERT_TRUE(click("btnSetting"));
  ASSERT_TRUE(shown(controller().SoundPanel));
  holdBack();
  EXPECT_FALSE(shown(controller().SoundPanel));
  EXPECT_EQ(engine.activeScene(), "GameScene");
  frame();
  EXPECT_EQ(engine.activeScene(), "GameScene");
  holdBack();
  EXPECT_EQ(engine.activeScene(), "SelectMap");
}

// One press, however long it is held, only closes the settings; a quick press within one frame
// counts too.
TEST_F(NavigationTest, ABackKeyHeldOnWithTheSettingsOpenOnlyClosesThem) {
  serve("Beginner", 1, oneTapWin(3));
  open();
  ASSERT_TRUE(click("btnSetting"));
  holdBack();
  for (int i = 0; i < 10; ++i) {
    engine::FrameInput held;
    held.backHeld = true;
    dynamic_cast<engine::ScriptedInput&>(engine.inputSource()).push(held);
    frame();
  }
  EXPECT_FALSE(shown(controller().SoundPanel));
  EXPECT_EQ(engine.activeScene(), "GameScene");
  engine::FrameInput quick;
  quick.backDown = quick.backUp = true;
  dynamic_cast<engine::ScriptedInput&>(engine.inputSource()).push(quick);
  frame();
  EXPECT_EQ(engine.activeScene(), "SelectMap");
}

// Home itself plays nothing and leaves the time scale alone; the pause ends with the scene, as
// every scene starts unpaused.
TEST_F(NavigationTest, HomeOpensTheStartSceneWithoutASoundAndThePauseEndsWithTheScene) {
  serve("Beginner", 1, oneTapWin(3));
  open();
  ASSERT_TRUE(click("btnPassit"));  // pauses play
  const int clicks = sounds().count("click");
  ASSERT_TRUE(click("btnHome"));
  EXPECT_EQ(engine.activeScene(), "StartScene");
  EXPECT_EQ(sounds().count("click"), clicks);
  EXPECT_EQ(timeScale(), 1.0f);
}

// ---------------------------------------------------------------- settings

// Mend: the toggles start from the stored settings, so opening the puzzle scene keeps them.
TEST_F(NavigationTest, TheTogglesStartFromTheStoredSettings) {
  serve("Beginner", 1, oneTapWin(3));
  const struct {
    int soundOff, vibrationOff, animationOff;
  } cases[] = {{1, 0, 0}, {0, 1, 1}, {1, 1, 1}, {0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.soundOff << c.vibrationOff << c.animationOff);
    store().setOffSound(c.soundOff);
    store().setOffVibration(c.vibrationOff);
    store().setOffAnimation(c.animationOff);
    open();
    const GameController& gc = controller();
    EXPECT_EQ(gc.isSound, c.soundOff == 0);
    EXPECT_EQ(gc.isVibration, c.vibrationOff == 0);
    EXPECT_EQ(gc.isAnimation, c.animationOff == 0);
    EXPECT_EQ(store().getOffSound(), c.soundOff);
    EXPECT_EQ(store().getOffVibration(), c.vibrationOff);
    EXPECT_EQ(store().getOffAnimation(), c.animationOff);
    EXPECT_EQ(gc.ListButtonSound[0]->sprite, c.soundOff ? "sound_off" : "sound_on");
    EXPECT_EQ(gc.ListButtonSound[1]->sprite, c.vibrationOff ? "vibration_off" : "vibration_on");
    EXPECT_EQ(gc.ListButtonSound[2]->sprite, c.animationOff ? "animation_off" : "animation_on");
  }
}

TEST_F(NavigationTest, TheSoundToggleIsWrittenToTheStore) {
  serve("Beginner", 1, oneTapWin(3));
  open();
  ASSERT_TRUE(click("btnSetting"));
  ASSERT_TRUE(click("SoundPanel/btnSound"));
  frame();
  EXPECT_EQ(store().getOffSound(), 1);
  EXPECT_EQ(controller().ListButtonSound[0]->sprite, "sound_off");
  const auto caption = [this](const char* toggle) {
    return engine.findObject("SoundPanel")->find(std::string(toggle) + "/Text")->getComponent<engine::Text>()->text.value();
  };
  EXPECT_EQ(caption("btnSound"), "Sound: Off") << "the state is told by colour alone";
  EXPECT_EQ(caption("btnVibration"), "Vibration: On");
  ASSERT_TRUE(click("SoundPanel/btnVibration"));
  frame();
  EXPECT_EQ(store().getOffVibration(), 1);
  EXPECT_EQ(caption("btnVibration"), "Vibration: Off");
  const int clicks = sounds().count("click");
  ASSERT_TRUE(click("SoundPanel/btnClose"));
  EXPECT_EQ(sounds().count("click"), clicks) << "sound is off";
  EXPECT_FALSE(shown(controller().SoundPanel));
}

// The controller keeps what it shows and writes as it was last made, and must still put back,
// in the next frame, a text or a setting that something else changed meanwhile.
TEST_F(NavigationTest, TheBarTextsAndTheSettingsAreRestoredEveryFrameWhateverChangedThem) {
  serve("Beginner", 1, oneTapWin(3));
  open();
  frame();
  GameController& gc = controller();
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"the moves label", [&] { gc.txtMoves->text = "Moves:?"; }},
      {"the gold label", [&] { gc.txtYourGoldUnLock->text = "?"; }},
      {"the stored sound setting", [&] { store().setOffSound(1); }},
      {"the stored vibration setting", [&] { store().setOffVibration(1); }},
      {"both settings at once", [&] { store().setOffSound(1), store().setOffVibration(1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    frame();
    EXPECT_EQ(gc.txtMoves->text, "Moves:0");
    EXPECT_EQ(gc.txtYourGoldUnLock->text, std::to_string(store().GetGold()));
    EXPECT_EQ(store().getOffSound(), 0) << "the toggle stands on";
    EXPECT_EQ(store().getOffVibration(), 0);
  }
  store().setMoves(7);
  store().AddGold(5);
  frame();
  EXPECT_EQ(gc.txtMoves->text, "Moves:7");
  EXPECT_EQ(gc.txtYourGoldUnLock->text, std::to_string(store().GetGold()));
}

}  // namespace
}  // namespace board_test
