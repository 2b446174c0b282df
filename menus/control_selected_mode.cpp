// The selection scene's controller.
#include "menus/control_selected_mode.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>

#include "board/difficulty_table.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "menus/mode_lock_script.h"
#include "menus/percent_text.h"
#include "menus/scroll_rect_snap_script.h"
#include "progress/storage_local.h"
#include "services/ads_manager.h"

namespace {

using engine::GameObject;

// Turns a missing store into an exception, so callers can use the reference without a check of
// their own.
StorageLocal& store() {
  StorageLocal* s = StorageLocal::Instance();
  if (!s) throw std::logic_error("the progress store is gone");
  return *s;
}

// A null object is skipped, which makes the panels and buttons passed here optional in the scene.
// setText treats labels the same way.
void show(GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}

void setText(engine::Text* label, std::string text) {
  if (label) label->text = std::move(text);
}

std::string upper(std::string_view name) {
  std::string out(name);
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF, which a plain char can hold.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// A named part of a copied button; a missing one is a fault of the template.
GameObject& part(GameObject& button, std::string_view path) {
  GameObject* found = button.find(path);
  if (!found) throw std::logic_error("button '" + button.name() + "' has no part '" + std::string(path) + "'");
  return *found;
}

// The overload is picked by the pointer's type alone. partComponent calls it with a null pointer,
// so the argument must not be dereferenced.
constexpr const char* kindOf(const engine::Text*) { return "text"; }
constexpr const char* kindOf(const engine::Image*) { return "image"; }

// Throws for a missing part and for a part without the component, naming the button and path, so a
// mismatch with the template shows up while the page is being built.
template <class T>
T& partComponent(GameObject& button, std::string_view path) {
  T* component = part(button, path).getComponent<T>();
  if (!component)
    throw std::logic_error("part '" + std::string(path) + "' of button '" + button.name() + "' has no " +
                           kindOf(component));
  return *component;
}

// The text inside the lock cover of a difficulty or set button.
engine::Text& lockText(GameObject& button) {
  // The cover is still inactive when this runs on a fresh copy, hence the true passed to the
  // search.
  engine::Text* text = part(button, "Image").getComponentInChildren<engine::Text>(true);
  if (!text) throw std::logic_error("the lock cover of button '" + button.name() + "' holds no text");
  return *text;
}

// Only the flag is set here. Showing the cover is left to the button's lock script.
void setLocked(GameObject& button, bool locked) {
  auto* lock = button.getComponent<ModeLockScript>();
  if (!lock) throw std::logic_error("button '" + button.name() + "' has no lock script");
  lock->isLock = locked;
}

engine::Button& buttonOf(GameObject& button) {
  auto* b = button.getComponent<engine::Button>();
  if (!b) throw std::logic_error("'" + button.name() + "' is not a button");
  return *b;
}

// Relaxed mode keeps no stars: the star icon and count go, the solved share takes their place.
void showRelaxedDetails(GameObject& button) {
  part(button, "DetailsPanel/ImgStar").setActive(false);
  part(button, "DetailsPanel/txtStar").setActive(false);
  // With the stars gone, the two remaining texts are centred and stacked: "Solved" at y = 17 and
  // the percentage below it at y = -34.
  part(button, "DetailsPanel/txtpercent").setLocalPosition({0.0f, -34.0f, 0.0f});
  part(button, "DetailsPanel/txtSolded").setLocalPosition({0.0f, 17.0f, 0.0f});
}

// When movesContent is false, localPosition is ignored and the content stays where the previous
// page or the player's scrolling left it.
struct SetListLayout {
  engine::Vec2 sizeDelta;
  bool movesContent;
  engine::Vec3 localPosition;
  int screens;
};

// The content's size and place and the page count of a set list, by the difficulty's puzzle count.
SetListLayout setListLayout(int total) {
  switch (total) {
    case 75:
    case 225: return {{0.0f, 0.0f}, true, {0.0f, 0.0f, 0.0f}, 1};
    case 150:
    case 300: return {{0.0f, 0.0f}, false, {}, 1};
    case 375: return {{575.0f, 0.0f}, true, {547.0f, 0.0f, 0.0f}, 2};
    case 450: return {{558.0f, 0.0f}, true, {1127.0f, 0.0f, 0.0f}, 2};
    case 750: return {{1127.0f, 0.0f}, true, {1445.0f, 0.0f, 0.0f}, 3};
    case 1500: return {{2290.0f, 0.0f}, true, {1445.0f, 0.0f, 0.0f}, 3};
    case 1800: return {{2890.0f, 0.0f}, true, {1445.0f, 0.0f, 0.0f}, 3};
    // Catches every count not listed above, including 0, so a difficulty of a new size still gets
    // a layout, though not one fitted to it.
    default: return {{1127.0f, 0.0f}, true, {562.0f, 0.0f, 0.0f}, 5};
  }
}

// All three pages share one grid, so each must set every value that differs between them, or it
// would inherit the previous page's.
void setGrid(engine::GridLayout& grid, float left, engine::Vec2 cell, engine::Vec2 spacing, int count) {
  grid.padding.left = left;
  grid.cellSize = cell;
  grid.spacing = spacing;
  grid.startAxis = engine::GridSettings::Axis::Vertical;
  grid.constraintCount = count;
}

// Accepts null content and reports it with the same exception as content without a UiRect.
engine::UiRect& contentRect(GameObject* content) {
  auto* rect = content ? content->getComponent<engine::UiRect>() : nullptr;
  if (!rect) throw std::logic_error("the selection screen's content has no UiRect");
  return *rect;
}

}  // namespace

ControlSelectedMode::ControlSelectedMode() {
  // The buttons of the first page appear in the order of this table.
  for (const board::Difficulty& d : board::kDifficulties) _FileMode.emplace_back(std::string(d.name), d.puzzles);
}

// ---------------------------------------------------------------- the scene's parts

void ControlSelectedMode::click() {
  if (store().getOffSound() == 0) engine().sound().play("click");
}

engine::GridLayout& ControlSelectedMode::grid() {
  // Looked up on first use and then kept. OpenDifficultyList refreshes the kept pointer each time
  // it runs.
  if (!_Grid && ContainsContent) _Grid = ContainsContent->getComponent<engine::GridLayout>();
  if (!_Grid) throw std::logic_error("the selection screen's content has no grid layout");
  return *_Grid;
}

ScrollRectSnapScript& ControlSelectedMode::scroller() {
  auto* snap = engine().findObjectOfType<ScrollRectSnapScript>();
  if (!snap) throw std::logic_error("the selection screen has no page scroller");
  return *snap;
}

void ControlSelectedMode::clearGrid() {
  if (!ContainsContent) throw std::logic_error("the selection screen has no content to fill");
  // The loop walks its own copy of the list, so it does not depend on what destroying a child does
  // to the parent's list.
  const std::vector<GameObject*> children = ContainsContent->children();
  for (GameObject* child : children) engine().destroy(*child);
}

// ---------------------------------------------------------------- the three pages

void ControlSelectedMode::onStart() { OpenDifficultyList(); }

// Rebuilds the first page from the store, so progress made since the last visit shows. It is also
// the way back from the set list.
void ControlSelectedMode::OpenDifficultyList() {
  StorageLocal& s = store();
  show(Loadingpn, false);
  CountWatch = s.getCoundWatch();
  scroller().screens = 3;
  show(btnWatchVideo, CountWatch > 0);
  numberfiletxt = 0;

  clearGrid();
  // Each page sets all three flags so that exactly one is true. The back key and ExitStartGame use
  // them to tell which page is open.
  isSelectmoded = true;
  isselectlevel = false;
  isselectlevelinlevel = false;

  _Grid = ContainsContent->getComponent<engine::GridLayout>();
  setGrid(grid(), 160.0f, {500.0f, 150.0f}, {120.0f, 100.0f}, 4);
  contentRect(ContainsContent).sizeDelta = {1250.0f, 0.0f};
  if (_ImageButtonSelect.size() < 4) throw std::logic_error("the selection screen needs four button faces");

  std::size_t b = 0;
  for (const FileMode& mode : _FileMode) {
    GameObject& button = btnAdd.instantiate(engine(), *ContainsContent);
    button.setLocalScale({1.0f, 1.0f, 0.0f});
    // The four faces repeat: the fifth difficulty gets face 0 again.
    if (b > 3) b = 0;
    partComponent<engine::Image>(button, "BG").sprite = _ImageButtonSelect[b];
    // Overwritten on each pass, so after the loop it holds the last difficulty's count.
    // SelectedDifficult stores the chosen one.
    numberfiletxt = mode.number;

    const int solved = s.GetAllSolvedInMaps(mode.FileName, 1, mode.number);
    if (s.isChalengerMode) {
      const int stars = s.GetAllStarIndifficult(mode.FileName, 1, mode.number);
      // Three stars per puzzle at most: 375 puzzles give a total of 1125.
      partComponent<engine::Text>(button, "DetailsPanel/txtStar").text =
          std::to_string(stars) + "/" + std::to_string(mode.number * 3);
    } else {
      showRelaxedDetails(button);
    }
    partComponent<engine::Text>(button, "DetailsPanel/txtpercent").text = menus::percentText(solved, mode.number);

    // A difficulty is open when its puzzle 1 is open. The stored value 1 means unlocked.
    const bool unlocked = s.getLockLevelInMode(mode.FileName, 1) == 1;
    if (unlocked)
      partComponent<engine::Text>(button, "txtNameMode").text = upper(mode.FileName);
    else
      lockText(button).text = upper(mode.FileName);
    // The flag is the inverse of `unlocked`, and it is set for open buttons as well, so the script
    // does not rely on its default.
    setLocked(button, !unlocked);

    // The handler keeps its own copies of the name and count, so it does not depend on the loop's
    // reference.
    buttonOf(button).bind([this, name = mode.FileName, total = mode.number] { SelectedDifficult(name, total); });
    ++b;
  }
}

// The name is taken by value because clearGrid destroys the button whose handler supplied it. The
// back key also passes the member _NameMode, which is assigned here.
void ControlSelectedMode::SelectedDifficult(std::string NameMode, int fileTextTotal) {
  click();
  // Kept in the store as well, where ExitStartGame reads it to find the way back to this set list.
  store().NameMode = NameMode;
  _NameMode = NameMode;
  numberfiletxt = fileTextTotal;
  clearGrid();
  LoadLevelInMode(fileTextTotal, std::move(NameMode));
}

// Only adds buttons: the caller must have cleared the grid, as SelectedDifficult does.
void ControlSelectedMode::LoadLevelInMode(int fileTextTotal, std::string Namemode) {
  StorageLocal& s = store();
  isSelectmoded = false;
  isselectlevel = true;
  isselectlevelinlevel = false;
  setGrid(grid(), 160.0f, {500.0f, 150.0f}, {60.0f, 100.0f}, 4);

  const SetListLayout layout = setListLayout(fileTextTotal);
  contentRect(ContainsContent).sizeDelta = layout.sizeDelta;
  if (layout.movesContent) ContainsContent->setLocalPosition(layout.localPosition);
  scroller().screens = layout.screens;

  setText(_txtTop, "Select puzzle set");
  // Less than one full set gives an empty page. The flags and layout are already set by now, so
  // going back still works.
  if (fileTextTotal < board::kSetSize) return;
  if (_ImageButtonSelect.size() < 4) throw std::logic_error("the selection screen needs four button faces");

  std::size_t t = 0;
  // The division drops an incomplete last set, so its puzzles get no button.
  for (int k = 0; k < fileTextTotal / board::kSetSize; ++k) {
    // With a set size of 75, k = 0 gives 1-75 and k = 1 gives 76-150. Puzzle numbers start at 1
    // and both ends are included.
    const int first = board::kSetSize * k + 1;
    const int last = first + board::kSetSize - 1;
    const std::string range = std::to_string(first) + "-" + std::to_string(last);
    GameObject& button = btnAdd.instantiate(engine(), *ContainsContent);
    button.setLocalScale({1.0f, 1.0f, 0.0f});
    partComponent<engine::Text>(button, "txtNameMode").text = range;

    // A set is open when its first puzzle is. Later puzzles may still be locked on the next page.
    const bool unlocked = s.getLockLevelInMode(Namemode, first) == 1;
    if (!unlocked) lockText(button).text = range;
    setLocked(button, !unlocked);

    // The face is set on the template after the copy: each set shows the face the one before it
    // left on the template.
    if (t <= 3) {
      btnAdd.rootSprite = _ImageButtonSelect[t];
      ++t;
    } else {
      // The template keeps its face on this pass. Sets two to five show faces 0, 1, 2 and 3, the
      // sixth shows 3 again and the seventh shows 0. The first shows whatever an earlier visit
      // left, or the built picture if there was none.
      t = 0;
    }

    int solved = 0;
    for (int n = first; n <= last; ++n)
      if (s.isSoldedInOneLevel(Namemode, n)) ++solved;
    if (s.isChalengerMode)
      partComponent<engine::Text>(button, "DetailsPanel/txtStar").text =
          std::to_string(s.GetAllStarIndifficult(Namemode, first, last)) + "/225";
    else
      showRelaxedDetails(button);
    partComponent<engine::Text>(button, "DetailsPanel/txtpercent").text = menus::percentText(solved, board::kSetSize);

    // The difficulty's total is passed along although the puzzle page does not show it:
    // SelectedLevelInGame later hands it to the store.
    buttonOf(button).bind([this, Namemode, first, last, fileTextTotal] {
      SelectedDifficultInLevel(Namemode, first, last, fileTextTotal);
    });
  }
}

// Keeps the range and the difficulty's total in members, because the puzzle buttons carry only
// their own number. SelectedLevelInGame needs both.
void ControlSelectedMode::SelectedDifficultInLevel(std::string Namemode, int minLevel, int maxLevel,
                                                   int MaxLevenInMode) {
  StorageLocal& s = store();
  click();
  scroller().screens = 5;
  setText(_txtTop, "Select puzzle");
  _maxlevelinMode = MaxLevenInMode;
  isSelectmoded = false;
  isselectlevel = false;
  isselectlevelinlevel = true;
  _min = minLevel;
  _max = maxLevel;

  // With this place and width, the page indicator starts on its first dot.
  ContainsContent->setLocalPosition({3109.0f, 0.0f, 0.0f});
  contentRect(ContainsContent).sizeDelta = {3109.0f, 0.0f};
  clearGrid();
  setGrid(grid(), 50.0f, {200.0f, 120.0f}, {60.0f, 75.0f}, 5);

  for (int n = minLevel; n <= maxLevel; ++n) {
    GameObject& button = btnSelectedLevel.instantiate(engine(), *ContainsContent);
    button.setLocalScale({1.0f, 1.0f, 0.0f});
    partComponent<engine::Text>(button, "txtLevel").text = std::to_string(n);

    if (s.isChalengerMode) {
      // The panel's own image comes first, then its stars.
      const std::vector<engine::Image*> images = part(button, "StarPanel").getComponentsInChildren<engine::Image>(true);
      // The panel's own image is not a star, hence the minus one. Three stars give four images, so
      // a stored count above 3 still lights 3, and 0 lights none.
      const int lit = std::min(s.getStarInLevel(Namemode, n), static_cast<int>(images.size()) - 1);
      // The +1 steps over the panel's own image at index 0.
      for (int i = 0; i < lit; ++i) images[static_cast<std::size_t>(i) + 1]->color = engine::Color::white();
    } else {
      part(button, "StarPanel").setActive(false);
      // The solved mark takes the stars' place in relaxed mode. In the other mode it stays hidden,
      // as the template built it.
      part(button, "SolvedPanel").setActive(s.isSoldedInOneLevel(Namemode, n));
    }

    const bool unlocked = s.getLockLevelInMode(Namemode, n) == 1;
    // The cover hides txtLevel, so the number is repeated on it.
    if (!unlocked) partComponent<engine::Text>(button, "UnLockPanel/txtUnlock").text = std::to_string(n);
    setLocked(button, !unlocked);

    buttonOf(button).bind([this, Namemode, n] { SelectedLevelInGame(Namemode, n); });
  }
}

// The choice is passed on through the store, and all of it is written before the loading routine
// starts. The range comes from _min and _max, so SelectedDifficultInLevel must have run first.
void ControlSelectedMode::SelectedLevelInGame(std::string Namemode, int level) {
  click();
  StorageLocal& s = store();
  s.NameMode = std::move(Namemode);
  s.MinLevel = _min;
  s.MaxLevel = _max;
  s.MaxLevelInMode = _maxlevelinMode;
  s.levelcurrent = level;
  startRoutine(LoadGameScene());
}

engine::Routine ControlSelectedMode::LoadGameScene() {
  show(Loadingpn, true);
  // The wait gives the loading panel frames in which to be drawn before the scene changes.
  co_await engine::WaitRealSeconds{1.0f};
  show(Loadingpn, false);
  engine().loadScene("GameScene");
}

// ---------------------------------------------------------------- every frame and the back button

void ControlSelectedMode::onFrame() {
  // Each release goes back one page: puzzles to sets, sets to difficulties, difficulties to the
  // start scene. The click sounds only in the last branch, through SelectedDifficult.
  if (engine().input().backKeyReleased()) {
    if (isSelectmoded && !isselectlevel && !isselectlevelinlevel)
      engine().loadScene("StartScene");
    else if (!isSelectmoded && isselectlevel && !isselectlevelinlevel)
      OpenDifficultyList();
    else if (!isSelectmoded && !isselectlevel && isselectlevelinlevel)
      SelectedDifficult(_NameMode, numberfiletxt);
  }
  UpdateSelectModeImg();
  // The labels are refreshed every frame, so code that changes the gold or CountWatch need not
  // update them itself.
  setText(_txtCountWatchVideo, std::to_string(CountWatch));
  setText(txtGold, std::to_string(store().GetGold()));
  show(btnWatchVideo, CountWatch > 0);
}

// Takes the same steps back as the key, but returns from the puzzles by way of the difficulty
// list, looking the total up by name.
void ControlSelectedMode::ExitStartGame() {
  click();
  if (isSelectmoded) {
    if (!isselectlevelinlevel && !isselectlevel) engine().loadScene("StartScene");
  } else if (isselectlevel) {
    if (!isselectlevelinlevel) OpenDifficultyList();
  } else if (isselectlevelinlevel) {
    // Copied before the list is rebuilt. The total has to be looked up again because
    // OpenDifficultyList overwrites numberfiletxt.
    const std::string name = store().NameMode;
    OpenDifficultyList();
    // Stays 0 if no difficulty has this name, and the set list then opens without buttons.
    int total = 0;
    for (const FileMode& mode : _FileMode)
      if (mode.FileName == name) total = mode.number;
    SelectedDifficult(name, total);
  }
}

void ControlSelectedMode::UpdateSelectModeImg() {
  // An empty dot list must stop here, since its size is the divisor below.
  if (_ImgSelectedPage.empty() || !ContainsContent) return;
  const float width = contentRect(ContainsContent).sizeDelta.x;
  const double x = static_cast<double>(ContainsContent->localPosition().x);
  const float half = width * 0.5f;
  const double pageWidth = static_cast<double>(width) / static_cast<double>(_ImgSelectedPage.size());
  for (int j = 0; j < 5; ++j) {
    // The limits fall as j grows, so the first one met is the page. For width 3109 and five dots a
    // page is 621.8 wide: x from 310.9 up is dot 0, from -310.9 up dot 1, from -932.7 up dot 2.
    // Below the limit for j = 4, the dots keep their last state.
    if (static_cast<double>(half) - static_cast<double>(j + 2) * pageWidth <= x) {
      // Each dot set once to what it shows, so that an unchanged page is no change to draw.
      for (std::size_t i = 0; i < _ImgSelectedPage.size(); ++i)
        if (engine::Image* img = _ImgSelectedPage[i]) img->enabled = i == static_cast<std::size_t>(j);
      return;
    }
  }
}

// ---------------------------------------------------------------- rewarded videos and the shop

void ControlSelectedMode::WatchVideo() {
  // Only opens the question panel. The video is requested by BtnWatchVideoClick.
  click();
  show(WatchVideoPanel, true);
}

void ControlSelectedMode::btnWatchVideoClickNo() {
  click();
  show(WatchVideoPanel, false);
}

void ControlSelectedMode::BtnWatchVideoClick() {
  click();
  if (CountWatch > 0) {
    // Paused before the request is made, so that an answer given at once, which sets the scale
    // back to 1, is not overwritten.
    engine().time().timeScale = 0.0f;
    if (AdsManager::instance) {
      // The manager outlives the scene: an answer that comes after this screen is gone is dropped.
      AdsManager::instance->ShowRewardVideoAds([self = engine::ObjectRef(&gameObject()), this](bool granted) {
        // `this` may be used only after this check. It also turns away an object whose destruction
        // has begun but which can still be reached.
        const GameObject* alive = self.get();
        if (alive && !alive->isBeingDestroyed()) onResultCB(granted);
      });
    } else {
      engine().time().timeScale = 1.0f;  // no answer will come to end the pause
    }
  }
  // Closes the panel in every case, including when no views are left and nothing was requested.
  show(WatchVideoPanel, false);
}

void ControlSelectedMode::onResultCB(bool obj) {
  // Comes before the test of the answer, so play resumes whether or not the reward was granted.
  engine().time().timeScale = 1.0f;
  if (!obj) return;
  SetUpInstantGold(kVideoGold);
  store().AddGold(kVideoGold);
  // Only a granted reward uses up a view. The new count is stored at once, and onFrame hides the
  // video button when it reaches 0.
  --CountWatch;
  store().setCoundWatch(CountWatch);
}

// Display only: the caller adds the gold to the store. The panel stays up until offGoldInstant
// hides it.
void ControlSelectedMode::SetUpInstantGold(int Gold) {
  setText(_txtSubOrAdd, "+");
  setText(_txtGoldInstant, std::to_string(Gold));
  show(GoldInstantPanel, true);
}

void ControlSelectedMode::offGoldInstant() { show(GoldInstantPanel, false); }

void ControlSelectedMode::btnShopClick() {
  click();
  // Stays at 0 until btnExitShopClick sets it back, so another way of closing the shop would have
  // to restore it too.
  engine().time().timeScale = 0.0f;
  show(ShopPanel, true);
}

void ControlSelectedMode::btnExitShopClick() {
  click();
  engine().time().timeScale = 1.0f;
  show(ShopPanel, false);
}
