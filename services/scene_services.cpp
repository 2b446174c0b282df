// The long-lived service objects of every scene.
#include "services/scene_services.h"

#include "engine/engine.h"
#include "services/ads_manager.h"
#include "services/analytics_init.h"
#include "services/purchaser.h"

namespace services {

void addSceneServices(engine::Engine& engine) {
  engine.createObject("AdsManager").addComponent<AdsManager>();
  engine.createObject("AnalyticsInit").addComponent<AnalyticsInit>();
  // A Purchaser starts the purchase package and lives on, with no check against copies of itself:
  // one made per scene load would pile up and start the package again each time.
  if (!engine.findObjectOfType<Ads::Purchaser>()) engine.createObject("Purchaser").addComponent<Ads::Purchaser>();
}

}  // namespace services
