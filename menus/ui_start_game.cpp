// The start screen.
#include "menus/ui_start_game.h"

#include <chrono>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/image.h"
#include "engine/ui/line_renderer.h"
#include "engine/ui/position_tween.h"
#include "util/date_time_text.h"
#include "progress/storage_local.h"

namespace {

// The key of the opening mark, tested directly for a first opening.
constexpr std::string_view kYesterdayKey = "YESTERDAY";

// The progress store must exist before this screen opens and for as long as it runs, since onFrame
// calls this every frame. If it is missing, the exception names the cause instead of a null
// pointer being followed.
StorageLocal& store() {
  StorageLocal* s = StorageLocal::Instance();
  if (!s) throw std::logic_error("the progress store is gone");
  return *s;
}

// The panels are pointers that start as null and are filled in from outside; one left unset is
// skipped.
void show(engine::GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}

void setFace(engine::Image* button, const std::string& sprite) {
  if (button) button->sprite = sprite;
}

// True when the previous opening's mark is missing, unreadable, or more than a day before `now`.
bool dayHasPassed(engine::KeyValueStore& kv, const std::string& mark, util::LocalDateTime now) {
  // Presence is tested before the text, so a first opening does not depend on what the getter
  // returns for a missing key.
  if (!kv.hasKey(kYesterdayKey)) return true;
  const auto then = util::parseIsoDateTime(mark);
  if (!then) return true;  // an older form, another locale's, or nothing: start the day afresh
  using Days = std::chrono::duration<double, std::ratio<86400>>;
  // Days are counted as a fraction. In whole days 25 hours would round down to 1 and fail the
  // test, while here they give about 1.04 and pass. Exactly 24 hours is not enough, and a clock
  // set back gives a negative count.
  return std::chrono::duration_cast<Days>(now - *then).count() > 1.0;
}

}  // namespace

// ---------------------------------------------------------------- opening and every frame

void UIStartGame::onStart() {
  StorageLocal& s = store();
  // The toggles are the player's settings and persist: they start from what is stored.
  isSound = s.getOffSound() == 0;
  // The stored values are switch-off flags, so 0 means on. onFrame writes them back with the same
  // inversion; both places have to agree or the toggles would flip at every opening.
  isVibration = s.getOffVibration() == 0;
  isAnimation = s.getOffAnimation() == 0;
  if (pushleft) pushleft->reset();
  if (pushright) pushright->reset();
  s.UnLock10LevelFirst("Beginner");
  show(ExitPanel, false);

  // The clock is read once, so the day check and the new mark refer to the same moment.
  const util::LocalDateTime now = localClock();
  // Must come before SetYesterDay: with the new mark already stored, the gap would be zero and the
  // allowance would never be refilled after the first opening.
  if (dayHasPassed(engine().store(), s.GetYesterDay(), now)) s.setCoundWatch(kDailyVideos);
  s.SetYesterDay(now);
}

void UIStartGame::onFrame() {
  if (engine().input().backKeyReleased()) {
    // Help is tested first because it can be open over the settings. Closing either panel here
    // leaves the line colour and the time scale alone, unlike the panels' own close buttons.
    if (HelpPanel && HelpPanel->activeSelf()) {
      HelpPanel->setActive(false);
    } else if (settingpanel && settingpanel->activeSelf()) {
      settingpanel->setActive(false);
    } else {
      tintLines();
      // Stops scaled time such as the pushers' tweens. onFrame itself goes on running, so the keys
      // and toggles still work during the pause.
      engine().time().timeScale = 0.0f;
      show(ExitPanel, true);
    }
  }
  StorageLocal& s = store();
  // The handlers only flip the three booleans; this step carries them to the store and the faces.
  // Faces lie in pairs, on before off: with vibration off, index 3 is taken.
  setFace(ListButtonSound[0], SpriteEnableDisebleSound[isSound ? 0 : 1]);
  s.setOffSound(isSound ? 0 : 1);
  s.setOffVibration(isVibration ? 0 : 1);
  setFace(ListButtonSound[1], SpriteEnableDisebleSound[isVibration ? 2 : 3]);
  s.setOffAnimation(isAnimation ? 0 : 1);
  setFace(ListButtonSound[2], SpriteEnableDisebleSound[isAnimation ? 4 : 5]);
}

// ---------------------------------------------------------------- sounds and lines

void UIStartGame::clickIfOwnSoundOn() {
  if (isSound) engine().sound().play("click");
}

// The store holds the sound toggle as of the last frame.
void UIStartGame::clickIfStoredSoundOn() {
  if (store().getOffSound() == 0) engine().sound().play("click");
}

void UIStartGame::tintLines() {
  for (engine::LineRenderer* line : {_Control1, _Control2})
    if (line) line->setColor(_ColorLine);
}

void UIStartGame::whitenLines() {
  for (engine::LineRenderer* line : {_Control1, _Control2})
    if (line) line->setColor(engine::Color::white());
}

// ---------------------------------------------------------------- handlers

void UIStartGame::ChallengerClick() {
  clickIfOwnSoundOn();
  // The mode travels to the next scene in the store, so it is set before the load is requested.
  store().isChalengerMode = true;
  engine().loadScene("SelectMap");
}

void UIStartGame::RelaxClick() {
  clickIfOwnSoundOn();
  store().isChalengerMode = false;
  engine().loadScene("SelectMap");
}

// Tints the lines like the other panels but leaves time running, so the demonstration goes on
// while the help is read.
void UIStartGame::HelpClick() {
  tintLines();
  clickIfStoredSoundOn();
  show(HelpPanel, true);
}

void UIStartGame::btnExitHelpPanelPopup() {
  whitenLines();
  engine().time().timeScale = 1.0f;
  show(HelpPanel, false);
}

void UIStartGame::RevertpushDown() {
  if (pushdown1) pushdown1->playBackwards();
  if (pushdown2) pushdown2->playBackwards();
}

void UIStartGame::btnSettingClick() {
  tintLines();
  engine().time().timeScale = 0.0f;
  clickIfStoredSoundOn();
  show(settingpanel, true);
}

void UIStartGame::soundsettingclick() {
  // The store still holds the state from before the tap, so switching sound off is heard and
  // switching it on is silent.
  clickIfStoredSoundOn();
  isSound = !isSound;
}

void UIStartGame::VibrationsClick() {
  // Whether the tap is heard depends on the sound setting, not on the toggle being changed.
  clickIfStoredSoundOn();
  isVibration = !isVibration;
}

void UIStartGame::AnimationClick() {
  clickIfStoredSoundOn();
  isAnimation = !isAnimation;
}

void UIStartGame::btnExitSoundClick() {
  whitenLines();
  engine().time().timeScale = 1.0f;
  clickIfStoredSoundOn();
  show(settingpanel, false);
}

// Reaches the same state as the back key with no panel open, with a click added.
void UIStartGame::btnExitClick() {
  tintLines();
  engine().time().timeScale = 0.0f;
  clickIfStoredSoundOn();
  show(ExitPanel, true);
}

void UIStartGame::btnYesclick() {
  clickIfStoredSoundOn();
  engine().requestQuit();
}

// Undoes all that opening the exit panel changed: the line colour, the pause and the panel itself.
void UIStartGame::btnNoclick() {
  whitenLines();
  engine().time().timeScale = 1.0f;
  clickIfStoredSoundOn();
  show(ExitPanel, false);
}
