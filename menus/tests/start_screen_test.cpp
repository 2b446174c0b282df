// The start screen in its real scene: the opening's bookkeeping (unlocking, the daily allowance
// and its mark), the toggles, the panels and the back key, the mode buttons and the arm lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "engine/ui/image.h"
#include "engine/ui/canvas.h"
#include "engine/ui/line_renderer.h"
#include "engine/ui/ui_rect.h"
#include "util/date_time_text.h"
#include "menus/tests/menu_fixture.h"

namespace {

using namespace std::chrono;
using menus_test::MenuFixture;
using menus_test::the;

// Plain local wall time with no zone attached. The literal marks "2024-05-04 10:00:00" in the
// tests below spell this same moment, so changing it means changing them too.
const util::LocalDateTime kMay4 = util::LocalDateTime{local_days{2024y / May / 4} + 10h};

class StartScreen : public MenuFixture {
protected:
  std::string mark() const { return kv->getString("YESTERDAY", "<none>"); }
  // Exact colour match on both ends of both lines. A false result therefore means that at least
  // one end differs, not that the whole pair has been tinted.
  bool linesAre(engine::Color color) {
    for (const char* name : {"PushRightArm", "PushLeftArm"}) {
      const auto& line = the<engine::LineRenderer>(at(name));
      if (!(line.startColor == color) || !(line.endColor == color)) return false;
    }
    return true;
  }
};

TEST_F(StartScreen, FirstRunUnlocksTheFirstTenBeginnerPuzzlesAndFillsTheAllowance) {
  openStartScreen(kMay4);
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(kv->getInt("Beginner" + std::to_string(n) + "isunlock"), 1) << n;
  // The key must be absent altogether, which is stricter than reading as 0: the opening writes
  // nothing past the tenth puzzle.
  EXPECT_FALSE(kv->hasKey("Beginner11isunlock"));
  EXPECT_EQ(kv->getInt("COUNTWATCH"), 20);
  EXPECT_EQ(mark(), "2024-05-04 10:00:00");
  EXPECT_FALSE(at("Canvas/ExitPanel").activeSelf());
}

TEST_F(StartScreen, TheAllowanceIsRefilledOnlyWhenMoreThanADayPassedSinceThePreviousOpening) {
  struct Case {
    hours gap;
    int allowance;  // after the reopening, 7 being left before it
  };
  // The rule is strictly more than one day, measured in fractions: 24h is exactly 1.0 and keeps
  // the 7, 25h is about 1.04 and refills to 20. With the clock set back five hours the gap is
  // negative, about -0.21 days, and counts as no day passed.
  for (const Case c : {Case{23h, 7}, Case{24h, 7}, Case{25h, 20}, Case{30h, 20}, Case{-5h, 7}}) {
    // Both values are stored anew for each case, since the previous pass has moved the mark and
    // may have refilled the allowance.
    kv->setString("YESTERDAY", "2024-05-04 10:00:00");
    kv->setInt("COUNTWATCH", 7);
    openStartScreen(kMay4 + c.gap);
    EXPECT_EQ(kv->getInt("COUNTWATCH"), c.allowance) << c.gap.count() << " h";
    EXPECT_EQ(mark(), util::isoDateTimeText(kMay4 + c.gap)) << "the mark moves to every opening";
  }
}

TEST_F(StartScreen, OpeningsEvery23HoursNeverRefill) {
  openStartScreen(kMay4);
  kv->setInt("COUNTWATCH", 5);
  // Each opening is compared with the one before it, 23 / 24 or about 0.96 of a day, because every
  // opening moves the mark. Were the mark kept until a refill, the second of these openings, 46
  // hours after the first, would already refill.
  for (int i = 1; i <= 4; ++i) openStartScreen(kMay4 + 23h * i);
  EXPECT_EQ(kv->getInt("COUNTWATCH"), 5) << "92 hours after the first opening, 23 after the last";
}

TEST_F(StartScreen, AnUnreadableMarkCountsAsMoreThanADayAgoWithoutAnError) {
  // The key exists in all of these cases, so it is the failed parse that brings the refill, not
  // the check for a missing key. Among them are a date in another order, a day that February does
  // not have and a "T" where a space is expected.
  for (const char* stored : {"", "05/04/24 10:00:00", "2024-02-30 10:00:00", "2024-05-04T10:00:00", "yesterday"}) {
    kv->setString("YESTERDAY", stored);
    kv->setInt("COUNTWATCH", 3);
    // Created before the opening so that it catches what the opening logs, and afresh in each pass
    // so that a failure points at one stored text.
    engine::LogCapture log;
    openStartScreen(kMay4);
    EXPECT_EQ(kv->getInt("COUNTWATCH"), 20) << '"' << stored << '"';
    EXPECT_EQ(mark(), "2024-05-04 10:00:00") << '"' << stored << '"';
    for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  }
}

TEST_F(StartScreen, TheTogglesStartFromTheStoredSettingsAndPersist) {
  // The store keeps switch-off flags: 1 means off, the reverse of the screen's isSound and
  // isAnimation. VIBRATION is left unset here and has to come up as on.
  kv->setInt("SOUND", 1);
  kv->setInt("ANIMATION", 1);
  UIStartGame& ui = openStartScreen();
  EXPECT_FALSE(ui.isSound);
  EXPECT_TRUE(ui.isVibration);
  EXPECT_FALSE(ui.isAnimation);
  EXPECT_EQ(kv->getInt("SOUND"), 1) << "the first frame writes the toggles back unchanged";
  EXPECT_EQ(kv->getInt("VIBRATION"), 0);
  EXPECT_EQ(kv->getInt("ANIMATION"), 1);
  EXPECT_EQ(the<engine::Image>(at("Canvas/settingpanel/btnSound")).sprite, "sound_off");
  EXPECT_EQ(the<engine::Image>(at("Canvas/settingpanel/btnVibration")).sprite, "vibration_on");
  EXPECT_EQ(the<engine::Image>(at("Canvas/settingpanel/btnAnimation")).sprite, "animation_off");
}

TEST_F(StartScreen, SoundSwitchedOffStaysOffAfterAVisitToTheSelectionScene) {
  openStartScreen();
  ASSERT_TRUE(click("Canvas/btnSetting"));
  ASSERT_TRUE(click("Canvas/settingpanel/btnSound"));
  // The tap only flips isSound in the component. A frame has to run before the flag reaches the
  // store, and the store is what carries it over to the next visit.
  frames();
  EXPECT_EQ(kv->getInt("SOUND"), 1);
  ASSERT_TRUE(click("Canvas/btnChallenger"));
  frames();
  releaseBack();  // the difficulty list's back key leads to the start screen
  ASSERT_EQ(engine.activeScene(), "StartScene");
  frames();
  // The component is looked up again because the start scene has been left and loaded anew since
  // the first opening.
  EXPECT_FALSE(menus_test::findThe<UIStartGame>(engine).isSound);
  EXPECT_EQ(kv->getInt("SOUND"), 1);
}

TEST_F(StartScreen, TheSoundToggleClicksWithTheSettingItHadBeforeTheTap) {
  UIStartGame& ui = openStartScreen();
  ASSERT_TRUE(click("Canvas/btnSetting"));
  // Opening the settings has already played a click, so the taps are counted from here rather than
  // from zero.
  const int before = sound->count("click");
  ASSERT_TRUE(click("Canvas/settingpanel/btnSound"));
  EXPECT_EQ(sound->count("click"), before + 1) << "sound was on: the tap clicks, then switches off";
  EXPECT_FALSE(ui.isSound);
  // The handler asks the stored flag, not isSound. This tap is silent because a frame has stored
  // SOUND as 1 since the first tap.
  ASSERT_TRUE(click("Canvas/settingpanel/btnSound"));
  EXPECT_EQ(sound->count("click"), before + 1) << "sound was off: the tap is silent, then switches on";
  EXPECT_TRUE(ui.isSound);
}

TEST_F(StartScreen, TheBackKeyWithNothingOpenAsksToQuitAndNoPutsEverythingBack) {
  openStartScreen();
  EXPECT_TRUE(linesAre(engine::Color::white()));
  releaseBack();
  EXPECT_TRUE(at("Canvas/ExitPanel").activeSelf());
  EXPECT_EQ(engine.time().timeScale, 0.0f);
  EXPECT_FALSE(linesAre(engine::Color::white()));
  ASSERT_TRUE(click("Canvas/ExitPanel/btnNo"));
  EXPECT_FALSE(at("Canvas/ExitPanel").activeSelf());
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  EXPECT_TRUE(linesAre(engine::Color::white()));
}

TEST_F(StartScreen, TheBackKeyClosesHelpFirstThenSettingsLeavingLinesAndPauseAsTheyWere) {
  UIStartGame& ui = openStartScreen();
  ASSERT_TRUE(click("Canvas/btnSetting"));
  // Called while the settings are still open, so that two panels are up at once. The pause checked
  // further down comes from the settings, as HelpClick does not touch the time scale.
  ui.HelpClick();
  EXPECT_TRUE(linesAre(ui._ColorLine));
  // One release closes one panel: onFrame looks at the help first and stops there, leaving the
  // settings for the next release.
  releaseBack();
  EXPECT_FALSE(ui.HelpPanel->activeSelf());
  EXPECT_TRUE(ui.settingpanel->activeSelf());
  releaseBack();
  EXPECT_FALSE(ui.settingpanel->activeSelf());
  EXPECT_FALSE(ui.ExitPanel->activeSelf());
  EXPECT_TRUE(linesAre(ui._ColorLine)) << "closing by the back key leaves the lines tinted";
  EXPECT_EQ(engine.time().timeScale, 0.0f) << "and the pause on";
  releaseBack();
  EXPECT_TRUE(ui.ExitPanel->activeSelf()) << "with nothing open the back key asks to quit";
}

// A dialog opened later draws above one opened earlier: with the update notice up, the back key's
// exit panel and the settings come over it, not under it.
TEST_F(StartScreen, DialogsOpenedOverTheUpdateNoticeAreDrawnAboveIt) {
  UIStartGame& ui = openStartScreen();
  engine::GameObject& notice = at("Canvas/PanelUpdate");
  // Compares places in the shared parent's list of children: siblings are drawn in list order, so
  // the later one lies on top.
  const auto above = [&notice](const engine::GameObject* panel) {
    const auto& order = notice.parent()->children();
    return std::find(order.begin(), order.end(), panel) > std::find(order.begin(), order.end(), &notice);
  };
  notice.setActive(true);
  releaseBack();
  ASSERT_TRUE(ui.ExitPanel->activeSelf());
  EXPECT_TRUE(above(ui.ExitPanel)) << "the exit panel opened under the update notice";
  // Each dialog is closed before the next is opened, so every check concerns a dialog that has
  // just been opened over the notice.
  ui.btnNoclick();
  ui.btnSettingClick();
  EXPECT_TRUE(above(ui.settingpanel));
  ui.btnExitSoundClick();
  ui.HelpClick();
  EXPECT_TRUE(above(ui.HelpPanel));
}

TEST_F(StartScreen, TheHelpPanelLeavesTheTimeScaleAlone) {
  openStartScreen();
  ASSERT_TRUE(click("Canvas/btnHelp"));
  EXPECT_TRUE(at("Canvas/HelpPanel").activeSelf());
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  ASSERT_TRUE(click("Canvas/HelpPanel/btnClose"));
  EXPECT_FALSE(at("Canvas/HelpPanel").activeSelf());
  EXPECT_TRUE(linesAre(engine::Color::white()));
}

TEST_F(StartScreen, TheModeButtonsSetTheModeAndOpenTheSelectionScene) {
  // The scene is opened again for each mode, because the click in the previous pass has left it.
  for (const bool challenge : {false, true}) {
    openStartScreen();
    ASSERT_TRUE(click(challenge ? "Canvas/btnChallenger" : "Canvas/btnRelax"));
    EXPECT_EQ(store().isChalengerMode, challenge);
    EXPECT_EQ(engine.activeScene(), "SelectMap");
  }
}

TEST_F(StartScreen, YesOnTheExitPanelAsksTheProgramToClose) {
  openStartScreen();
  ASSERT_TRUE(click("Canvas/btnExit"));
  // The exit button only brings up the question; the request to quit must wait for the yes button.
  EXPECT_FALSE(engine.quitRequested());
  ASSERT_TRUE(click("Canvas/ExitPanel/btnYes"));
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(StartScreen, AnArmLineStartsAtItsPusherAndFollowsTheMovingHead) {
  openStartScreen();
  const auto& line = the<engine::LineRenderer>(at("PushRightArm"));
  const engine::GameObject& base = at("Canvas/PushRight");
  const engine::GameObject& head = at("Canvas/PushRightHead");
  EXPECT_EQ(line.sortingOrder, 2);
  float last = line.position(1).x;
  // The time scale is still 1 here, so the head's tween advances and the line has to keep up with
  // it.
  for (int i = 0; i < 30; ++i) frames();
  EXPECT_NE(line.position(1).x, last) << "the head moves on its tween";
  // Exact equality is intended: the line takes over the positions of the two objects as they are,
  // without smoothing or an offset. Point 0 is the pusher and point 1 its head.
  EXPECT_EQ(line.position(0).x, base.position().x);
  EXPECT_EQ(line.position(0).y, base.position().y);
  EXPECT_EQ(line.position(1).x, head.position().x);
  EXPECT_EQ(line.position(1).y, head.position().y);
}

TEST_F(StartScreen, EveryShownBoxLiesOnTheCanvas) {
  openStartScreen();
  // The panels are activated directly, not through their handlers, so all three show together and
  // the time scale stays at 1. The pushers therefore keep moving during the frames that follow,
  // and their boxes are checked away from the starting pose.
  for (const char* panel : {"Canvas/HelpPanel", "Canvas/settingpanel", "Canvas/ExitPanel"}) at(panel).setActive(true);
  frames(60);
  for (engine::GameObject* o : engine.objects()) {
    const auto* rect = o->getComponent<engine::UiRect>();
    // Objects without a UiRect, such as the camera, have no canvas box, and those under an
    // inactive parent are not on screen.
    if (!rect || !o->activeInHierarchy()) continue;
    const engine::Box box = rect->canvasBox();
    EXPECT_TRUE(box.min.x >= 0.0f && box.min.y >= 0.0f && box.max().x <= engine::kCanvasWidth &&
                box.max().y <= engine::kCanvasHeight)
        << o->name() << " at " << box.min.x << ", " << box.min.y;
  }
}

}  // namespace
