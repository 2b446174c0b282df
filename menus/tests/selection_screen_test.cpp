// The selection screens in their real scene: the difficulty list, the set lists, the puzzle grid,
// choosing a puzzle, the back key and back button, rewarded videos and the page indicator.
#include <cctype>
#include <string>
#include <vector>

#include "board/difficulty_table.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "menus/mode_lock_script.h"
#include "menus/scroll_rect_snap_script.h"
#include "menus/tests/menu_fixture.h"

namespace {

using engine::GameObject;
using menus_test::HeldAds;
using menus_test::MenuFixture;
using menus_test::child;
using menus_test::the;

// The three lists share one container, ContainsContent, which is refilled on a page change. Button
// pointers taken before a click that changes the page are therefore stale, and tests call
// buttons() again afterwards. The helpers read what a player would see: labels, overlays, sprites
// and the page flags kept by the controller.
class SelectionScreen : public MenuFixture {
protected:
  // The grid's buttons that stay at the end of the frame.
  std::vector<GameObject*> buttons() {
    std::vector<GameObject*> out;
    // A destroyed object can still be among the children until the frame ends, so without this
    // filter a rebuilt list could be counted together with the buttons it replaces.
    for (GameObject* child : controller().ContainsContent->children())
      if (!child->isBeingDestroyed()) out.push_back(child);
    return out;
  }
  static const std::string& text(GameObject& button, std::string_view path) {
    return the<engine::Text>(child(button, path)).text;
  }
  static bool shown(GameObject& button, std::string_view path) { return child(button, path).activeSelf(); }
  static bool locked(GameObject& button) { return the<ModeLockScript>(button).isLock; }
  static std::string rootSprite(GameObject& button) { return the<engine::Image>(button).sprite; }
  // Page flags as (difficulty list, set list, puzzle grid).
  std::vector<bool> flags() {
    const ControlSelectedMode& c = controller();
    return {c.isSelectmoded, c.isselectlevel, c.isselectlevelinlevel};
  }
  int screens() { return menus_test::findThe<ScrollRectSnapScript>(engine).screens; }
  engine::Vec2 contentSize() { return the<engine::UiRect>(*controller().ContainsContent).sizeDelta; }
  // The first exact match wins. A locked difficulty has an empty txtNameMode, so looking it up by
  // name throws; the puzzle grid needs "txtLevel" as the path.
  GameObject& buttonNamed(std::string_view label, std::string_view path = "txtNameMode") {
    for (GameObject* b : buttons())
      if (text(*b, path) == label) return *b;
    throw std::runtime_error("no button " + std::string(label));
  }
  // Opens the set list of a difficulty through its button, then a set through its button.
  void openSets(std::string_view difficulty) {
    // Difficulty buttons show upper case while the store's keys use mixed case: "Beginner" is
    // looked up as "BEGINNER". The cast to unsigned char is needed because toupper is undefined
    // for negative char values.
    std::string upper(difficulty);
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // A failed ASSERT here leaves this helper but not the calling test, which goes on with the old
    // list still shown.
    ASSERT_TRUE(click(buttonNamed(upper))) << difficulty;
  }
  void openSet(std::string_view range) { ASSERT_TRUE(click(buttonNamed(range))) << range; }
};

// ---------------------------------------------------------------- the difficulty list

TEST_F(SelectionScreen, AFirstTimePlayerInChallengeModeSeesOnlyBeginnerOpen) {
  ControlSelectedMode& c = openSelection(true);
  const std::vector<GameObject*> list = buttons();
  ASSERT_EQ(list.size(), 12u);
  EXPECT_EQ(flags(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(screens(), 3);
  EXPECT_EQ(contentSize(), (engine::Vec2{1250.0f, 0.0f}));
  EXPECT_EQ(c._txtTop->text, "Select difficulty") << "the scene's own title on first opening";

  GameObject& beginner = *list[0];
  EXPECT_EQ(text(beginner, "txtNameMode"), "BEGINNER");
  // The total is three stars for each of the 150 puzzles.
  EXPECT_EQ(text(beginner, "DetailsPanel/txtStar"), "0/450");
  EXPECT_EQ(text(beginner, "DetailsPanel/txtpercent"), "0%");
  EXPECT_FALSE(locked(beginner));
  EXPECT_FALSE(shown(beginner, "Image"));
  // The loop starts at 1 because the first difficulty is the open one. Buttons and _FileMode share
  // the same order, so one index serves both.
  for (std::size_t i = 1; i < list.size(); ++i) {
    GameObject& b = *list[i];
    const std::string name = c._FileMode[i].FileName;
    std::string upper = name;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(locked(b)) << name;
    EXPECT_TRUE(shown(b, "Image")) << name;
    // A locked difficulty carries its name on the overlay, and the normal label under it is left
    // blank.
    EXPECT_EQ(text(b, "Image/Text"), upper) << name;
    EXPECT_EQ(text(b, "txtNameMode"), "") << name;
    EXPECT_EQ(text(b, "DetailsPanel/txtStar"), "0/" + std::to_string(c._FileMode[i].number * 3)) << name;
  }
  EXPECT_FALSE(click(*list[1])) << "a locked difficulty takes no click";
  EXPECT_EQ(flags(), (std::vector<bool>{true, false, false}));
}

TEST_F(SelectionScreen, TheDifficultyFacesCycleThroughTheFourBackgrounds) {
  openSelection(true);
  const std::vector<GameObject*> list = buttons();
  // The index modulo 4 picks the face, so buttons 0, 4 and 8 share card_0.
  for (std::size_t i = 0; i < list.size(); ++i)
    EXPECT_EQ(the<engine::Image>(child(*list[i], "BG")).sprite, "card_" + std::to_string(i % 4)) << i;
}

TEST_F(SelectionScreen, ChallengeCountsCountOnlySolvedMarksOfOneAndSumTheStars) {
  kv->setInt("Beginner_1_status", 1);
  kv->setInt("Beginner_2_status", 1);
  kv->setInt("Beginner_3_status", 2);          // not a solved mark
  kv->setInt("Beginner_1_Relax_status", 1);    // the other mode's
  kv->setInt("Beginner_1level_Star", 3);
  kv->setInt("Beginner_2level_Star", 2);
  kv->setInt("Beginner_150level_Star", 1);
  // Were puzzle 151 counted, the sum below would be 9 instead of 3 + 2 + 1 = 6.
  kv->setInt("Beginner_151level_Star", 3);     // beyond the difficulty
  openSelection(true);
  GameObject& beginner = *buttons()[0];
  EXPECT_EQ(text(beginner, "DetailsPanel/txtStar"), "6/450");
  // Two marks equal to 1 out of 150 puzzles give 1.33%. Counting the mark of 2 or the relaxed mark
  // would raise it.
  EXPECT_EQ(text(beginner, "DetailsPanel/txtpercent"), "1.33%");
}

TEST_F(SelectionScreen, RelaxedModeShowsNoStarsAndTakesTheShareFromTheStoredRelaxedCount) {
  // Relaxed mode reads this one stored total and not the marks of single puzzles: 75 of 150 is
  // 50%.
  kv->setInt("BeginnerAll_Solved_Relax", 75);
  kv->setInt("Beginner_1_status", 1);  // challenge marks do not count here
  openSelection(false);
  GameObject& beginner = *buttons()[0];
  EXPECT_FALSE(shown(beginner, "DetailsPanel/ImgStar"));
  EXPECT_FALSE(shown(beginner, "DetailsPanel/txtStar"));
  EXPECT_EQ(text(beginner, "DetailsPanel/txtpercent"), "50%");
  // With the star icon and star count hidden, the two texts that remain have these places in the
  // panel.
  EXPECT_EQ(child(beginner, "DetailsPanel/txtpercent").localPosition(), (engine::Vec3{0.0f, -34.0f, 0.0f}));
  EXPECT_EQ(child(beginner, "DetailsPanel/txtSolded").localPosition(), (engine::Vec3{0.0f, 17.0f, 0.0f}));
  // No relaxed total is stored for the second difficulty, and a missing key counts as 0.
  EXPECT_EQ(text(*buttons()[1], "DetailsPanel/txtpercent"), "0%");
}

// ---------------------------------------------------------------- set lists

TEST_F(SelectionScreen, SetListsSplitADifficultyIntoRunsOf75) {
  struct Case {
    const char* difficulty;
    const char* first;  // the first and last set ranges
    const char* last;
    std::size_t count;
    int screens;
    engine::Vec2 size;
  };
  // The set count is the puzzle count divided by 75, so Amateur's 900 puzzles make 12 sets.
  // Amateur and Genius have the same content width but 5 and 3 pages, so the page count cannot be
  // worked out from the width.
  const Case cases[] = {
      {"Practice", "1-75", "1-75", 1, 1, {0.0f, 0.0f}},
      {"Beginner", "1-75", "76-150", 2, 1, {0.0f, 0.0f}},
      {"Amateur", "1-75", "826-900", 12, 5, {1127.0f, 0.0f}},
      {"Extreme", "1-75", "301-375", 5, 2, {575.0f, 0.0f}},
      {"Genius", "1-75", "676-750", 10, 3, {1127.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    // Opens puzzle 1 of the difficulty, without which its button would take no click. The store
    // lasts through the loop, so earlier difficulties stay open in later passes.
    kv->setInt(std::string(c.difficulty) + "1isunlock", 1);
    ControlSelectedMode& s = openSelection(true);
    openSets(c.difficulty);
    const std::vector<GameObject*> sets = buttons();
    // This has to be fatal, since front() and back() on an empty list are undefined.
    ASSERT_EQ(sets.size(), c.count) << c.difficulty;
    EXPECT_EQ(text(*sets.front(), "txtNameMode"), c.first) << c.difficulty;
    EXPECT_EQ(text(*sets.back(), "txtNameMode"), c.last) << c.difficulty;
    EXPECT_EQ(flags(), (std::vector<bool>{false, true, false})) << c.difficulty;
    EXPECT_EQ(screens(), c.screens) << c.difficulty;
    EXPECT_EQ(contentSize(), c.size) << c.difficulty;
    EXPECT_EQ(s._txtTop->text, "Select puzzle set");
    // Opening a set list already stores the difficulty's name, before a puzzle is chosen.
    EXPECT_EQ(store().NameMode, c.difficulty);
    EXPECT_EQ(s.numberfiletxt, board::puzzleCount(c.difficulty));
  }
}

TEST_F(SelectionScreen, ASetWhoseFirstPuzzleIsLockedCannotBeOpenedWhateverLaterPuzzlesSay) {
  openSelection(true);
  // Puzzle 80 lies in the second set, but that set's lock follows puzzle 76, which is still
  // closed.
  store().setLockLevelinMode("Beginner", 80, 1);
  openSets("Beginner");
  GameObject& second = *buttons()[1];
  EXPECT_TRUE(locked(second));
  EXPECT_TRUE(shown(second, "Image"));
  EXPECT_EQ(text(second, "Image/Text"), "76-150");
  EXPECT_FALSE(click(second));
  EXPECT_EQ(flags(), (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(locked(*buttons()[0]));
}

TEST_F(SelectionScreen, EachSetShowsTheFaceTheSetBeforeItLeftOnTheTemplate) {
  kv->setInt("Amateur1isunlock", 1);
  openSelection(true);
  openSets("Amateur");
  // A set is built from the template before the template gets its next face, so the first shows
  // the plain "card". Counting from 0, set i shows what set i - 1 left: card_0 to card_3 for
  // remainders 0 to 3 of i - 1 divided by 5, and card_3 again for remainder 4. Set 5 thus repeats
  // card_3 and set 6 starts over with card_0.
  const std::vector<std::string> want{"card",   "card_0", "card_1", "card_2", "card_3", "card_3",
                                      "card_0", "card_1", "card_2", "card_3", "card_3", "card_0"};
  std::vector<std::string> got;
  for (GameObject* b : buttons()) got.push_back(rootSprite(*b));
  EXPECT_EQ(got, want);
}

TEST_F(SelectionScreen, SetCountsTakeStarsOver225AndTheShareOver75InTheCurrentMode) {
  // Puzzles 76 to 79 belong to the second set. Its stars are 3 + 1 = 4 out of 75 x 3 = 225. One
  // challenge mark gives 1/75 = 1.33%, and three relaxed marks give 3/75 = 4%.
  kv->setInt("Beginner_76level_Star", 3);
  kv->setInt("Beginner_77level_Star", 1);
  kv->setInt("Beginner_76_status", 1);
  kv->setInt("Beginner_77_Relax_status", 1);
  kv->setInt("Beginner_78_Relax_status", 1);
  kv->setInt("Beginner_79_Relax_status", 1);
  openSelection(true);
  openSets("Beginner");
  EXPECT_EQ(text(*buttons()[1], "DetailsPanel/txtStar"), "4/225");
  EXPECT_EQ(text(*buttons()[1], "DetailsPanel/txtpercent"), "1.33%");
  // Marks from the second set must not leak into the share of the first.
  EXPECT_EQ(text(*buttons()[0], "DetailsPanel/txtpercent"), "0%");

  // The same store is read again in the other mode, so the difference in the figures comes from
  // the mode alone.
  openSelection(false);
  openSets("Beginner");
  EXPECT_FALSE(shown(*buttons()[1], "DetailsPanel/txtStar"));
  EXPECT_EQ(text(*buttons()[1], "DetailsPanel/txtpercent"), "4%");
}

// ---------------------------------------------------------------- the puzzle grid

TEST_F(SelectionScreen, ThePuzzleGridLightsEarnedStarsAndLocksWhatIsNotOpen) {
  kv->setInt("Beginner_2level_Star", 2);
  kv->setInt("Beginner_3level_Star", 3);
  ControlSelectedMode& c = openSelection(true);
  openSets("Beginner");
  openSet("1-75");
  const std::vector<GameObject*> grid = buttons();
  ASSERT_EQ(grid.size(), 75u);
  EXPECT_EQ(flags(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(c._txtTop->text, "Select puzzle");
  // Pages hold 15 puzzles, three columns of five, so 75 puzzles fill 5 pages.
  EXPECT_EQ(screens(), 5);
  EXPECT_EQ(contentSize(), (engine::Vec2{3109.0f, 0.0f}));
  EXPECT_EQ(text(*grid[0], "txtLevel"), "1");
  EXPECT_EQ(text(*grid[74], "txtLevel"), "75");

  // An earned star is recognised by its white tint. The star objects are present either way, so
  // checking whether they are active would not tell them apart.
  const auto lit = [](GameObject& b) {
    std::vector<bool> out;
    for (const char* star : {"StarPanel/Star1", "StarPanel/Star2", "StarPanel/Star3"})
      out.push_back(the<engine::Image>(child(b, star)).color == engine::Color::white());
    return out;
  };
  EXPECT_EQ(lit(*grid[0]), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(lit(*grid[1]), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(lit(*grid[2]), (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(shown(*grid[1], "SolvedPanel"));

  // With an empty store Beginner starts with puzzles 1 to 10 open, which makes the eleventh the
  // first locked one.
  for (int n = 1; n <= 10; ++n) EXPECT_FALSE(locked(*grid[static_cast<std::size_t>(n - 1)])) << n;
  GameObject& eleventh = *grid[10];
  EXPECT_TRUE(locked(eleventh));
  EXPECT_TRUE(shown(eleventh, "UnLockPanel"));
  EXPECT_EQ(text(eleventh, "UnLockPanel/txtUnlock"), "11");
  EXPECT_FALSE(click(eleventh));
  EXPECT_FALSE(opened.has_value());
}

TEST_F(SelectionScreen, RelaxedGridHidesStarsAndMarksOnlyRelaxedSolves) {
  // Puzzle 3 has the relaxed mark and sits at index 2. Puzzle 4 has a challenge mark and three
  // stars, none of which may show in this mode.
  kv->setInt("Beginner_3_Relax_status", 1);
  kv->setInt("Beginner_4_status", 1);
  kv->setInt("Beginner_4level_Star", 3);
  openSelection(false);
  openSets("Beginner");
  openSet("1-75");
  const std::vector<GameObject*> grid = buttons();
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_FALSE(shown(*grid[i], "StarPanel")) << i + 1;
    EXPECT_EQ(shown(*grid[i], "SolvedPanel"), i == 2) << i + 1;
  }
}

TEST_F(SelectionScreen, ChoosingPuzzle80OfBeginnerStoresTheChoiceAndOpensThePuzzleASecondLater) {
  openSelection(true);
  // Puzzle 76 must be open for the set to take a click, and puzzle 80 for the choice itself.
  for (int n = 76; n <= 80; ++n) store().setLockLevelinMode("Beginner", n, 1);
  openSets("Beginner");
  openSet("76-150");
  ASSERT_TRUE(click(buttonNamed("80", "txtLevel")));
  StorageLocal& s = store();
  EXPECT_EQ(s.NameMode, "Beginner");
  // MinLevel and MaxLevel bound the chosen set, while MaxLevelInMode is the difficulty's last
  // puzzle. The two maxima agree here because 76-150 is Beginner's last set.
  EXPECT_EQ(s.MinLevel, 76);
  EXPECT_EQ(s.MaxLevel, 150);
  EXPECT_EQ(s.MaxLevelInMode, 150);
  EXPECT_EQ(s.levelcurrent, 80);
  EXPECT_TRUE(controller().Loadingpn->activeSelf());

  engine.time().timeScale = 0.0f;  // real time: a pause does not hold the loading back
  // At 60 frames a second, 55 frames are about 0.92 s, and the 10 that follow bring it to about
  // 1.08 s, past the one-second wait.
  frames(55);
  EXPECT_FALSE(opened.has_value()) << "under a second";
  frames(10);
  ASSERT_TRUE(opened.has_value());
  EXPECT_EQ(engine.activeScene(), "GameScene");
  // These values were copied while GameScene was being built, so they show that the choice was
  // stored before the scene opened.
  EXPECT_EQ(opened->levelcurrent, 80);
  EXPECT_EQ(opened->MinLevel, 76);
}

TEST_F(SelectionScreen, TheBackKeyDuringLoadingRebuildsTheSetListAndThePuzzleStillOpens) {
  openSelection(true);
  openSets("Beginner");
  openSet("1-75");
  ASSERT_TRUE(click(buttonNamed("4", "txtLevel")));
  // The back key changes the page but does not cancel the load already waiting.
  releaseBack();
  EXPECT_EQ(flags(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(buttons().size(), 2u);
  // Seventy frames are about 1.17 s, enough for the wait to run out however little of it the back
  // key's two frames used.
  frames(70);
  ASSERT_TRUE(opened.has_value());
  EXPECT_EQ(opened->levelcurrent, 4);
}

// ---------------------------------------------------------------- going back

TEST_F(SelectionScreen, TheBackKeyStepsFromGridToSetsToDifficultiesToTheStartScreen) {
  // Practice is closed in an empty store. It has a single set, which makes it easy to tell its set
  // list from Beginner's two.
  kv->setInt("Practice1isunlock", 1);
  openSelection(true);
  openSets("Practice");
  openSet("1-75");
  releaseBack();
  EXPECT_EQ(flags(), (std::vector<bool>{false, true, false}));
  ASSERT_EQ(buttons().size(), 1u);
  EXPECT_EQ(text(*buttons()[0], "txtNameMode"), "1-75") << "the set list of the same difficulty";
  releaseBack();
  EXPECT_EQ(flags(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(buttons().size(), 12u);
  EXPECT_EQ(controller()._txtTop->text, "Select puzzle set") << "the title is left as the set list put it";
  releaseBack();
  EXPECT_EQ(engine.activeScene(), "StartScene");
}

TEST_F(SelectionScreen, TheBackButtonOnTheGridLeavesOnlyTheSetListAndClicksTwice) {
  openSelection(true);
  openSets("Beginner");
  openSet("1-75");
  // The clicks that led here have already played the sound, so the test compares against this
  // count and not against zero.
  const int before = sound->count("click");
  ASSERT_TRUE(click("Canvas/btnBack"));
  EXPECT_EQ(sound->count("click"), before + 2);
  EXPECT_EQ(flags(), (std::vector<bool>{false, true, false}));
  // The grid's 75 buttons are gone or marked for destruction, so what remains is Beginner's two
  // sets.
  const std::vector<GameObject*> left = buttons();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(text(*left[1], "txtNameMode"), "76-150");
  ASSERT_TRUE(click("Canvas/btnBack"));
  EXPECT_EQ(buttons().size(), 12u);
  ASSERT_TRUE(click("Canvas/btnBack"));
  EXPECT_EQ(engine.activeScene(), "StartScene");
}

// ---------------------------------------------------------------- rewarded videos and the shop

TEST_F(SelectionScreen, WithNoVideosLeftTheVideoButtonIsHidden) {
  openStartScreen();
  // The allowance is written between the start screen and the list. openSelection would run
  // through both without leaving a gap for it.
  kv->setInt("COUNTWATCH", 0);
  ASSERT_TRUE(click("Canvas/btnChallenger"));
  frames();
  EXPECT_FALSE(controller().btnWatchVideo->activeSelf());
  EXPECT_EQ(controller()._txtCountWatchVideo->text, "0");
}

TEST_F(SelectionScreen, AGrantedVideoShowsCreditsAndSpendsOneOfTheAllowance) {
  // Installed before the first scene loads, so that the request goes to this manager and not to
  // the one the scene holds. It has to outlast the scene changes, because the test keeps using the
  // reference.
  HeldAds& ads = installAds();
  ControlSelectedMode& c = openSelection(true);
  // The allowance is 20 when the store held none.
  ASSERT_EQ(c.CountWatch, 20);
  ASSERT_TRUE(click("Canvas/btnWatchVideo"));
  EXPECT_TRUE(c.WatchVideoPanel->activeSelf());
  ASSERT_TRUE(click("Canvas/WatchVideoPanel/btnYes"));
  EXPECT_FALSE(c.WatchVideoPanel->activeSelf());
  EXPECT_EQ(ads.requests, 1);
  EXPECT_EQ(engine.time().timeScale, 0.0f) << "paused while the video plays";

  // The answer runs the callback at once, so the panel, the allowance and the stored gold can be
  // checked without a frame. The labels for gold and remaining videos are read after the next
  // frame.
  ads.answer(true);
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  EXPECT_TRUE(c.GoldInstantPanel->activeSelf());
  EXPECT_EQ(c._txtSubOrAdd->text, "+");
  EXPECT_EQ(c._txtGoldInstant->text, "250");
  EXPECT_EQ(c.CountWatch, 19);
  EXPECT_EQ(kv->getInt("COUNTWATCH"), 19);
  EXPECT_EQ(kv->getInt("Gold"), 250) << "the gold shown is the gold credited";
  frames();
  EXPECT_EQ(c.txtGold->text, "250");
  EXPECT_EQ(c._txtCountWatchVideo->text, "19");
  // Ninety frames are 1.5 s, which pass for the panel because the time scale is back at 1.
  frames(90);
  EXPECT_FALSE(c.GoldInstantPanel->activeSelf()) << "the gold change hides itself";
}

TEST_F(SelectionScreen, ARefusedVideoChangesNothingButEndsThePause) {
  HeldAds& ads = installAds();
  ControlSelectedMode& c = openSelection(true);
  // Calls the handler directly, skipping the confirmation panel, since just the answer matters
  // here.
  c.BtnWatchVideoClick();
  ads.answer(false);
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  EXPECT_FALSE(c.GoldInstantPanel->activeSelf());
  EXPECT_EQ(kv->getInt("COUNTWATCH"), 20);
  EXPECT_EQ(kv->getInt("Gold"), 0);
}

TEST_F(SelectionScreen, WithoutAnAdvertisingManagerTheRequestIsSkippedAndThePauseEnds) {
  ControlSelectedMode& c = openSelection(true);
  engine.destroy(*engine.findObject("AdsManager"));  // the one the scene holds
  // A frame has to pass for the destruction to finish and clear AdsManager::instance; the next
  // check makes sure of it.
  frames();
  ASSERT_EQ(AdsManager::instance, nullptr);
  ASSERT_TRUE(click("Canvas/btnWatchVideo"));
  ASSERT_TRUE(click("Canvas/WatchVideoPanel/btnYes"));
  // With no manager there is no callback to restore the time scale, so the request itself has to
  // end the pause.
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  EXPECT_FALSE(c.WatchVideoPanel->activeSelf());
  EXPECT_EQ(kv->getInt("COUNTWATCH"), 20);
}

TEST_F(SelectionScreen, AnAnswerThatComesAfterTheScreenIsGoneIsDropped) {
  HeldAds& ads = installAds();
  // The controller that made the request is destroyed by the scene change while the manager still
  // holds its callback. The late answer must neither touch that controller nor credit gold.
  openSelection(true).BtnWatchVideoClick();
  releaseBack();  // to the start screen
  frames();
  ASSERT_EQ(engine.activeScene(), "StartScene");
  ads.answer(true);
  EXPECT_EQ(kv->getInt("Gold"), 0);
}

TEST_F(SelectionScreen, TheShopPausesUntilItIsClosed) {
  openSelection(true);
  ASSERT_TRUE(click("Canvas/btnShop"));
  EXPECT_TRUE(at("Canvas/ShopPanel").activeSelf());
  EXPECT_EQ(engine.time().timeScale, 0.0f);
  ASSERT_TRUE(click("Canvas/ShopPanel/btnClose"));
  EXPECT_FALSE(at("Canvas/ShopPanel").activeSelf());
  EXPECT_EQ(engine.time().timeScale, 1.0f);
}

// The shop's pause stays with the screen: the back key leaves it for the start screen, which runs
// unpaused, and the list opened again snaps its pages.
TEST_F(SelectionScreen, ThePauseOfTheShopDoesNotOutliveTheScreen) {
  openSelection(true);
  ASSERT_TRUE(click("Canvas/btnShop"));
  ASSERT_EQ(engine.time().timeScale, 0.0f);
  releaseBack();
  ASSERT_EQ(engine.activeScene(), "StartScene");
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  // The list is opened from the start screen already running. openSelection would load that scene
  // afresh, and the test would no longer follow the player's path.
  ASSERT_TRUE(click("Canvas/btnChallenger"));
  frames(2);
  auto& snap = menus_test::findThe<ScrollRectSnapScript>(engine);
  // The difficulty list has three pages, at 0, 0.5 and 1. From 0.3 the nearest is 0.5, at a
  // distance of 0.2 against 0.3. A time scale left at 0 would hold the content at 0.3.
  snap.scroll->setHorizontalNormalizedPosition(0.3f);
  snap.DragEnd();
  frames(120);
  EXPECT_NEAR(snap.scroll->horizontalNormalizedPosition(), 0.5f, 1e-3f) << "the pages rest half-way";
}

// ---------------------------------------------------------------- the page indicator

TEST_F(SelectionScreen, ThePageIndicatorFollowsTheContentsPlace) {
  ControlSelectedMode& c = openSelection(true);
  struct Case {
    float x;   // the content's local x on the difficulty list (size delta 1250)
    int page;  // the lit indicator
  };
  // The local x runs from 625 at the left end to -625 at the right, so the scrolled share is (625
  // - x) / 1250. The cases are shares of 0, 0.4, 0.5, 0.8 and 1.
  for (const Case k : {Case{625.0f, 0}, Case{125.0f, 0}, Case{0.0f, 1}, Case{-375.0f, 2}, Case{-625.0f, 3}}) {
    c.ContainsContent->setLocalPosition({k.x, 0.0f, 0.0f});
    // Called directly, with no frame in between, so that the page scroller cannot move the content
    // away from the place under test.
    c.UpdateSelectModeImg();
    // Checking five images shows that the expected one is lit and that the other four are off.
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(c._ImgSelectedPage[static_cast<std::size_t>(i)]->enabled, i == k.page) << k.x << " image " << i;
  }
}

// ---------------------------------------------------------------- layout

// Which buttons lie whole inside the scroll area's window, by their label.
std::vector<std::string> inWindow(const engine::Box& view, const std::vector<GameObject*>& list,
                                  std::string_view label) {
  std::vector<std::string> out;
  for (GameObject* b : list) {
    // Both boxes are in canvas coordinates, so they compare directly even though the buttons sit
    // inside the scrolled content. A button that just touches the window's edge counts as inside,
    // and one cut off by it does not.
    const engine::Box box = the<engine::UiRect>(*b).canvasBox();
    if (box.min.x >= view.min.x && box.min.y >= view.min.y && box.max().x <= view.max().x &&
        box.max().y <= view.max().y)
      out.push_back(the<engine::Text>(child(*b, label)).text);
  }
  return out;
}

TEST_F(SelectionScreen, EachListOpensOnAWholeFirstPage) {
  // Amateur is opened so that its set list can be visited. It also explains the labels expected
  // first: BEGINNER and AMATEUR are open, and the two locked difficulties between and after them
  // have blank names.
  kv->setInt("Amateur1isunlock", 1);
  openSelection(true);
  frames(30);
  // The window stays where it is while the content moves under it, so one reading serves the three
  // lists.
  const engine::Box view = the<engine::UiRect>(at("Canvas/Scroll View")).canvasBox();
  EXPECT_EQ(inWindow(view, buttons(), "txtNameMode"), (std::vector<std::string>{"BEGINNER", "", "AMATEUR", ""}))
      << "one column of four difficulties";
  openSets("Amateur");
  frames(30);  // the content springs back to the first page
  EXPECT_EQ(inWindow(view, buttons(), "txtNameMode"),
            (std::vector<std::string>{"1-75", "76-150", "151-225", "226-300"}));
  openSet("1-75");
  frames(30);
  std::vector<std::string> first15;
  for (int n = 1; n <= 15; ++n) first15.push_back(std::to_string(n));
  // The result follows the order of the buttons, so this checks which puzzles are in view and not
  // where in the window they sit.
  EXPECT_EQ(inWindow(view, buttons(), "txtLevel"), first15) << "three columns of five puzzles";
}

}  // namespace
