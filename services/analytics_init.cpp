// The analytics poster.
#include "services/analytics_init.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "services/platform/service_platform.h"

// Sends named events to an analytics back end while the device is online. onStart registers the
// first poster and removes later ones, fills in the back end and the reachability source where
// they are unset, and starts the back end's dependency check. Both LogEventParams overloads ask
// online() first, which also covers a missing back end.
thread_local AnalyticsInit* AnalyticsInit::instance = nullptr;

void AnalyticsInit::onStart() {
  if (instance && instance != this) {
    engine().destroy(gameObject());
    return;
  }
  instance = this;
  engine().keepAcrossSceneLoads(gameObject());
  if (!sdk) sdk = services::platform().analytics;
  if (!reachability) reachability = services::platform().reachability;
  if (!sdk) return;
  // The completion runs on the back end's worker thread: it reaches the back end, not this poster.
  sdk->CheckAndFixDependenciesAsync([backend = std::weak_ptr(sdk)](int status) {
    // The weak pointer does not keep the back end alive, so lock() may come back empty, and then
    // nothing is started.
    if (status == 0) {
      if (auto live = backend.lock()) live->DefaultInstance();
    } else
      engine::Log::error("Could not resolve all analytics dependencies: " + std::to_string(status));
  });
}

void AnalyticsInit::onDestroy() {
  // A duplicate being destroyed leaves the live poster's pointer in place.
  if (instance == this) instance = nullptr;
}

bool AnalyticsInit::online() {
  if (!sdk || !reachability) return false;
  // Any state other than the two below counts as offline.
  const auto state = reachability->internetReachability();
  return state == services::NetworkReachability::ReachableViaLocalAreaNetwork ||
         state == services::NetworkReachability::ReachableViaCarrierDataNetwork;
}

void AnalyticsInit::LogEventParams(std::string_view EventName, std::string_view parameterName,
                                   std::string_view parameterValue) {
  if (!online()) return;
  sdk->LogEvent(EventName, {{std::string(parameterName), std::string(parameterValue)}});
  sdk->LogEvent(EventName, parameterName, parameterValue);
}

void AnalyticsInit::LogEventParams(std::string_view EventName, std::string_view parameterName,
                                   double parameterValue) {
  if (!online()) return;
  sdk->LogEvent(EventName, {{std::string(parameterName), parameterValue}});
  sdk->LogEvent(EventName, parameterName, parameterValue);
}
