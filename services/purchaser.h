// The purchase initialiser: starts the purchase package when first enabled and lives on across
// scenes. Every Purchaser that starts asks the package to initialise.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "progress/singleton.h"
#include "services/platform/purchase_store.h"

namespace Ads {

class Purchaser : public Assets::Scripts::Singleton::Singleton<Purchaser> {
public:
  // The package; the services platform's when the scene sets none.
  std::shared_ptr<services::PurchaseStore> store;

  void onStart() override;
  static void InitializeResultCallback(services::ResultStatus status, const std::string& message,
                                       const std::vector<services::StoreProduct>& shopProducts);
};

}  // namespace Ads
