// The set-up of this thread's service platform from the services' settings.
#include "engine/log.h"
#include "services/platform/ad_network.h"
#include "services/platform/analytics_sdk.h"
#include "services/platform/event_collector.h"
#include "services/platform/purchase_store.h"
#include "services/platform/reachability.h"
#include "services/platform/service_platform.h"
#include "services/platform/services_config.h"

namespace services {
namespace {

// Fills the service platform from the settings, one service after another, with file names that
// are not absolute taken relative to the asset root. Analytics, reachability and ads are set up
// first, then the identifiers and products are read from their files. A file that cannot be loaded
// costs only its own service: the exception is logged and the set-up goes on.
std::filesystem::path resolve(const std::filesystem::path& root, const std::string& name) {
  const std::filesystem::path p(name);
  return p.is_absolute() ? p : root / p;
}

}  // namespace

void installServicePlatform(const ServicesConfig& config, const std::filesystem::path& assetRoot,
                            const std::filesystem::path& dataDir) {
  ServicePlatform& p = platform();
  std::shared_ptr<EventCollector> collector;
  // Without a collector address the pointer stays null, and the analytics get only their local
  // file.
  if (!config.collectorUrl.empty()) collector = std::make_shared<EventCollector>(config.collectorUrl);
  p.analytics = std::make_shared<AnalyticsSdk>((dataDir / "analytics.jsonl").string(), collector);
  if (config.reachabilityProbeUrl.empty())
    p.reachability = std::make_shared<FixedReachability>(NetworkReachability::NotReachable);
  else
    p.reachability = std::make_shared<ProbedReachability>(config.reachabilityProbeUrl);
  p.ads = std::make_shared<AdNetwork>(config.adNetwork);
  p.adsTestMode = config.adsTestMode;
  // Emptied before loading, so a failed load or a second set-up does not keep earlier identifiers.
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
  // Cleared first: if the products fail to load, the store is null rather than one from an earlier
  // set-up.
  p.purchases = nullptr;
  try {
    p.purchases = std::make_shared<PurchaseStore>(loadProducts(resolve(assetRoot, config.productsFile).string()));
    p.purchases->failPurchases = config.failPurchases;
  } catch (const std::exception& e) {
    engine::Log::warning(e.what());
  }
}

}  // namespace services
