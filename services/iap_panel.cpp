// The shop panel's component.
#include "services/iap_panel.h"

#include <any>

#include "engine/game_object.h"
#include "engine/log.h"
#include "menus/event_dispatcher.h"
#include "progress/storage_local.h"
#include "services/platform/service_platform.h"

// Carries a shop purchase from button to gold. Buy turns the pack number into a product, so 3
// becomes enum value 2, and hands the package a static callback; ProductBoughtCallback later
// grants the gold without touching the panel.
void IAPPanel::Buy(std::int32_t idex) {
  if (idex < 1 || idex > 6) return;
  const auto product = static_cast<ShopProductNames>(idex - 1);
  auto package = store ? store : services::platform().purchases;
  if (!package) {
    engine::Log::warning("Buy: no purchase package");
    return;
  }
  package->BuyProduct(product, &IAPPanel::ProductBoughtCallback);
}

void IAPPanel::onCloseIAP() { gameObject().setActive(false); }

void IAPPanel::ProductBoughtCallback(services::ResultStatus status, const std::string& message,
                                     const services::StoreProduct& product) {
  if (status != services::ResultStatus::Success) {
    engine::Log::info("Buy product failed: " + message);
    return;
  }
  // Only consumables pay out gold; other product types end here without a message.
  if (product.productType != services::ProductType::Consumable) return;
  auto* progress = Assets::Scripts::Singleton::StorageLocal::Instance();
  if (!progress) throw std::runtime_error("ProductBoughtCallback: the progress store is gone");
  // The gold is added before the event goes out, so listeners are told after the change.
  progress->AddGold(product.value);
  EventDispatcher::Instance()->PostEvent(EventID::Gold, std::any(product.value));
}
