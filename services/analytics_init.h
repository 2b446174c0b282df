// The analytics poster: the one long-lived component through which the game records named events
// with one parameter. Offline, events are dropped. The calls are virtual so that tests can stand
// in a recording poster.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "services/platform/analytics_sdk.h"
#include "services/platform/reachability.h"

class AnalyticsInit : public engine::Component {
public:
  // The live poster, or none; callers skip their call when there is none.
  static thread_local AnalyticsInit* instance;

  // The back end and the reachability answer; the scene sets them, else onStart takes the
  // services platform's (see services/platform/service_platform.h).
  std::shared_ptr<services::AnalyticsSdk> sdk;
  std::shared_ptr<services::Reachability> reachability;

  void onStart() override;
  void onDestroy() override;

  virtual void LogEventParams(std::string_view EventName, std::string_view parameterName,
                              std::string_view parameterValue);
  virtual void LogEventParams(std::string_view EventName, std::string_view parameterName, double parameterValue);
  void PostEventCustom(std::string_view content) { (void)content; }

private:
  bool online();
};
