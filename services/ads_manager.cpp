// The advertising manager.
#include "services/ads_manager.h"

#include <stdexcept>

#include "engine/engine.h"
#include "engine/log.h"
#include "services/analytics_init.h"
#include "services/platform/service_platform.h"
#include "util/static.h"

// Runs the banner, interstitial, rewarded and app-open advertisements over one shared AdNetwork.
// onCreate claims the instance pointer and attaches the network, onStart queues the first loads,
// and onFrame pumps network->update(), from which the network's reports come back to the handlers
// here. Closing a full-screen advertisement leads to a new load, so that one is on its way before
// the next request. A rewarded video answers its caller indirectly: the reward report sets
// recieveReward, and the close report starts CheckAds, which polls that flag and calls
// videoAdsFinishAction.
thread_local AdsManager* AdsManager::instance = nullptr;

namespace {
constexpr auto kAppOpenMaxAge = std::chrono::hours(4);
}

AdsManager::AdsManager()
    : network(services::platform().ads),
      clockMs([] { return Static::CurrentTimeInMilisec(); }),
      utcNow([] { return std::chrono::system_clock::now(); }) {
  const services::AdIdentifiers& production = services::platform().productionAds;
  appID = production.appID;
  fullBannerID = production.fullBannerID;
  bannerID = production.bannerID;
  rewardID = production.rewardID;
  rewardInsterstitialID = production.rewardInsterstitialID;
  appOpenAdsID = std::string(services::kDefaultAppOpenUnit);
  isTestID = services::platform().adsTestMode;
}

void AdsManager::onCreate() {
  if (instance && instance != this) {
    // Should the engine still call onStart or onFrame on this object, the flag keeps it from
    // driving the network that the first manager uses.
    duplicate_ = true;
    engine().destroy(gameObject());
    return;
  }
  instance = this;
  engine().keepAcrossSceneLoads(gameObject());
  // Has to come before the RewardedAd below, which takes its unit at construction. appOpenAdsID is
  // left alone, as both modes use the same one.
  if (isTestID) {
    const services::AdIdentifiers test = services::testAdIdentifiers();
    appID = test.appID;
    fullBannerID = test.fullBannerID;
    bannerID = test.bannerID;
    rewardID = test.rewardID;
    rewardInsterstitialID = test.rewardInsterstitialID;
  }
  if (!network) return;
  network->attach(engine());
  _rewardBase = std::make_shared<services::RewardedAd>(*network, rewardID);
  _rewardBase->OnAdClosed = [this] { RewardBase_OnAdClosed(); };
  _rewardBase->OnUserEarnedReward = [this] { RewardBase_OnAdRewarded(); };
  _rewardBase->OnAdOpening = [this] { RewaradBase_OnOpening(); };
  _rewardBase->OnAdFailedToLoad = [this](const services::AdError&) { RewardBase_Failed(); };
  _rewardBase->OnPaidEvent = [this] { RewardBase_OnCompleted(); };
}

void AdsManager::onStart() {
  if (duplicate_ || !network) return;
  network->Initialize([] {});
  // The loads need the network attached, which onCreate has done: their delays are measured on the
  // engine's clock.
  RequestBanner();
  RequestInterstitial();
  RequestVideoReward();
  LoadAdAppOpenAds();
  startRoutine(delayShowBanner());
}

void AdsManager::onFrame() {
  if (!duplicate_ && network) network->update();
}

void AdsManager::onDestroy() {
  // A duplicate leaves here, so it neither clears the live manager's pointer nor detaches the
  // network under it. For the live one, detach drops the queued reports, whose callbacks hold a
  // bare this pointer.
  if (instance != this) return;
  instance = nullptr;
  if (network) network->detach();
}

void AdsManager::onApplicationPause(bool paused) {
  if (!paused) ShowAdAppOpenAdsIfAvailable();
}

void AdsManager::post(const char* parameter) {
  if (AnalyticsInit::instance) AnalyticsInit::instance->LogEventParams("ADS", parameter, "ON");
}

// ------------------------------------------------------------------ banner

void AdsManager::RequestBanner() {
  _bannerView = std::make_shared<services::BannerView>(*network, bannerID, 320, 50, services::AdPosition::Bottom);
  _bannerView->OnAdLoaded = [this] { HandleAdLoaded(); };
  _bannerView->OnAdFailedToLoad = [this](const services::AdError&) { HandleAdFailedToLoad(); };
  _bannerView->OnAdOpening = [this] { HandleAdOpened(); };
  _bannerView->OnAdClosed = [this] { HandleAdClosed(); };
  _bannerView->LoadAd(CreateAdRequest());
}

engine::Routine AdsManager::delayShowBanner() {
  co_await engine::WaitSeconds{1.0f};
  ShowBanner();
}

void AdsManager::ShowBanner() {
  // Test mode shows no banner, and returning before post keeps it out of the analytics as well.
  if (isTestID) return;
  engine::Log::info("ShowBanner");
  post("Banner");
  if (_bannerView) _bannerView->Show();
}

void AdsManager::HideBanner() {
  if (_bannerView) _bannerView->Hide();
}

// ------------------------------------------------------------------ interstitial

void AdsManager::RequestInterstitial() {
  if (!network) return;
  // Each request makes a new object and lets go of the old one; the network ignores a load whose
  // ad is gone.
  _interstitial = std::make_shared<services::InterstitialAd>(*network, fullBannerID);
  _interstitial->OnAdLoaded = [this] { HandleInterstitialLoaded(); };
  _interstitial->OnAdFailedToLoad = [this](const services::AdError&) { HandleInterstitialFailedToLoad(); };
  _interstitial->OnAdOpening = [this] { HandleInterstitialOpened(); };
  _interstitial->OnAdClosed = [this] { HandleInterstitialClosed(); };
  _interstitial->LoadAd(CreateAdRequest());
}

void AdsManager::ShowInsterAd() {
  if (isTestID) return;
  engine::Log::info("ShowInsterADS");
  // With nothing loaded, the call only asks for a new interstitial: nothing is shown this time and
  // no event is posted.
  if (!_interstitial || !_interstitial->IsLoaded()) {
    RequestInterstitial();
    return;
  }
  post("Inster");
  _interstitial->Show();
}

void AdsManager::HandleInterstitialClosed() { RequestInterstitial(); }

// ------------------------------------------------------------------ rewarded video

void AdsManager::RequestVideoReward() {
  if (_rewardBase) _rewardBase->LoadAd(CreateAdRequest());
}

void AdsManager::ShowRewardVideoAds(std::function<void(bool)> action) {
  // Rejected before any state changes, so a bad call leaves a running request and its callback as
  // they were.
  if (!action) throw std::invalid_argument("ShowRewardVideoAds needs a result callback");
  post("Reward");
  videoAdsFinishAction = std::move(action);
  showingAds = true;
  const bool shown = _rewardBase && _rewardBase->Show();
  // Clearing the flag after Show loses no reward, since the network reports nothing from inside
  // Show: the reward arrives through a later update().
  recieveReward = false;
  engine::Log::info("zelko-script: ShowRewardedVideoButtonClicked");
  showAdTime = clockMs();
  if (shown) return;
  // Nothing will close, so nothing would answer: answer no now, and load a video for next time.
  engine::Log::info("zelko-script: rewarded video could not be shown");
  showingAds = false;
  // A loaded video is kept for the next try. A running load is left alone, because a second LoadAd
  // would make the network discard the first.
  if (_rewardBase && !_rewardBase->IsLoaded() && !_rewardBase->loading()) RequestVideoReward();
  // Called through a copy, because the callback may ask for another video and so replace
  // videoAdsFinishAction while it runs.
  auto answer = videoAdsFinishAction;
  answer(false);
}

void AdsManager::RewaradBase_OnOpening() { RewardedVideoAdStartedEvent(); }

void AdsManager::RewardedVideoAdStartedEvent() { engine::Log::info("zelko-script: I got RewardedVideoAdStartedEvent"); }

void AdsManager::RewardBase_OnAdRewarded() { recieveReward = true; }

void AdsManager::RewardBase_OnAdClosed() { RewardedVideoAdClosedEvent(); }

void AdsManager::RewardedVideoAdClosedEvent() {
  engine::Log::info("zelko-script: I got RewardedVideoAdClosedEvent");
  showingAds = false;
  startRoutine(CheckAds());
  // The reload reuses the same RewardedAd and does not touch recieveReward, so CheckAds can still
  // find the reward of the video just closed.
  RequestVideoReward();
}

engine::Routine AdsManager::CheckAds() {
  co_await engine::WaitRealSeconds{0.35f};
  checkingAds = true;
  checkAdsTime = clockMs() - showAdTime <= 4999 ? 0.5f : 1.5f;
  for (;;) {
    co_await engine::WaitRealSeconds{0.05f};
    if (recieveReward) {
      checkingAds = false;
      if (auto answer = videoAdsFinishAction) answer(true);
      co_return;
    }
    checkAdsTime += -0.05f;
    if (checkAdsTime <= 0.0f) {
      checkingAds = false;
      if (auto answer = videoAdsFinishAction) answer(false);
      co_return;
    }
  }
}

// ------------------------------------------------------------------ app-open

void AdsManager::LoadAdAppOpenAds() {
  if (!network) return;
  services::AppOpenAd::Load(*network, appOpenAdsID, services::ScreenOrientation::Portrait, CreateAdRequest(),
                            [this](std::shared_ptr<services::AppOpenAd> ad, std::optional<services::AdError> error) {
                              if (error) {
                                engine::Log::info("Failed to load the ad. (reason: " + error->GetMessage() + ")");
                                return;
                              }
                              // The age counts from the end of the load, not from the request. A
                              // failed load returns above and leaves both fields unchanged.
                              _appOpenAd = std::move(ad);
                              loadTime = utcNow();
                            });
}

// Strictly younger than four hours: an ad loaded at 08:00 is offered at 11:59 and refused at
// 12:00.
bool AdsManager::IsAd_appOpenAdAvailable() const { return _appOpenAd && utcNow() - loadTime < kAppOpenMaxAge; }

void AdsManager::ShowAdAppOpenAdsIfAvailable() {
  if (!IsAd_appOpenAdAvailable() || isShowing_appOpenAd) return;
  _appOpenAd->OnAdDidDismissFullScreenContent = [this] { HandleAdDidDismissFullScreenContent(); };
  _appOpenAd->OnAdFailedToPresentFullScreenContent = [this](const services::AdError& e) {
    HandleAdFailedToPresentFullScreenContent(e);
  };
  _appOpenAd->OnAdDidPresentFullScreenContent = [this] { HandleAdDidPresentFullScreenContent(); };
  _appOpenAd->OnAdDidRecordImpression = [this] { HandleAdDidRecordImpression(); };
  _appOpenAd->OnPaidEvent = [this](const std::string& currency, std::int64_t value) {
    HandlePaidEvent(currency, value);
  };
  _appOpenAd->Show();
  post("OpenADS");
}

void AdsManager::HandleAdDidPresentFullScreenContent() {
  engine::Log::info("Displayed app open ad");
  isShowing_appOpenAd = true;
}

void AdsManager::HandleAdDidDismissFullScreenContent() {
  engine::Log::info("Closed app open ad");
  // Dropping the ad from inside its own callback works because the network holds a locked pointer
  // to it until the callback returns.
  _appOpenAd = nullptr;
  isShowing_appOpenAd = false;
  LoadAdAppOpenAds();
}

void AdsManager::HandleAdFailedToPresentFullScreenContent(const services::AdError& error) {
  engine::Log::info("Failed to present the ad (reason: " + error.GetMessage() + ")");
  // isShowing_appOpenAd needs no reset here, as it is set only once a presentation has been
  // reported.
  _appOpenAd = nullptr;
  LoadAdAppOpenAds();
}

void AdsManager::HandleAdDidRecordImpression() { engine::Log::info("Recorded ad impression"); }

void AdsManager::HandlePaidEvent(const std::string& currency, std::int64_t value) {
  engine::Log::info("Received paid event. (currency: " + currency + ", value: " + std::to_string(value));
}
