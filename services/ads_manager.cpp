// The advertising manager as its callers reach it.
#include "services/ads_manager.h"

#include "engine/engine.h"

thread_local AdsManager* AdsManager::instance = nullptr;

void AdsManager::onCreate() {
  if (instance && instance != this) {
    engine().destroy(gameObject());
    return;
  }
  instance = this;
  engine().keepAcrossSceneLoads(gameObject());
}

void AdsManager::onDestroy() {
  if (instance == this) instance = nullptr;
}
