// The puzzle scene's controller: display, navigation, panels and toggles.
#include "board/game_controller.h"

#include <cstdint>

#include "board/difficulty_table.h"
#include "board/load_text_file.h"
#include "board/puzzle_undo.h"
#include "board/solution_watch.h"
#include "board/target.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/sound.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progress/storage_local.h"
#include "services/ads_manager.h"
#include "services/analytics_init.h"

namespace {

StorageLocal& store() { return *StorageLocal::Instance(); }

void show(engine::GameObject* panel, bool shown) {
  if (panel) panel->setActive(shown);
}

void setText(engine::Text* label, std::string text) {
  if (label) label->text = std::move(text);
}

}  // namespace

GameController::GameController() {
  static_assert(std::tuple_size_v<decltype(_NameMode)> == board::kDifficulties.size());
  for (std::size_t i = 0; i < _NameMode.size(); ++i) _NameMode[i] = std::string(board::kDifficulties[i].name);
}

// ---------------------------------------------------------------- sounds and events

void GameController::click() {
  if (store().getOffSound() == 0) engine().sound().play("click");
}

void GameController::clickIfOwnSoundOn() {
  if (isSound) engine().sound().play("click");
}

void GameController::sendEvent(std::string_view name, int puzzle) {
  if (AnalyticsInit::instance && _LoadText)
    AnalyticsInit::instance->LogEventParams(name, _LoadText->FileName, static_cast<double>(puzzle));
}

void GameController::ShowInsterAds() {
  if (_LoadText && _LoadText->level >= 4 && AdsManager::instance) AdsManager::instance->ShowInsterAd();
}

// ---------------------------------------------------------------- set-up and every frame

void GameController::onStart() {
  show(StarPartical, false);
  show(SoundPanel, false);
  _LoadText = engine().findObjectOfType<LoadTextFile>();
  engine().time().timeScale = 1.0f;
  show(WinPanel, false);

  StorageLocal& s = store();
  // The toggles are the player's settings: they start from what is stored, not all on.
  isSound = s.getOffSound() == 0;
  isVibration = s.getOffVibration() == 0;
  isAnimation = s.getOffAnimation() == 0;

  if (s.getInstantHelpPanel() == 0) {
    engine().time().timeScale = 0.0f;
    show(ExitPanel, true);
    s.setInstantHelpPanel(1);
  }
  if (s.isChalengerMode) {
    s.setMoves(0);
    show(UnsolvedPanel, false);
  } else {
    show(UnsolvedPanel, true);
  }
}

void GameController::onFrame() {
  StorageLocal& s = store();
  MinLevels = s.MinLevel;
  MaxLevel = s.MaxLevel;
  MaxLevelInMode = s.MaxLevelInMode;

  shownMoves_.show(txtMoves, "Moves:", s.Moves());
  shownGold_.show(txtYourGoldUnLock, "", s.GetGold());

  const int level = _LoadText ? _LoadText->level : 0;
  show(btnPreview, level > MinLevels);
  const int highest = s.GetLevelUnLockHighestInMode(s.NameMode, MinLevels, MaxLevel);
  show(btnNext, level < highest);
  show(btnPassit, level >= highest);

  // One press of the back key acts once, in the frame it goes down: a key held on does not go on
  // to leave after closing the settings, and a press shorter than a frame still counts.
  if (engine().input().backKeyWentDown()) {
    if (SoundPanel && SoundPanel->activeSelf()) {
      SoundPanel->setActive(false);
      return;
    }
    engine().loadScene("SelectMap");
  }

  // The two settings are written every frame; while the store's version is the one of their last
  // writes and the toggles stand as then, the store holds them already and the writes would do
  // nothing.
  const std::uint64_t version = engine().store().version();
  const bool settingsKept = version != 0 && version == settingsWrittenAt_ && isSound == soundWritten_ &&
                            isVibration == vibrationWritten_;
  if (!settingsKept) s.setOffSound(isSound ? 0 : 1);
  if (ListButtonSound[0]) ListButtonSound[0]->sprite = SpriteEnableDisebleSound[isSound ? 0 : 1];
  if (ListButtonSound[1]) ListButtonSound[1]->sprite = SpriteEnableDisebleSound[isVibration ? 2 : 3];
  if (!settingsKept) {
    s.setOffVibration(isVibration ? 0 : 1);
    settingsWrittenAt_ = engine().store().version();
    soundWritten_ = isSound;
    vibrationWritten_ = isVibration;
  }
  if (ListButtonSound[2]) ListButtonSound[2]->sprite = SpriteEnableDisebleSound[isAnimation ? 4 : 5];
}

void GameController::ShownNumber::show(engine::Text* to, std::string_view prefix, int value) {
  if (!to) return;
  // Unchanged when the label still holds the text last made for this same number.
  if (to == label && value == number && to->text == text) return;
  label = to;
  number = value;
  text = std::string(prefix) + std::to_string(value);
  to->text = text;
}

// ---------------------------------------------------------------- the puzzle display

void GameController::SetLevelAndNameLevel(std::string_view NameMode, int Level) {
  setText(txtLevel, "Puzzle " + std::to_string(Level));
  setText(txtNamelevel, std::string(NameMode));
  if (store().isChalengerMode) {
    setText(txtRecord, "Best:" + std::to_string(store().GetRecordInMap(std::string(NameMode), Level)));
    InstantStar();
  }
}

void GameController::InstantStar() {
  for (std::size_t i = 0; i < Stars.size() && i < 3; ++i)
    if (Stars[i]) Stars[i]->color = engine::Color::black();
  const int n = store().getStarInLevel(store().NameMode, _LoadText->level);
  for (std::size_t i = 0; i < Stars.size() && static_cast<int>(i) < n; ++i)
    if (Stars[i]) Stars[i]->color = engine::Color::white();
}

void GameController::DeleteAllObject() {
  store().setMoves(0);
  // The taps to undo belong to the board that goes.
  if (auto* undo = engine().findObjectOfType<board::PuzzleUndo>()) undo->Forget();
  for (const char* tag : {"Target", "MACHINE", "BLOCK", "WALL"})
    for (engine::GameObject* o : engine().findObjectsWithTag(tag)) engine().destroy(*o);
}

// ---------------------------------------------------------------- navigation

void GameController::OKClick() {
  click();
  ShowInsterAds();
  isWin = false;
  show(FateOut, true);
  StorageLocal& s = store();
  s.setLockLevelinMode(s.NameMode, _LoadText->level + 1, 1);
  show(StarPartical, false);
  engine().time().timeScale = 0.0f;
  DeleteAllObject();
  if (_LoadText->level < MaxLevelInMode) {
    _LoadText->level += 1;
    _LoadText->LoadMap();
    show(WinPanel, false);
    engine().time().timeScale = 1.0f;
    sendEvent("WIN", _LoadText->level);
    return;
  }
  engine().time().timeScale = 1.0f;
  {
    // The completion counter and the puzzles it opens are committed together.
    engine::StoreBatch batch(engine().store());
    s.CountUnLockModeNext();
    const int next = s.GetCoundUnLockModeNext();
    // The completion counter keeps growing with replays; past the last difficulty nothing more opens.
    if (next >= 0 && next < static_cast<int>(_NameMode.size()))
      s.UnLock10LevelFirst(_NameMode[static_cast<std::size_t>(next)]);
  }
  show(WinPanel, false);
  sendEvent("Win_NextMode", _LoadText->level);
  engine().loadScene("SelectMap");
}

void GameController::NextClick() {
  click();
  show(FateOut, true);
  DeleteAllObject();
  _LoadText->level += 1;
  _LoadText->LoadMap();
  ShowInsterAds();
  sendEvent("NextClick", _LoadText->level);
}

void GameController::PreviewClick() {
  show(FateOut, true);
  clickIfOwnSoundOn();
  DeleteAllObject();
  _LoadText->level -= 1;
  _LoadText->LoadMap();
}

void GameController::ReStartClick() {
  if (Counnum < NumRestart) {
    ++Counnum;
  } else {
    ShowInsterAds();
    Counnum = 1;
  }
  sendEvent("RestartLevel", _LoadText->level);
  click();
  show(FateOut, true);
  DeleteAllObject();
  _LoadText->LoadMap();
}

void GameController::UndoClick() {
  if (auto* undo = engine().findObjectOfType<board::PuzzleUndo>()) undo->Undo();
}

void GameController::HomeClick() { engine().loadScene("StartScene"); }

// ---------------------------------------------------------------- settings and help

void GameController::soundClick() {
  click();
  show(SoundPanel, true);
}

void GameController::btnExitSoundClick() {
  click();
  show(SoundPanel, false);
}

void GameController::soundsettingclick() {
  click();
  isSound = !isSound;
}

void GameController::VibrationsClick() {
  clickIfOwnSoundOn();
  isVibration = !isVibration;
}

void GameController::AnimationClick() {
  clickIfOwnSoundOn();
  isAnimation = !isAnimation;
}

void GameController::ExitPanelClick() {
  click();
  engine().time().timeScale = 1.0f;
  show(ExitPanel, false);
}

// ---------------------------------------------------------------- wins

void GameController::recordChallengeWin(int stars, bool keepRecord) {
  StorageLocal& s = store();
  const std::string& name = s.NameMode;
  const int level = _LoadText->level;
  // A worse replay keeps the better stars already earned.
  s.setStarInLevel(name, level, std::max(stars, s.getStarInLevel(name, level)));
  if (s.getSoldvedInMap(name, level) != 0) {
    setText(txtGold, "0");
  } else {
    const int reward = stars == 3 ? Gold1 : stars == 2 ? Gold2 : Gold3;
    s.AddGold(reward);
    setText(txtGold, std::to_string(reward));
  }
  startRoutine(InstantStarWhenFinish(stars));
  int sum = 0;
  for (int l = 1; l <= level; ++l) sum += s.getStarInLevel(name, l);
  s.SetAllStarIndifficult(name, sum);
  if (s.getSoldvedInMap(name, level) == 0) s.setSoldvedInMap(name, level, 1);
  setText(txtMoveOk, std::to_string(s.Moves()) + " MOVES");
  if (keepRecord) s.SetRecordInMap(s.Moves(), name, level);
}

void GameController::CheckListTarget() {
  if (isWin) return;
  // A watched solution covers the targets, but the win is not the player's.
  if (auto* watch = engine().findObjectOfType<board::SolutionWatch>(); watch && watch->suppressesWins()) return;
  // Asked at every step while a block stands on a target: the tag's list is read in place.
  if (engine().anyObjectWithTag("Target", [](const engine::GameObject& o) {
        const auto* target = o.getComponent<Target>();
        return target && !target->isfinish();
      }))
    return;
  isWin = true;
  StorageLocal& s = store();
  // The win's writes reach the file together or not at all: the next puzzle's unlock (the win
  // itself opens it, so that leaving by the back key or Home keeps it open) and, in challenge mode,
  // stars, reward, totals, solved mark and record (a reward paid without its solved mark would be
  // paid again by the next win).
  engine::StoreBatch batch(engine().store());
  s.setLockLevelinMode(s.NameMode, _LoadText->level + 1, 1);
  if (s.getOffSound() == 0) engine().sound().play("ovation");
  setText(txtBestRecoredOk, std::to_string(s.GetRecordInMap(s.NameMode, _LoadText->level)) + "  MOVES");
  for (engine::Image* star : StarOK)
    if (star) star->setFillAmount(0.0f);
  if (s.isChalengerMode) {
    // In 64 bits: twice a budget beyond 2^30 does not fit an int.
    const std::int64_t m = s.Moves();
    const std::int64_t budget = _LoadText->maxMove;
    const int stars = m <= budget ? 3 : m <= 2 * budget ? 2 : 1;
    recordChallengeWin(stars, true);
  } else {
    setText(txtMoveOk, std::to_string(s.Moves()) + " MOVES");  // the one figure relaxed mode shows
  }
  show(StarPartical, true);
  show(WinPanel, true);
}

engine::Routine GameController::InstantStarWhenFinish(int numStar) {
  co_await engine::WaitSeconds{0.01f};
  if (numStar < 1 || numStar > 3) co_return;
  for (int i = 0; i < numStar && i < static_cast<int>(StarOK.size()); ++i) {
    engine::Image* star = StarOK[static_cast<std::size_t>(i)];
    if (star && star->fillAmount() < 1.0f) {
      star->setFillAmount(star->fillAmount() + 0.1f);
      startRoutine(InstantStarWhenFinish(numStar));
      co_return;
    }
  }
  co_await engine::NextFrame{};
}

// ---------------------------------------------------------------- skipping with gold

void GameController::btnPassitClick() {
  click();
  engine().time().timeScale = 0.0f;
  show(Passitpanel, true);
}

void GameController::btnExitPassit() {
  click();
  engine().time().timeScale = 1.0f;
  show(Passitpanel, false);
}

void GameController::btnConfirmClick(int gold) {
  click();
  const int balance = store().GetGold();
  engine::Log::info("gold balance before the skip: " + std::to_string(balance));
  if (balance < 0 || balance < gold) {
    show(Passitpanel, false);
    show(NotEnoughpanel, true);
    return;
  }
  {
    // The price and the skip's win are committed together.
    engine::StoreBatch batch(engine().store());
    store().subGold(gold);
    showGoldChange(gold, "-");
    NotNeedCheckTowin();
  }
  btnExitPassit();
}

void GameController::NotNeedCheckTowin() {
  StorageLocal& s = store();
  engine::StoreBatch batch(engine().store());
  s.setLockLevelinMode(s.NameMode, _LoadText->level + 1, 1);  // as a win does
  if (s.getOffSound() == 0) engine().sound().play("ovation");
  s.setMoves(0);
  setText(txtBestRecoredOk, std::to_string(s.GetRecordInMap(s.NameMode, _LoadText->level)) + "  MOVES");
  for (engine::Image* star : StarOK)
    if (star) star->setFillAmount(0.0f);
  // A skip pays for the win, not for the record: the best move count stays as it was.
  if (s.isChalengerMode) recordChallengeWin(3, false);
  else setText(txtMoveOk, "0 MOVES");
  int solved = 0;
  for (int l = 1; l <= _LoadText->level; ++l)
    if (s.isSoldedInOneLevel(s.NameMode, l)) ++solved;
  s.SetAllSolvedInMaps(s.NameMode, solved);
  show(StarPartical, true);
  show(WinPanel, true);
}

void GameController::btnExitNotEnought() {
  engine().time().timeScale = 1.0f;
  click();
  show(NotEnoughpanel, false);
}

void GameController::btnShopActiveClick() {
  click();
  engine().time().timeScale = 0.0f;
  show(NotEnoughpanel, false);
  btnPassitClick();
  show(ShopPanel, true);
}

void GameController::btnExitShopClick() {
  click();
  show(ShopPanel, false);
}

void GameController::btnWatchVideoClick(int numGold) {
  click();
  show(Passitpanel, false);
  show(NotEnoughpanel, false);
  AdsManager* ads = AdsManager::instance;
  if (!ads) {
    // Nothing to watch: no gold, and play goes on.
    engine().time().timeScale = 1.0f;
    return;
  }
  engine().time().timeScale = 0.0f;
  engine::ObjectRef self(&gameObject());
  ads->ShowRewardVideoAds([self, this, numGold](bool granted) {
    if (!self) return;  // the scene went while the video played
    if (granted) {
      store().AddGold(numGold);
      showGoldChange(numGold, "+");
    }
    engine().time().timeScale = 1.0f;
  });
}

void GameController::AddGoldPurchase(int Gold) { showGoldChange(Gold, "+"); }

void GameController::showGoldChange(int amount, std::string_view sign) {
  setText(TxtGoldInstantPanel, std::to_string(amount));
  setText(txtGoldInstantSubOrAdd, std::string(sign));
  show(GoldInstantPanel, true);
}
