// The advertising manager: the one long-lived component that talks to the advertising network. It
// loads a banner, an interstitial, a rewarded video and an app-open advertisement, shows them when
// asked, loads a fresh one after each use, posts an analytics event for each show, and turns the
// outcome of a rewarded video into a yes or no for the caller. The callers' operations are virtual
// so that tests can stand in a recording manager.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/component.h"
#include "services/platform/ad_network.h"

class AdsManager : public engine::Component {
public:
  using UtcClock = std::function<std::chrono::system_clock::time_point()>;

  AdsManager();

  // The live manager, or none; callers skip their call when there is none.
  static thread_local AdsManager* instance;
  static AdsManager* Instance() { return instance; }

  bool showingAds = false;
  // The result callback of the latest rewarded video request.
  std::function<void(bool)> videoAdsFinishAction;
  bool recieveReward = false;
  std::int64_t showAdTime = 0;
  std::shared_ptr<services::BannerView> _bannerView;
  std::shared_ptr<services::InterstitialAd> _interstitial;
  std::shared_ptr<services::RewardedAd> _rewardBase;
  std::shared_ptr<services::AppOpenAd> _appOpenAd;
  bool isShowing_appOpenAd = false;
  std::chrono::system_clock::time_point loadTime{};
  bool isTestID = true;
  std::string appID;
  std::string fullBannerID;
  std::string bannerID;
  std::string rewardID;
  std::string rewardInsterstitialID;
  std::string appOpenAdsID;

  // The state of the running rewarded-result check.
  bool checkingAds = false;
  float checkAdsTime = 0.0f;

  // The network (the services platform's when the manager is made) and the two clocks: the
  // millisecond wall clock of the rewarded-result check and the UTC clock of the app-open age.
  std::shared_ptr<services::AdNetwork> network;
  std::function<std::int64_t()> clockMs;
  UtcClock utcNow;

  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;

  virtual void ShowInsterAd();
  // Shows the rewarded video; `action` later learns whether the reward was earned. A video that
  // cannot be shown answers no at once and clears showingAds, so that no caller waits for good.
  virtual void ShowRewardVideoAds(std::function<void(bool)> action);
  bool VideoAdsReady() const { return _rewardBase && _rewardBase->IsLoaded(); }
  bool ShowingAds() const { return showingAds; }
  void ShowBanner();
  void HideBanner();
  void LoadAdAppOpenAds();
  void ShowAdAppOpenAdsIfAvailable();
  bool IsAd_appOpenAdAvailable() const;

  // --- reports of the network
  void HandleAdLoaded() {}
  void HandleAdFailedToLoad() {}
  void HandleAdOpened() {}
  void HandleAdClosed() {}
  void HandleInterstitialLoaded() {}
  void HandleInterstitialFailedToLoad() {}
  void HandleInterstitialOpened() {}
  void HandleInterstitialClosed();
  void RewardBase_OnAdClosed();
  void RewardBase_OnAdRewarded();
  void RewaradBase_OnOpening();
  void RewardBase_Failed() {}
  void RewardBase_OnCompleted() {}
  void HandleAdDidDismissFullScreenContent();
  void HandleAdFailedToPresentFullScreenContent(const services::AdError& error);
  void HandleAdDidPresentFullScreenContent();
  void HandleAdDidRecordImpression();
  void HandlePaidEvent(const std::string& currency, std::int64_t value);

private:
  void RequestBanner();
  void RequestInterstitial();
  void RequestVideoReward();
  static services::AdRequest CreateAdRequest() { return {}; }
  void RewardedVideoAdStartedEvent();
  void RewardedVideoAdClosedEvent();
  engine::Routine delayShowBanner();
  engine::Routine CheckAds();
  void post(const char* parameter);

  bool duplicate_ = false;
};
