// The selection scene's controller: three pages rebuilt in one scrolling grid (the difficulty
// list, the puzzle sets of a difficulty, the puzzles of a set), the choice written into the
// progress store, the puzzle scene opened after a one-second loading panel; and the gold balance,
// the rewarded videos of the daily allowance and the gold shop.
//
// Pages and their flags (isSelectmoded, isselectlevel, isselectlevelinlevel): difficulty list
// (true, false, false), set list (false, true, false), puzzle grid (false, false, true). The back
// key and the back button lead from the grid to the set list, from there to the difficulty list,
// and from there to "StartScene". Clearing the grid destroys its buttons at the end of the frame,
// so buttons built earlier in the same frame go too.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"
#include "menus/button_templates.h"
#include "menus/file_mode.h"

namespace engine {
class GameObject;
class GridLayout;
class Image;
class Text;
}  // namespace engine

class ScrollRectSnapScript;

class ControlSelectedMode : public engine::Component {
public:
  // The amount a granted rewarded video shows and credits.
  static constexpr int kVideoGold = 250;

  std::vector<FileMode> _FileMode;                 // the twelve difficulties, built at creation
  engine::Text* _txtTop = nullptr;                 // page title
  engine::Text* _txtCountWatchVideo = nullptr;     // rewarded videos left
  engine::GameObject* ContainsContent = nullptr;   // the scrolling content with the grid layout
  menus::ObjectTemplate btnAdd;                    // difficulty and set button
  menus::ObjectTemplate btnSelectedLevel;          // puzzle button
  std::vector<engine::Image*> _ImgSelectedPage;    // page indicator images
  std::vector<std::string> _ImageButtonSelect;     // button faces (four are used)
  engine::GameObject* GoldInstantPanel = nullptr;  // shows a gold change; hides itself
  engine::Text* _txtSubOrAdd = nullptr;            // its sign
  engine::Text* _txtGoldInstant = nullptr;         // its amount
  engine::GameObject* ShopPanel = nullptr;
  engine::GameObject* WatchVideoPanel = nullptr;   // offers a rewarded video
  std::string _NameMode;                           // difficulty whose sets are shown
  engine::GridLayout* _Grid = nullptr;             // ContainsContent's grid, taken by the difficulty list
  bool isSelectmoded = true;                       // the difficulty list is shown
  bool isselectlevel = false;                      // the set list is shown
  bool isselectlevelinlevel = false;               // the puzzle grid is shown
  int numberfiletxt = 0;                           // puzzle count of the difficulty whose sets are shown
  engine::Text* txtGold = nullptr;                 // gold balance
  engine::GameObject* btnWatchVideo = nullptr;     // opens WatchVideoPanel; shown while videos are left
  int CountWatch = 0;                              // rewarded videos left (the store's COUNTWATCH)
  engine::GameObject* Loadingpn = nullptr;         // loading panel
  int _min = 0;                                    // first and last puzzle of the grid's set
  int _max = 0;
  int _maxlevelinMode = 0;                         // puzzle count of that set's difficulty

  ControlSelectedMode();

  // The scene opens on the difficulty list.
  void onStart() override;
  // The back key, the page indicator, the counters.
  void onFrame() override;

  // The opening routine: the difficulty list.
  void OpenDifficultyList();
  // A difficulty button (and the way back from the puzzle grid): its set list.
  void SelectedDifficult(std::string NameMode, int fileTextTotal);
  // Builds the set list of a difficulty of `fileTextTotal` puzzles.
  void LoadLevelInMode(int fileTextTotal, std::string Namemode);
  // A set button: the puzzle grid of puzzles minLevel to maxLevel.
  void SelectedDifficultInLevel(std::string Namemode, int minLevel, int maxLevel, int MaxLevenInMode);
  // A puzzle button: the choice goes into the store; "GameScene" opens one second later.
  void SelectedLevelInGame(std::string Namemode, int level);
  // The on-screen back button.
  void ExitStartGame();
  // Rewarded videos: open the offer, accept it, decline it, and the advertising manager's answer.
  void WatchVideo();
  void BtnWatchVideoClick();
  void btnWatchVideoClickNo();
  void onResultCB(bool obj);
  // Shows "+" and `Gold` on the gold change panel (it credits nothing itself).
  void SetUpInstantGold(int Gold);
  void offGoldInstant();
  void btnShopClick();
  void btnExitShopClick();
  // Lights the indicator image of the page the content is scrolled to.
  void UpdateSelectModeImg();

private:
  void click();
  void clearGrid();
  engine::GridLayout& grid();
  ScrollRectSnapScript& scroller();
  engine::Routine LoadGameScene();
};
