// The advertising manager on the local network: the modes, the interstitial, the rewarded-result
// windows, the app-open age and the returns from the background.
#include <optional>

#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "services/platform/ad_identifiers.h"
#include "services/tests/ads_fixture.h"

namespace services_test {
namespace {

// Drives the advertising manager through the fixture's start, frame and run, and reads the outcome
// from the network's overlay, the manager's fields and the recorded "ADS" events. Three clocks are
// separate: engine time moves by frames, nowMs serves the check after a rewarded video and utc the
// age of an app-open ad. Ads take 0.5 seconds to load, so the tests run 0.6 where they need one
// ready. The network gets its settings as start makes it, so a test that changes the fixture's
// settings does so before start.
TEST_F(AdsTest, TestModeShowsNoBannerOrInterstitialAndUsesTheTestUnits) {
  AdsManager& ads = start(true);
  EXPECT_EQ(ads.appID, "ca-app-pub-3940256099942544~3347511713");
  EXPECT_EQ(ads.fullBannerID, "ca-app-pub-3940256099942544/1033173712");
  EXPECT_EQ(ads.bannerID, "ca-app-pub-3940256099942544/6300978111");
  EXPECT_EQ(ads.rewardID, "ca-app-pub-3940256099942544/5224354917");
  EXPECT_EQ(ads.rewardInsterstitialID, "ca-app-pub-3940256099942544/5354046379");
  EXPECT_EQ(ads.appOpenAdsID, "ca-app-pub-3940256099942544/3419835294");
  EXPECT_EQ(ads._rewardBase->unit(), ads.rewardID);
  // Two seconds is past both the load delay and the banner's one second, so what stays away is
  // kept back by the mode.
  run(2.0f);
  EXPECT_EQ(network->bannerObject(), nullptr);
  ads.ShowInsterAd();
  frame();
  EXPECT_FALSE(network->overlay());
  EXPECT_EQ(adsEvents("Banner") + adsEvents("Inster"), 0);

  std::optional<bool> answer;
  ads.ShowRewardVideoAds([&](bool granted) { answer = granted; });
  EXPECT_TRUE(overlayShown("rewarded"));
  EXPECT_EQ(adsEvents("Reward"), 2);
}

TEST_F(AdsTest, ProductionModeShowsTheBannerAfterOneSecondOfGameTimeAtTheBottom) {
  AdsManager& ads = start(false);
  EXPECT_EQ(ads.bannerID, "unit/banner");
  // The fixture's five identifiers include no app-open unit, so the default stands in even in
  // production mode.
  EXPECT_EQ(ads.appOpenAdsID, services::kDefaultAppOpenUnit);
  run(0.9f);
  EXPECT_EQ(network->bannerObject(), nullptr);
  run(0.2f);
  engine::GameObject* banner = network->bannerObject();
  ASSERT_NE(banner, nullptr);
  const engine::Box box = banner->find("Banner")->getComponent<engine::UiRect>()->canvasBox();
  EXPECT_FLOAT_EQ(box.size.x, 320.0f);
  EXPECT_FLOAT_EQ(box.size.y, 50.0f);
  EXPECT_FLOAT_EQ(box.min.y, 0.0f);
  EXPECT_FLOAT_EQ(box.center().x, engine::kCanvasWidth / 2);
  EXPECT_EQ(adsEvents("Banner"), 2);
}

TEST_F(AdsTest, AnInterstitialStillLoadingShowsNothingAndIsReplacedByAFreshLoad) {
  AdsManager& ads = start(false);
  const auto first = ads._interstitial;
  ads.ShowInsterAd();
  EXPECT_NE(ads._interstitial, first);
  // Short of the 0.5 second load, so neither the first ad nor its replacement could be ready yet.
  run(0.3f);
  EXPECT_FALSE(network->overlay());
  EXPECT_EQ(adsEvents("Inster"), 0);
  run(0.3f);  // the replacement has loaded
  ads.ShowInsterAd();
  frame();
  EXPECT_TRUE(overlayShown("interstitial"));
  EXPECT_EQ(adsEvents("Inster"), 2);
  EXPECT_FALSE(network->overlay()->close->clickable());  // the countdown runs first
  // Longer than the 1 second countdown, as pressClose needs a close button that accepts the click.
  run(1.05f);
  const auto shown = ads._interstitial;
  pressClose();
  frame();
  EXPECT_NE(ads._interstitial, shown);  // a fresh one loads after each close
  EXPECT_TRUE(ads._interstitial->loading());
}

// Closes a rewarded video early (no reward) with the wall clock `elapsedMs` after the show: the
// answer is no, once, this long after the close report.
class RewardWindow : public AdsTest, public ::testing::WithParamInterface<std::pair<std::int64_t, double>> {};

TEST_P(RewardWindow, AnUnrewardedCloseAnswersNoWhenItsWindowEnds) {
  const auto [elapsedMs, expectedSeconds] = GetParam();
  AdsManager& ads = start(true);
  run(0.6f);
  int calls = 0;
  // Starts as yes, so the no checked below must come from the callback.
  bool granted = true;
  ads.ShowRewardVideoAds([&](bool g) { ++calls, granted = g; });
  ASSERT_TRUE(ads.showingAds);
  nowMs += elapsedMs;  // what step 2 of the check will read
  pressClose();
  // Fine frames, so that each wait of the check overshoots by less than a millisecond.
  constexpr float kStep = 1.0f / 1024.0f;
  while (ads.showingAds) frame(kStep);
  // Timing starts when showingAds clears, the manager's report of the close, and not at the click.
  const double closedAt = engine.time().realtime;
  while (calls == 0 && engine.time().realtime - closedAt < 3.0) frame(kStep);
  // The loop above gives up after 3 seconds, so a missing answer fails here instead of hanging.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(granted);
  EXPECT_NEAR(engine.time().realtime - closedAt, expectedSeconds, 0.05);
  // Longer than the longest window, 1.90 seconds, so a second answer would be counted.
  run(2.0f);
  EXPECT_EQ(calls, 1);
}

// The limit lies at 5000 ms: 4999 still gets the short window of 0.85 seconds, 5000 the long one
// of 1.90.
INSTANTIATE_TEST_SUITE_P(AdsTest, RewardWindow,
                         ::testing::Values(std::pair<std::int64_t, double>{4999, 0.85},
                                           std::pair<std::int64_t, double>{5000, 1.90},
                                           std::pair<std::int64_t, double>{0, 0.85}));

TEST_F(AdsTest, AVideoWatchedToTheEndAnswersYesAtTheFirstTick) {
  AdsManager& ads = start(true);
  run(0.6f);
  std::optional<bool> answer;
  ads.ShowRewardVideoAds([&](bool g) { answer = g; });
  run(2.05f);  // the whole video
  EXPECT_TRUE(ads.recieveReward);
  pressClose();
  constexpr float kStep = 1.0f / 1024.0f;
  while (ads.showingAds) frame(kStep);
  const double closedAt = engine.time().realtime;
  while (!answer) frame(kStep);
  EXPECT_TRUE(*answer);
  // 0.40 seconds is earlier than both windows for a no: a reward already in hand is not held back
  // until a window ends.
  EXPECT_NEAR(engine.time().realtime - closedAt, 0.40, 0.01);
  EXPECT_TRUE(ads._rewardBase->loading());  // the next video loads after the close
}

TEST_F(AdsTest, ARewardInsideTheWindowIsSeenAtTheNextTickAndOneAfterItIsIgnored) {
  AdsManager& ads = start(true);
  run(0.6f);
  std::vector<bool> answers;
  ads.ShowRewardVideoAds([&](bool g) { answers.push_back(g); });
  pressClose();
  while (ads.showingAds) frame();
  run(0.6f);
  ads.RewardBase_OnAdRewarded();  // late but inside the 0.85 s window
  // These bring the time since the close report to about 0.66 seconds, so the yes comes at a tick
  // within the window and not at its end.
  frame(0.05f);
  frame(0.01f);
  ASSERT_EQ(answers, std::vector<bool>{true});

  run(0.6f);  // the next video has loaded
  ads.ShowRewardVideoAds([&](bool g) { answers.push_back(g); });
  // The first video left the flag true; showing the next one must clear it, or an early close
  // would be answered yes.
  EXPECT_FALSE(ads.recieveReward);
  pressClose();
  run(1.0f);
  ads.RewardBase_OnAdRewarded();  // after the window's last tick
  run(1.0f);
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  EXPECT_TRUE(ads.recieveReward);
}

TEST_F(AdsTest, AVideoThatCannotBeShownAnswersNoAtOnceAndClearsShowingAds) {
  settings.fillRate = 0.0;
  AdsManager& ads = start(true);
  run(0.6f);
  std::vector<bool> answers;
  ads.ShowRewardVideoAds([&](bool g) { answers.push_back(g); });
  // No frame has run since the call, so the answer came from within it.
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(ads.showingAds);
  EXPECT_FALSE(network->overlay());
  EXPECT_THROW(ads.ShowRewardVideoAds(nullptr), std::invalid_argument);
}

TEST_F(AdsTest, ALoadedVideoWhoseShowIsRefusedAnswersNoAndStaysReady) {
  AdsManager& ads = start(true);
  run(0.6f);
  ASSERT_TRUE(ads.VideoAdsReady());
  // Switched on the running network after the load, so the load succeeds and the show alone is
  // refused.
  network->settings().failShows = true;
  std::vector<bool> answers;
  ads.ShowRewardVideoAds([&](bool g) { answers.push_back(g); });
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(ads.showingAds);
  network->settings().failShows = false;
  // No frame runs between the two shows, so there is no time for another load and the same video
  // must still be held.
  ads.ShowRewardVideoAds([&](bool g) { answers.push_back(g); });
  EXPECT_TRUE(overlayShown("rewarded"));  // the video still loaded is shown next time
}

class AppOpenAge : public AdsTest, public ::testing::WithParamInterface<std::pair<std::chrono::minutes, bool>> {};

TEST_P(AppOpenAge, AReturnFromTheBackgroundShowsOnlyAnAdYoungerThanFourHours) {
  const auto [age, shown] = GetParam();
  AdsManager& ads = start(true);
  run(0.6f);
  ASSERT_TRUE(ads._appOpenAd);
  // Only utc moves here; engine time stands still, so the ad's age is judged by the calendar
  // clock.
  utc += age;
  engine.pauseApplication(true);
  frame();
  EXPECT_FALSE(network->overlay());
  engine.pauseApplication(false);
  frame();
  EXPECT_EQ(overlayShown("app-open"), shown);
  EXPECT_EQ(adsEvents("OpenADS"), shown ? 2 : 0);
}

// 239 minutes is still young enough; 240, exactly four hours, is already too old.
INSTANTIATE_TEST_SUITE_P(AdsTest, AppOpenAge,
                         ::testing::Values(std::pair{std::chrono::minutes(3 * 60 + 59), true},
                                           std::pair{std::chrono::minutes(4 * 60), false}));

TEST_F(AdsTest, TwoReturnsWhileAnAppOpenAdIsOnScreenShowNothingMore) {
  engine::LogCapture log;
  AdsManager& ads = start(true);
  run(0.6f);
  engine.pauseApplication(false);
  frame();
  ASSERT_TRUE(ads.isShowing_appOpenAd);
  engine.pauseApplication(false);
  engine.pauseApplication(false);
  frame();
  EXPECT_EQ(adsEvents("OpenADS"), 2);
  EXPECT_EQ(log.count("Displayed app open ad"), 1);
  run(1.05f);
  pressClose();
  frame();
  EXPECT_TRUE(log.contains("Closed app open ad"));
  EXPECT_FALSE(ads.isShowing_appOpenAd);
  EXPECT_FALSE(ads._appOpenAd);
  run(0.6f);
  EXPECT_TRUE(ads._appOpenAd);  // a fresh one loaded
}

TEST_F(AdsTest, AFailedAppOpenLoadIsLoggedAndNotRetried) {
  settings.fillRate = 0.0;
  engine::LogCapture log;
  AdsManager& ads = start(true);
  run(2.0f);
  EXPECT_TRUE(log.contains("Failed to load the ad. (reason: No fill)"));
  engine.pauseApplication(false);
  frame();
  EXPECT_FALSE(network->overlay());
  EXPECT_FALSE(ads._appOpenAd);
}

TEST_F(AdsTest, ASecondManagerRemovesItselfAndTheFirstSurvivesSceneLoads) {
  engine.registerScene("Next", [](engine::Engine& e) { e.createObject("AdsManager").addComponent<AdsManager>(); });
  AdsManager& first = start(true);
  engine.loadSceneNow("Next");
  // Gives the second manager time to start, find the first and remove itself.
  run(0.1f);
  EXPECT_EQ(AdsManager::instance, &first);
  EXPECT_EQ(engine.findObjectsOfType<AdsManager>().size(), 1u);
}

}  // namespace
}  // namespace services_test
