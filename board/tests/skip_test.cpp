// Skipping a puzzle for gold through the scene's controls: paying and the skip's win in both
// modes, too little gold, the shop from the not-enough panel, and the watch-video control.
#include <gtest/gtest.h>

#include "board/tests/scene_fixture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace board_test {
namespace {

class SkipTest : public SceneTest {
protected:
  // Opens puzzle `puzzle` with `gold` in the balance (the skip control shows: nothing beyond it
  // is unlocked) and confirms a skip at the scene's price.
  void skipWith(int gold, Opening o = {}) {
    store().SetGold(gold);
    serve(o.difficulty, o.puzzle, oneTapWin(3));
    open(o);
    ASSERT_TRUE(click("btnPassit"));
    ASSERT_TRUE(shown(controller().Passitpanel));
    ASSERT_EQ(timeScale(), 0.0f);
    ASSERT_TRUE(click("Passitpanel/btnConfirm"));
  }
};

TEST_F(SkipTest, EnoughGoldPaysShowsAThreeStarWinAndResumesPlay) {
  skipWith(board::kSkipPrice);
  const GameController& gc = controller();
  StorageLocal& s = store();
  EXPECT_EQ(s.GetGold(), 0 + 250) << "the price paid, then the first-solve reward";
  EXPECT_EQ(s.getStarInLevel("Beginner", 1), 3);
  EXPECT_EQ(s.getSoldvedInMap("Beginner", 1), 1);
  EXPECT_EQ(engine.store().getInt("Beginner_Solved"), 1);
  EXPECT_TRUE(shown(gc.GoldInstantPanel));
  EXPECT_EQ(gc.txtGoldInstantSubOrAdd->text, "-");
  EXPECT_EQ(gc.TxtGoldInstantPanel->text, std::to_string(board::kSkipPrice));
  EXPECT_TRUE(shown(gc.WinPanel));
  EXPECT_TRUE(shown(gc.StarPartical));
  EXPECT_FALSE(shown(gc.Passitpanel));
  EXPECT_EQ(gc.txtMoveOk->text, "0 MOVES");
  EXPECT_EQ(gc.txtBestRecoredOk->text, "0  MOVES");
  EXPECT_EQ(gc.txtGold->text, "250");
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_EQ(sounds().count("click"), 3) << "the skip control, the confirmation and the panel closing";
  EXPECT_EQ(sounds().count("ovation"), 1);
  EXPECT_FALSE(gc.isWin) << "a skip declares no win";
  frames(40);
  for (engine::Image* star : gc.StarOK) EXPECT_EQ(star->fillAmount(), 1.0f);

  // The board stays live under the win panel, and covering the target is a real win.
  EXPECT_TRUE(tap(kWinningTap));
  EXPECT_TRUE(controller().isWin);
}

TEST_F(SkipTest, TooLittleGoldSwapsInTheNotEnoughPanelAndStaysPaused) {
  skipWith(board::kSkipPrice - 1);
  const GameController& gc = controller();
  EXPECT_EQ(store().GetGold(), board::kSkipPrice - 1);
  EXPECT_TRUE(shown(gc.NotEnoughpanel));
  EXPECT_FALSE(shown(gc.Passitpanel));
  EXPECT_FALSE(shown(gc.WinPanel));
  EXPECT_FALSE(engine.store().hasKey("Beginner_1level_Star"));
  EXPECT_EQ(timeScale(), 0.0f);

  ASSERT_TRUE(click("NotEnoughpanel/btnClose"));
  EXPECT_FALSE(shown(gc.NotEnoughpanel));
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_TRUE(tap(kIdleTap));
}

// Mend: a skip pays for the win, not for the record.
TEST_F(SkipTest, SkippingASolvedPuzzleEarnsNothingAndKeepsItsRecord) {
  store().SetRecordInMap(7, "Beginner", 1);
  store().setSoldvedInMap("Beginner", 1, 1);
  store().setStarInLevel("Beginner", 1, 1);
  skipWith(150);
  const GameController& gc = controller();
  EXPECT_EQ(store().GetGold(), 50);
  EXPECT_EQ(gc.txtGold->text, "0");
  EXPECT_EQ(store().getStarInLevel("Beginner", 1), 3);
  EXPECT_EQ(store().GetRecordInMap("Beginner", 1), 7);
  EXPECT_EQ(gc.txtBestRecoredOk->text, "7  MOVES");
}

TEST_F(SkipTest, ARelaxedSkipPaysAndOnlyRewritesTheRelaxedSolvedCount) {
  engine.store().setInt("Beginner_1_Relax_status", 1);
  engine.store().setInt("Beginner_3_Relax_status", 1);  // beyond the puzzle: not counted
  store().SetRecordInMap(5, "Beginner", 2);
  skipWith(board::kSkipPrice, {.puzzle = 2, .challenge = false});
  EXPECT_EQ(store().GetGold(), 0);
  EXPECT_TRUE(shown(controller().WinPanel));
  EXPECT_EQ(engine.store().getInt("BeginnerAll_Solved_Relax"), 1);
  for (const char* key : {"Beginner_2level_Star", "Beginner_2_status", "Beginner_2_Relax_status", "Beginner_Solved", "Beginner_Star"})
    EXPECT_FALSE(engine.store().hasKey(key)) << key;
  EXPECT_EQ(store().GetRecordInMap("Beginner", 2), 5);
}

TEST_F(SkipTest, TheShopFromTheNotEnoughPanelClicksTwiceAndLeavesTheSkipPanelUnderIt) {
  skipWith(board::kSkipPrice - 1);
  const GameController& gc = controller();
  const int clicks = sounds().count("click");
  ASSERT_TRUE(click("NotEnoughpanel/btnShop"));
  EXPECT_EQ(sounds().count("click"), clicks + 2);
  EXPECT_TRUE(shown(gc.ShopPanel));
  EXPECT_TRUE(shown(gc.Passitpanel));
  EXPECT_FALSE(shown(gc.NotEnoughpanel));
  EXPECT_EQ(timeScale(), 0.0f);

  ASSERT_TRUE(click("ShopPanel/btnClose"));
  EXPECT_FALSE(shown(gc.ShopPanel));
  EXPECT_TRUE(shown(gc.Passitpanel));
  EXPECT_EQ(timeScale(), 0.0f);
}

// Mend: the watch-video control never leaves play paused for good. With no advertising manager it
// credits nothing and play goes on; with one, play waits for the video, and the gold comes only
// with a granted reward.
enum class Video { NoManager, Granted, Refused };
void PrintTo(Video v, std::ostream* out) {
  *out << (v == Video::NoManager ? "no manager" : v == Video::Granted ? "granted" : "refused");
}

class WatchVideo : public SkipTest, public ::testing::WithParamInterface<Video> {};

TEST_P(WatchVideo, CreditsOnlyAGrantedRewardAndPlayResumes) {
  const Video v = GetParam();
  const int start = board::kSkipPrice - 1;
  skipWith(start, {.ads = v != Video::NoManager});
  ASSERT_TRUE(click("NotEnoughpanel/btnWatchVideo"));
  const GameController& gc = controller();
  EXPECT_FALSE(shown(gc.NotEnoughpanel));
  EXPECT_FALSE(shown(gc.Passitpanel));
  if (v != Video::NoManager) {
    EXPECT_EQ(ads->videos, 1);
    EXPECT_EQ(timeScale(), 0.0f) << "play waits for the video";
    EXPECT_FALSE(tap(kIdleTap));
    ads->finishVideo(v == Video::Granted);
    frame();
  }
  const bool granted = v == Video::Granted;
  EXPECT_EQ(store().GetGold(), start + (granted ? board::kWatchVideoGold : 0));
  EXPECT_EQ(shown(gc.GoldInstantPanel), granted);
  if (granted) {
    EXPECT_EQ(gc.txtGoldInstantSubOrAdd->text, "+");
    EXPECT_EQ(gc.TxtGoldInstantPanel->text, std::to_string(board::kWatchVideoGold));
  }
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_TRUE(tap(kIdleTap)) << "play did not resume";
}

INSTANTIATE_TEST_SUITE_P(Answers, WatchVideo, ::testing::Values(Video::NoManager, Video::Granted, Video::Refused));

}  // namespace
}  // namespace board_test
