// Targets and wins through the real scene: which blocks cover a target, when the win is declared,
// how it is rated and recorded in challenge mode, what relaxed mode leaves alone, the win panel's
// texts and its filling stars.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "board/target.h"
#include "board/tests/scene_fixture.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace board_test {
namespace {

class WinTest : public SceneTest {
protected:
  bool covered(Cell c) {
    return part<Target>(pieceAt("Target", c)).isfinish();
  }
  // Whether the target's look shows it covered: its mark, drawn above the block, is on.
  bool looksCovered(Cell c) {
    for (const engine::Sprite* sp : pieceAt("Target", c)->getComponentsInChildren<engine::Sprite>(true))
      if (sp->sortingOrder > 2) return sp->enabled;
    return false;
  }
  std::array<float, 3> fills() {
    const auto& stars = controller().StarOK;
    return {stars.at(0)->fillAmount(), stars.at(1)->fillAmount(), stars.at(2)->fillAmount()};
  }
};

// ---------------------------------------------------------------- covering targets

TEST_F(WinTest, TheWinWaitsForEveryTarget) {
  serve("Beginner", 1, levelText(5, {{4, ". > T . @ ."}, {2, ". > T . @ ."}}, {{3, 4}, {3, 2}}));
  open();
  tap({1, 4});
  EXPECT_TRUE(covered({3, 4}));
  EXPECT_FALSE(controller().isWin) << "one of two targets covered";
  EXPECT_FALSE(shown(controller().WinPanel));
  tap({1, 2});
  EXPECT_TRUE(controller().isWin);
  EXPECT_TRUE(shown(controller().WinPanel));
  EXPECT_TRUE(shown(controller().StarPartical));
}

TEST_F(WinTest, ABlockCoversATargetOnlyWhileItStandsExactlyOnIt) {
  // Row 2: the block starts on the target at (1,2), then slides off it and over the target at
  // (3,2) to the border. Row 4: a block lands on (3,4), but (1,2) is no longer covered.
  serve("Beginner", 1, levelText(5, {{4, ". > T . @ ."}, {2, "> T . . . ."}}, {{1, 2}, {3, 2}, {3, 4}}));
  open();
  EXPECT_TRUE(covered({1, 2}));
  tap({0, 2});
  EXPECT_NE(pieceAt("BLOCK", {5, 2}), nullptr);
  EXPECT_FALSE(covered({1, 2})) << "the contact ended";
  EXPECT_FALSE(covered({3, 2})) << "a block only passed over it";
  tap({1, 4});
  EXPECT_TRUE(covered({3, 4}));
  EXPECT_FALSE(controller().isWin);
  // The looks follow, the resting ones as well as the one that changed last.
  for (const Cell c : {Cell{1, 2}, Cell{3, 2}, Cell{3, 4}})
    EXPECT_EQ(looksCovered(c), covered(c)) << c.x << "," << c.y;
}

// ---------------------------------------------------------------- rating and recording

struct Rating {
  int budget, moves, stars, gold;
};
void PrintTo(const Rating& r, std::ostream* out) {
  *out << "budget " << r.budget << ", " << r.moves << " moves";
}

class StarRating : public WinTest, public ::testing::WithParamInterface<Rating> {};

TEST_P(StarRating, AFirstSolveStoresStarsGoldRecordAndSolvedMark) {
  const Rating r = GetParam();
  serve("Beginner", 1, oneTapWin(r.budget));
  open();
  winIn(r.moves);
  StorageLocal& s = store();
  EXPECT_EQ(s.getStarInLevel("Beginner", 1), r.stars);
  EXPECT_EQ(s.GetGold(), r.gold);
  EXPECT_EQ(s.GetRecordInMap("Beginner", 1), r.moves);
  EXPECT_EQ(s.getSoldvedInMap("Beginner", 1), 1);
  EXPECT_EQ(engine.store().getInt("Beginner_Star"), r.stars) << "the difficulty's star total";
  const GameController& gc = controller();
  EXPECT_EQ(gc.txtGold->text, std::to_string(r.gold));
  EXPECT_EQ(gc.txtMoveOk->text, std::to_string(r.moves) + " MOVES");
  EXPECT_EQ(gc.txtBestRecoredOk->text, "0  MOVES") << "no record before the first solve";
  EXPECT_EQ(sounds().count("ovation"), 1);

  frames(40);
  const auto f = fills();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f[i], i < r.stars ? 1.0f : 0.0f) << "star " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(BudgetsFiveAndZero, StarRating,
                         ::testing::Values(Rating{5, 5, 3, 250}, Rating{5, 6, 2, 150}, Rating{5, 10, 2, 150},
                                           Rating{5, 11, 1, 100}, Rating{0, 1, 1, 100}, Rating{0, 4, 1, 100}));

// Mend: twice a budget beyond 2^30 does not fit 32 bits; the rating compares without overflow and
// gives the stars the plain arithmetic gives. The move count is set just before the winning tap.
class LargeBudget : public StarRating {};

TEST_P(LargeBudget, RatesWithoutOverflow) {
  const Rating r = GetParam();
  serve("Beginner", 1, oneTapWin(r.budget));
  open();
  store().setMoves(r.moves - 1);
  ASSERT_TRUE(tap(kWinningTap));
  ASSERT_TRUE(controller().isWin);
  EXPECT_EQ(store().getStarInLevel("Beginner", 1), r.stars);
  EXPECT_EQ(store().GetGold(), r.gold);
}

constexpr int kMaxInt = std::numeric_limits<int>::max();
constexpr int kMinInt = std::numeric_limits<int>::min();
INSTANTIATE_TEST_SUITE_P(BeyondTwoToTheThirty, LargeBudget,
                         ::testing::Values(Rating{1 << 30, kMaxInt, 2, 150},  // 2^31 - 1 moves, twice 2^30
                                           Rating{(1 << 30) + 1, 1'500'000'001, 2, 150},
                                           Rating{kMaxInt, kMaxInt, 3, 250},
                                           Rating{-(1 << 30) - 1, 1, 1, 100},  // twice it lies far below
                                           Rating{kMinInt, 1, 1, 100}));

TEST_F(WinTest, AReplayEarnsNoGoldKeepsTheBetterStarsAndTheSmallerRecord) {
  store().setStarInLevel("Beginner", 1, 2);
  serve("Beginner", 2, oneTapWin(3));
  serve("Beginner", 3, oneTapWin(3));
  open({.puzzle = 2});
  winIn(2);
  EXPECT_EQ(store().GetGold(), 250);
  EXPECT_EQ(engine.store().getInt("Beginner_Star"), 2 + 3);

  ASSERT_TRUE(click("WinPanel/btnOK"));
  ASSERT_TRUE(click("btnPreview"));
  ASSERT_EQ(loader().level, 2);
  winIn(11);  // 1 star against a budget of 3
  const GameController& gc = controller();
  EXPECT_EQ(gc.txtGold->text, "0");
  EXPECT_EQ(store().GetGold(), 250);
  EXPECT_EQ(store().getStarInLevel("Beginner", 2), 3) << "a worse replay threw away the stars earned";
  EXPECT_EQ(engine.store().getInt("Beginner_Star"), 2 + 3) << "the total follows the stored stars";
  EXPECT_EQ(store().GetRecordInMap("Beginner", 2), 2);
  EXPECT_EQ(gc.txtBestRecoredOk->text, "2  MOVES");
  EXPECT_EQ(gc.txtMoveOk->text, "11 MOVES");

  // The puzzle's star display shows what is stored.
  ASSERT_TRUE(click("WinPanel/btnOK"));
  ASSERT_TRUE(click("btnPreview"));
  for (engine::Image* star : controller().Stars) EXPECT_EQ(star->color, engine::Color::white());
}

TEST_F(WinTest, ABetterReplayLowersTheRecord) {
  store().SetRecordInMap(9, "Beginner", 1);
  store().setSoldvedInMap("Beginner", 1, 1);
  serve("Beginner", 1, oneTapWin(3));
  open();
  winIn(4);
  EXPECT_EQ(controller().txtBestRecoredOk->text, "9  MOVES") << "the record from before the win";
  EXPECT_EQ(store().GetRecordInMap("Beginner", 1), 4);
  EXPECT_EQ(store().GetGold(), 0);
}

TEST_F(WinTest, ARelaxedWinShowsThePanelAndStoresNothing) {
  store().SetRecordInMap(4, "Beginner", 1);
  serve("Beginner", 1, oneTapWin(3));
  serve("Beginner", 2, oneTapWin(3));
  open({.challenge = false});
  winIn(2);
  const GameController& gc = controller();
  EXPECT_TRUE(shown(gc.WinPanel));
  EXPECT_TRUE(shown(gc.StarPartical));
  EXPECT_EQ(sounds().count("ovation"), 1);
  EXPECT_EQ(gc.txtBestRecoredOk->text, "4  MOVES");
  EXPECT_EQ(gc.txtMoveOk->text, "2 MOVES");
  EXPECT_EQ(gc.txtGold->text, "");
  // The panel shows what relaxed mode has: the moves, no stars, record or gold; nor does the bar.
  for (const char* part : {"WinPanel/StarOK1", "WinPanel/StarOK3", "WinPanel/BestCaption", "WinPanel/txtBestRecoredOk",
                           "WinPanel/GoldCaption", "WinPanel/txtGold", "txtRecord", "txtBudget", "Star1", "Star3"})
    EXPECT_FALSE(shown(engine.findObject("Canvas")->find(part))) << part;
  EXPECT_TRUE(shown(engine.findObject("Canvas")->find("WinPanel/txtMoveOk")));
  for (const char* key : {"Beginner_1level_Star", "Beginner_1_status", "Beginner_1_Relax_status", "Beginner_Star", "Gold"})
    EXPECT_FALSE(engine.store().hasKey(key)) << key;
  EXPECT_EQ(store().GetRecordInMap("Beginner", 1), 4);

  ASSERT_TRUE(click("WinPanel/btnOK"));
  EXPECT_EQ(store().getLockLevelInMode("Beginner", 2), 1) << "relaxed mode unlocks the next puzzle too";
  EXPECT_EQ(loader().level, 2);
}

// The win (or the paid skip) opens the next puzzle at once, in both modes: leaving the win panel by
// the back key or Home does not lose it.
TEST_F(WinTest, AWinOrASkipUnlocksTheNextPuzzleBeforeOkIsPressed) {
  const struct {
    const char* what;
    bool challenge;
    bool skip;
    bool home;
  } cases[] = {{"challenge win, back key", true, false, false}, {"relaxed win, Home", false, false, true},
               {"challenge skip, Home", true, true, true},      {"relaxed skip, back key", false, true, false}};
  int puzzle = 1;  // each case on a puzzle of its own, the one after it still locked
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    serve("Beginner", puzzle, oneTapWin(3));
    open({.puzzle = puzzle, .challenge = c.challenge});
    ASSERT_EQ(store().getLockLevelInMode("Beginner", puzzle + 1), 0);
    if (c.skip) {
      store().AddGold(board::kSkipPrice);
      ASSERT_TRUE(click("btnPassit"));
      ASSERT_TRUE(click("Passitpanel/btnConfirm"));
    } else {
      winIn(1);
    }
    ASSERT_TRUE(shown(controller().WinPanel));
    if (c.home) {
      ASSERT_TRUE(click("btnHome"));
    } else {
      holdBack();
    }
    EXPECT_NE(engine.activeScene(), "GameScene");
    EXPECT_EQ(store().getLockLevelInMode("Beginner", puzzle + 1), 1);
    puzzle += 2;
  }
}

// A covered target is told by shape as well as colour: a ring drawn on the block, which stands out
// from the block by lightness as seen with deuteranopia (simulated with Machado et al.'s 2009
// matrix, full severity), where the green pad's hue alone does not.
TEST_F(WinTest, ACoveredTargetIsMarkedByAShapeThatStaysClearWithDeuteranopia) {
  serve("Beginner", 1, oneTapWin(3));
  open();
  engine::GameObject* target = engine.findObjectWithTag("Target");
  ASSERT_NE(target, nullptr);
  const auto ringOnTop = [&]() -> const engine::Sprite* {
    for (const engine::Sprite* sp : target->getComponentsInChildren<engine::Sprite>(true))
      if (sp->enabled && sp->outline > 0.0f && sp->sortingOrder > 2) return sp;
    return nullptr;
  };
  EXPECT_EQ(ringOnTop(), nullptr) << "an open target is marked as covered";
  winIn(1);
  frame();
  const engine::Sprite* mark = ringOnTop();
  ASSERT_NE(mark, nullptr) << "a covered target shows no shape of its own";
  const engine::GameObject* block = engine.findObjectWithTag("BLOCK");
  ASSERT_NE(block, nullptr);
  const auto blockSprites = block->getComponentsInChildren<engine::Sprite>(true);
  ASSERT_FALSE(blockSprites.empty());
  const engine::Color face = blockSprites.back()->color;  // the block's top, where the ring lies

  const auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
  const auto seenWithDeuteranopia = [&](engine::Color c) {
    const float r = linear(c.r), g = linear(c.g), b = linear(c.b);
    const float sr = 0.367322f * r + 0.860646f * g - 0.227968f * b;
    const float sg = 0.280085f * r + 0.672501f * g + 0.047413f * b;
    const float sb = -0.01182f * r + 0.04294f * g + 0.968881f * b;
    return 0.2126f * std::clamp(sr, 0.0f, 1.0f) + 0.7152f * std::clamp(sg, 0.0f, 1.0f) + 0.0722f * std::clamp(sb, 0.0f, 1.0f);
  };
  const auto contrast = [&](engine::Color a, engine::Color b) {
    const float la = seenWithDeuteranopia(a), lb = seenWithDeuteranopia(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
  };
  EXPECT_GE(contrast(mark->color, face), 3.0f) << "the ring is lost on the block";
}

TEST_F(WinTest, WithSoundOffAWinIsSilent) {
  store().setOffSound(1);
  serve("Beginner", 1, oneTapWin(3));
  open();
  winIn(1);
  EXPECT_EQ(sounds().count("ovation"), 0);
}

// ---------------------------------------------------------------- the star fill

class StarFill : public WinTest, public ::testing::WithParamInterface<int> {};

// Each earned star fills in ten raises of 0.1, one star after the other, at most one raise per
// frame; the stars beyond stay empty, and nothing moves while play is paused.
TEST_P(StarFill, FillsTheEarnedStarsOneAfterTheOtherInTenthsAndPausesWithPlay) {
  const int n = GetParam();
  serve("Beginner", 1, oneTapWin(5));
  open();
  taps(kIdleTap, (n == 3 ? 5 : n == 2 ? 6 : 11) - 1);
  pointerDown(kWinningTap);
  for (int guard = 0; guard < 600 && !controller().isWin; ++guard) frame();
  ASSERT_TRUE(controller().isWin);
  ASSERT_EQ(fills(), (std::array<float, 3>{0, 0, 0}));

  int raises = 0;
  auto before = fills();
  auto step = [&](const char* when) {
    frame();
    const auto now = fills();
    int changed = 0;
    for (int i = 0; i < 3; ++i) {
      if (now[i] == before[i]) continue;
      ++changed;
      EXPECT_NEAR(now[i] - before[i], 0.1f, 1e-4f) << when << ": star " << i + 1;
      EXPECT_LT(i, n) << when << ": star " << i + 1 << " was not earned";
      for (int k = 0; k < i; ++k) EXPECT_EQ(before[k], 1.0f) << when << ": star " << i + 1 << " before star " << k + 1;
    }
    EXPECT_LE(changed, 1) << when;
    raises += changed;
    before = now;
  };
  for (int i = 0; i < 4; ++i) step("playing");
  controller().btnPassitClick();  // the skip panel pauses play (its control gave way to next: the win opened it)
  before = fills();
  for (int i = 0; i < 10; ++i) {
    frame();
    EXPECT_EQ(fills(), before) << "a star filled while play was paused";
  }
  ASSERT_TRUE(click("Passitpanel/btnCancel"));
  before = fills();
  raises = static_cast<int>(std::lround((before[0] + before[1] + before[2]) * 10.0f));
  for (int i = 0; i < 50; ++i) step("after the pause");
  EXPECT_EQ(raises, 10 * n);
  const auto f = fills();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f[i], i < n ? 1.0f : 0.0f) << "star " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(OneTwoAndThreeStars, StarFill, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace board_test
