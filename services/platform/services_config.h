// The services' settings, read from a JSON file shipped with the game, and the set-up of this
// thread's service platform from them.
//
//   {"ads": {"testMode": true, "identifiersFile": "<JSON of the publisher's five identifiers>",
//            "network": {"loadDelaySeconds": 0.5, "fillRate": 1, "failShows": false,
//                        "interstitialSeconds": 5, "rewardedSeconds": 15, "appOpenSeconds": 3}},
//    "analytics": {"collector": "<https address or empty>", "probe": "<http address>"},
//    "update": {"probe": "<http address>", "document": "<https address or empty>"},
//    "products": "<products file>", "purchases": {"fail": false}}
// Relative file names are taken from the asset folder. Every member may be left out. The numbers
// must lie in their ranges: loadDelaySeconds 0..60, fillRate 0..1, interstitialSeconds,
// rewardedSeconds and appOpenSeconds 0..600.
#pragma once

#include <filesystem>
#include <string>

#include "services/platform/ad_network.h"

namespace services {

struct ServicesConfig {
  bool adsTestMode = true;
  std::string adIdentifiersFile;  // empty: no production identifiers
  std::string collectorUrl;       // empty: events stay in the file
  std::string reachabilityProbeUrl;
  std::string updateProbeUrl;
  std::string updateDocumentUrl;  // empty: no update check
  std::string productsFile = "services/config/products.json";
  AdNetworkSettings adNetwork;  // the local network's delays, fill rate and show failures
  bool failPurchases = false;   // every confirmed purchase completes with Fail
};

inline constexpr double kMaxAdLoadDelaySeconds = 60.0;
inline constexpr double kMaxAdSeconds = 600.0;

// Throws std::runtime_error, naming the file, when it cannot be read, a member has a wrong type or
// a number lies outside its range.
ServicesConfig loadServicesConfig(const std::filesystem::path& file);

// Fills platform(): the analytics file <dataDir>/analytics.jsonl (and the collector, when set),
// the reachability probe, the local advertising network with the configured identifiers and mode,
// and the local purchase package with the configured products. `assetRoot` resolves relative
// file names. A part whose file cannot be read is left out, with a warning.
void installServicePlatform(const ServicesConfig& config, const std::filesystem::path& assetRoot,
                            const std::filesystem::path& dataDir);

}  // namespace services
