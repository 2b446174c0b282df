// The puzzle scene's controller: shows the puzzle's name, moves, record and gold; moves between
// puzzles (next, previous, restart, onward after a win) clearing and reloading the board; owns the
// win, help, settings, skip, shop and not-enough-gold panels; declares and rates wins; skips a
// puzzle for gold; keeps the sound, vibration and animation toggles.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class LoadTextFile;

class GameController : public engine::Component {
public:
  // --- scene objects, set by the scene
  engine::GameObject* StarPartical = nullptr;   // win particle effect
  engine::GameObject* WinPanel = nullptr;
  engine::GameObject* SoundPanel = nullptr;     // settings panel with the three toggles
  engine::GameObject* ExitPanel = nullptr;      // help panel, shown by itself on the first visit
  engine::GameObject* btnPreview = nullptr;
  engine::GameObject* btnNext = nullptr;
  engine::GameObject* Passitpanel = nullptr;    // skip panel
  engine::GameObject* NotEnoughpanel = nullptr;
  engine::GameObject* UnsolvedPanel = nullptr;  // shown in relaxed mode only
  engine::GameObject* btnPassit = nullptr;      // skip control: shown exactly when btnNext is hidden
  engine::GameObject* ShopPanel = nullptr;
  engine::GameObject* FateOut = nullptr;        // transition overlay, shown at every board change
  std::array<std::string, 12> _NameMode;        // the twelve difficulty names in table order
  engine::Text* txtLevel = nullptr;             // "Puzzle " + number
  engine::Text* txtNamelevel = nullptr;         // difficulty name
  engine::Text* txtRecord = nullptr;            // "Best:" + record
  engine::Text* txtMoves = nullptr;             // "Moves:" + move count
  engine::Text* txtGold = nullptr;              // win panel: gold added
  engine::Text* txtMoveOk = nullptr;            // win panel: moves of this win
  engine::Text* txtBestRecoredOk = nullptr;     // win panel: record before this win
  std::vector<engine::Image*> StarOK;           // win panel's star images, filled 0..1
  std::vector<engine::Image*> Stars;            // the puzzle display's three stars
  std::array<std::string, 6> SpriteEnableDisebleSound;  // sound on/off, vibration on/off, animation on/off
  std::array<engine::Image*, 3> ListButtonSound{};      // the toggles' pictures: sound, vibration, animation
  LoadTextFile* _LoadText = nullptr;
  int MinLevels = 0;                            // first puzzle of the chosen set
  int MaxLevel = 0;                             // last puzzle of the chosen set
  int MaxLevelInMode = 0;                       // puzzles in the chosen difficulty
  bool isSound = true;
  bool isVibration = true;
  bool isAnimation = true;
  int Gold1 = 250;                              // first-solve rewards for 3, 2 and 1 stars
  int Gold2 = 150;
  int Gold3 = 100;
  engine::GameObject* GoldInstantPanel = nullptr;  // gold change panel; hides itself
  engine::Text* TxtGoldInstantPanel = nullptr;
  engine::Text* txtGoldInstantSubOrAdd = nullptr;
  engine::Text* txtYourGoldUnLock = nullptr;    // the current balance
  bool isWin = false;                           // win declared and not yet confirmed
  int NumRestart = 2;                           // restarts per interstitial
  int Counnum = 1;                              // restart counter for the interstitial cadence

  GameController();

  void onStart() override;
  void onFrame() override;

  // --- called by the level loader during every load
  void SetLevelAndNameLevel(std::string_view NameMode, int Level);
  void InstantStar();

  // --- control handlers
  void OKClick();
  void NextClick();
  void PreviewClick();
  void ReStartClick();
  void HomeClick();
  void soundClick();
  void btnExitSoundClick();
  void soundsettingclick();
  void VibrationsClick();
  void AnimationClick();
  void ExitPanelClick();
  void SettingClick() {}
  // Takes back the last tap (the scene's undo, board/puzzle_undo.h).
  void UndoClick();
  void btnPassitClick();
  void btnExitPassit();
  void btnConfirmClick(int gold);
  void btnExitNotEnought();
  void btnShopActiveClick();
  void btnExitShopClick();
  void btnWatchVideoClick(int numGold);
  void AddGoldPurchase(int Gold);
  // Shows `amount` with its sign ("-" paid, "+" gained) on the gold change panel.
  void showGoldChange(int amount, std::string_view sign);

  // --- board and wins
  void DeleteAllObject();
  void CheckListTarget();
  void NotNeedCheckTowin();
  engine::Routine InstantStarWhenFinish(int numStar);

private:
  // A label showing a prefix and a number, asked every frame: the text is made again only when
  // the number or the label's text changed.
  struct ShownNumber {
    engine::Text* label = nullptr;
    int number = 0;
    std::string text;
    void show(engine::Text* to, std::string_view prefix, int value);
  };
  ShownNumber shownMoves_;
  ShownNumber shownGold_;
  std::uint64_t settingsWrittenAt_ = 0;  // the store's version after the last writes of the settings
  bool soundWritten_ = false;
  bool vibrationWritten_ = false;

  void ShowInsterAds();
  void click();
  void clickIfOwnSoundOn();
  void sendEvent(std::string_view name, int puzzle);
  void recordChallengeWin(int stars, bool keepRecord);
};
