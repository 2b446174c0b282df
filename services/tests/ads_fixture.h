// A scene with the advertising manager on the local network, an analytics poster that records
// what it posts, and clocks that the test sets.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "services/ads_manager.h"
#include "services/analytics_init.h"
#include "services/platform/ad_network.h"
#include "services/platform/analytics_sdk.h"
#include "services/platform/service_platform.h"

namespace services_test {

class AdsTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine::Log::setEchoToStderr(false);
    settings.loadDelaySeconds = 0.5;
    settings.rewardedSeconds = 2.0f;
    settings.interstitialSeconds = 1.0f;
    settings.appOpenSeconds = 1.0f;
  }
  void TearDown() override { services::platform() = {}; }

  // Makes the poster and the manager (in test mode or not) and runs the first frame.
  AdsManager& start(bool testMode) {
    network = std::make_shared<services::AdNetwork>(settings);
    services::platform().ads = network;
    services::platform().adsTestMode = testMode;
    services::platform().productionAds = {"app~1", "unit/full", "unit/banner", "unit/reward", "unit/rewardfull"};
    auto& poster = engine.createObject("Analytics").addComponent<AnalyticsInit>();
    poster.sdk = analytics;
    poster.reachability = std::make_shared<services::FixedReachability>();
    AdsManager& ads = engine.createObject("AdsManager").addComponent<AdsManager>();
    ads.clockMs = [this] { return nowMs; };
    ads.utcNow = [this] { return utc; };
    frame();
    return ads;
  }
  void frame(float seconds = 0.01f) { engine.tick(seconds); }
  void run(float seconds, float step = 0.01f) {
    for (float t = 0.0f; t < seconds; t += step) frame(step);
  }
  // How many "ADS" events carried this parameter (each post records two).
  int adsEvents(const std::string& parameter) const {
    int n = 0;
    for (const auto& line : analytics->lines()) {
      const auto j = nlohmann::json::parse(line);
      if (j["event"] == "ADS" && j["params"].contains(parameter)) ++n;
    }
    return n;
  }
  bool overlayShown(const std::string& kind) const { return network->overlay() && network->overlay()->kind == kind; }
  void pressClose() {
    ASSERT_TRUE(network->overlay());
    ASSERT_TRUE(network->overlay()->close->click());
  }

  engine::Engine engine;
  services::AdNetworkSettings settings;
  std::shared_ptr<services::AdNetwork> network;
  std::shared_ptr<services::AnalyticsSdk> analytics = std::make_shared<services::AnalyticsSdk>(std::string());
  std::int64_t nowMs = 1'000'000;
  std::chrono::system_clock::time_point utc = std::chrono::system_clock::time_point{} + std::chrono::hours(500000);
};

}  // namespace services_test
