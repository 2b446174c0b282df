// The platform components that the service components use when their scene gives them none: one
// set per thread (as the engine is per thread), filled by the program at start and by tests.
// Empty by default, which leaves every service silent: no file, offline, no advertisements.
#pragma once

#include <memory>
#include <string>

#include "services/platform/ad_identifiers.h"

namespace services {

class AnalyticsSdk;
class Reachability;
class AdNetwork;
class PurchaseStore;

struct ServicePlatform {
  std::shared_ptr<AnalyticsSdk> analytics;
  std::shared_ptr<Reachability> reachability;
  std::shared_ptr<AdNetwork> ads;
  std::shared_ptr<PurchaseStore> purchases;
  // The publisher's advertising units, from the configuration file (empty when there is none).
  AdIdentifiers productionAds;
  // The advertising manager's test mode when it is made (it applies the mode as it is created).
  bool adsTestMode = true;
  // The update notice's connectivity probe and document addresses.
  std::string updateProbeUrl;
  std::string updateDocumentUrl;
};

// This thread's set.
ServicePlatform& platform();

}  // namespace services
