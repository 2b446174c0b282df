// The start screen: the choice of mode (challenge or relaxed) that opens "SelectMap", the help,
// settings and exit panels, the demonstration pushers, and two pieces of bookkeeping each time
// the screen opens: the first ten "Beginner" puzzles are unlocked, and the daily allowance of
// rewarded videos is refilled to 20 when more than a day has passed since the previous opening.
//
// The three toggles start from the stored settings and are written back to the store every
// frame. The back key closes the help panel, else the settings panel, else opens the exit panel.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "util/local_time.h"

namespace engine {
class GameObject;
class Image;
class LineRenderer;
class PositionTween;
}  // namespace engine

class UIStartGame : public engine::Component {
public:
  // The allowance of rewarded videos after a refill.
  static constexpr int kDailyVideos = 20;

  engine::GameObject* HelpPanel = nullptr;
  engine::GameObject* settingpanel = nullptr;
  engine::PositionTween* pushdown1 = nullptr;  // demonstration pushers, played backwards by RevertpushDown
  engine::PositionTween* pushdown2 = nullptr;
  engine::PositionTween* pushleft = nullptr;   // demonstration pushers, reset when the screen opens
  engine::PositionTween* pushright = nullptr;
  // Toggle faces: 0 sound on, 1 sound off, 2 vibration on, 3 vibration off, 4 animation on, 5 off.
  std::array<std::string, 6> SpriteEnableDisebleSound;
  std::array<engine::Image*, 3> ListButtonSound{};  // toggle buttons: sound, vibration, animation
  engine::GameObject* ExitPanel = nullptr;          // asks whether to quit the app
  bool isSound = true;
  bool isVibration = true;
  bool isAnimation = true;
  engine::LineRenderer* _Control1 = nullptr;        // the two decorative lines
  engine::LineRenderer* _Control2 = nullptr;
  engine::Color _ColorLine{0.45f, 0.47f, 0.55f, 1.0f};  // both lines' colour while a panel is open

  // The local wall clock read at the opening; tests put a clock of their own here.
  std::function<util::LocalDateTime()> localClock = util::localNow;

  // The opening: toggles, tweens, unlocking, the daily allowance and the opening mark.
  void onStart() override;
  // The back key, then the toggles into the store and onto their buttons.
  void onFrame() override;

  void ChallengerClick();
  void RelaxClick();
  void HelpClick();
  void btnExitHelpPanelPopup();
  void RevertpushDown();
  void btnSettingClick();
  void soundsettingclick();
  void VibrationsClick();
  void AnimationClick();
  void btnExitSoundClick();
  void btnExitClick();
  void btnYesclick();
  void btnNoclick();

private:
  void clickIfOwnSoundOn();
  void clickIfStoredSoundOn();
  void tintLines();
  void whitenLines();
};
