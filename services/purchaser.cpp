// The purchase initialiser.
#include "services/purchaser.h"

#include "engine/log.h"
#include "services/platform/service_platform.h"

namespace Ads {

// Takes the platform's purchase package if none was set, has it initialise and keeps the object
// across scene loads; without a package, just the last happens.
void Purchaser::onStart() {
  if (!store) store = services::platform().purchases;
  if (store) store->Initialize(&Purchaser::InitializeResultCallback);
  engine().keepAcrossSceneLoads(gameObject());
}

// Static, so the callback refers to no Purchaser object.
void Purchaser::InitializeResultCallback(services::ResultStatus status, const std::string& message,
                                         const std::vector<services::StoreProduct>&) {
  if (status != services::ResultStatus::Success) engine::Log::error("Error occurred" + message);
}

}  // namespace Ads
