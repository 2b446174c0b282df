// The services' settings and the set-up of the service platform.
#include "services/platform/services_config.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/log.h"
#include "services/platform/ad_network.h"
#include "services/platform/analytics_sdk.h"
#include "services/platform/event_collector.h"
#include "services/platform/purchase_store.h"
#include "services/platform/reachability.h"
#include "services/platform/service_platform.h"

namespace services {
namespace {

std::filesystem::path resolve(const std::filesystem::path& root, const std::string& name) {
  const std::filesystem::path p(name);
  return p.is_absolute() ? p : root / p;
}

std::string rangeText(double low, double high) {
  char text[64];
  std::snprintf(text, sizeof text, "%g..%g", low, high);
  return text;
}

}  // namespace

ServicesConfig loadServicesConfig(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("services settings: cannot read " + file.string());
  ServicesConfig c;
  try {
    const auto j = nlohmann::json::parse(in);
    const auto text = [&](const char* group, const char* key, std::string& into) {
      if (j.contains(group) && j[group].contains(key)) into = j[group][key].get<std::string>();
    };
    if (j.contains("ads") && j["ads"].contains("testMode")) c.adsTestMode = j["ads"]["testMode"].get<bool>();
    text("ads", "identifiersFile", c.adIdentifiersFile);
    text("analytics", "collector", c.collectorUrl);
    text("analytics", "probe", c.reachabilityProbeUrl);
    text("update", "probe", c.updateProbeUrl);
    text("update", "document", c.updateDocumentUrl);
    if (j.contains("products")) c.productsFile = j["products"].get<std::string>();
    if (j.contains("ads") && j["ads"].contains("network")) {
      const auto& n = j["ads"]["network"];
      AdNetworkSettings& a = c.adNetwork;
      // Each number is read as a double and checked before it is narrowed: a float or an int made
      // from a value out of its range is undefined behaviour.
      const auto number = [&](const char* key, double low, double high, double fallback) {
        if (!n.contains(key)) return fallback;
        const double v = n[key].get<double>();
        if (!(v >= low && v <= high))
          throw std::runtime_error("services settings in " + file.string() + ": ads.network." + key + " is " +
                                   engine::logExcerpt(n[key].dump()) + "; it must lie in " + rangeText(low, high));
        return v;
      };
      a.loadDelaySeconds = number("loadDelaySeconds", 0.0, kMaxAdLoadDelaySeconds, a.loadDelaySeconds);
      a.fillRate = number("fillRate", 0.0, 1.0, a.fillRate);
      a.failShows = n.value("failShows", a.failShows);
      a.interstitialSeconds = static_cast<float>(number("interstitialSeconds", 0.0, kMaxAdSeconds, a.interstitialSeconds));
      a.rewardedSeconds = static_cast<float>(number("rewardedSeconds", 0.0, kMaxAdSeconds, a.rewardedSeconds));
      a.appOpenSeconds = static_cast<float>(number("appOpenSeconds", 0.0, kMaxAdSeconds, a.appOpenSeconds));
    }
    if (j.contains("purchases")) c.failPurchases = j["purchases"].value("fail", false);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error("services settings in " + file.string() + ": " + e.what());
  }
  return c;
}

void installServicePlatform(const ServicesConfig& config, const std::filesystem::path& assetRoot,
                            const std::filesystem::path& dataDir) {
  ServicePlatform& p = platform();
  std::shared_ptr<EventCollector> collector;
  if (!config.collectorUrl.empty()) collector = std::make_shared<EventCollector>(config.collectorUrl);
  p.analytics = std::make_shared<AnalyticsSdk>((dataDir / "analytics.jsonl").string(), collector);
  if (config.reachabilityProbeUrl.empty())
    p.reachability = std::make_shared<FixedReachability>(NetworkReachability::NotReachable);
  else
    p.reachability = std::make_shared<ProbedReachability>(config.reachabilityProbeUrl);
  p.ads = std::make_shared<AdNetwork>(config.adNetwork);
  p.adsTestMode = config.adsTestMode;
  p.productionAds = {};
  if (!config.adIdentifiersFile.empty()) {
    try {
      p.productionAds = loadAdIdentifiers(resolve(assetRoot, config.adIdentifiersFile).string());
    } catch (const std::exception& e) {
      engine::Log::warning(e.what());
    }
  }
  if (!config.adsTestMode && p.productionAds.bannerID.empty())
    engine::Log::warning("advertising: production mode without the publisher's identifiers");
  p.updateProbeUrl = config.updateProbeUrl;
  p.updateDocumentUrl = config.updateDocumentUrl;
  p.purchases = nullptr;
  try {
    p.purchases = std::make_shared<PurchaseStore>(loadProducts(resolve(assetRoot, config.productsFile).string()));
    p.purchases->failPurchases = config.failPurchases;
  } catch (const std::exception& e) {
    engine::Log::warning(e.what());
  }
}

}  // namespace services
