// The analytics poster as its callers reach it.
#include "services/analytics_init.h"

#include "engine/engine.h"

thread_local AnalyticsInit* AnalyticsInit::instance = nullptr;

void AnalyticsInit::onStart() {
  if (instance && instance != this) {
    engine().destroy(gameObject());
    return;
  }
  instance = this;
  engine().keepAcrossSceneLoads(gameObject());
}

void AnalyticsInit::onDestroy() {
  if (instance == this) instance = nullptr;
}
