// The advertising manager as its callers reach it: one live instance, asked for interstitials and
// rewarded videos. The calls are virtual so that tests can stand in a recording manager.
#pragma once

#include <functional>

#include "engine/component.h"

class AdsManager : public engine::Component {
public:
  // The live manager, or none; callers skip their call when there is none.
  static thread_local AdsManager* instance;
  static AdsManager* Instance() { return instance; }

  void onCreate() override;
  void onDestroy() override;

  // Shows an interstitial when one is loaded and the manager's conditions allow it.
  virtual void ShowInsterAd() {}
  // Asks for a rewarded video; `videoAdsFinishAction` later learns whether the reward was earned.
  // With nothing to show, the answer is no at once, so that no caller waits for good.
  virtual void ShowRewardVideoAds(std::function<void(bool)> videoAdsFinishAction) {
    if (videoAdsFinishAction) videoAdsFinishAction(false);
  }
};
