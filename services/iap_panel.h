// The shop panel's component: a press on one of the six buy buttons becomes a purchase request, and
// a completed purchase of a consumable pack becomes gold and a Gold event.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/component.h"
#include "services/platform/purchase_store.h"

class IAPPanel : public engine::Component {
public:
  // The package; the services platform's when the scene sets none.
  std::shared_ptr<services::PurchaseStore> store;

  // Pack 1 to 6 asks for Gold1 to Gold6; any other number does nothing.
  void Buy(std::int32_t idex);
  void onCloseIAP();
  // Needs no panel: a purchase that completes after the panel is gone still grants its gold.
  static void ProductBoughtCallback(services::ResultStatus status, const std::string& message,
                                    const services::StoreProduct& product);
};
