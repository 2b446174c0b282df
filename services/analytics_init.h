// The analytics poster as its callers reach it: one live instance that records named events with
// one parameter. The calls are virtual so that tests can stand in a recording poster.
#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"

class AnalyticsInit : public engine::Component {
public:
  // The live poster, or none; callers skip their call when there is none.
  static thread_local AnalyticsInit* instance;

  void onStart() override;
  void onDestroy() override;

  virtual void LogEventParams(std::string_view EventName, std::string_view parameterName,
                              std::string_view parameterValue) {
    (void)EventName, (void)parameterName, (void)parameterValue;
  }
  virtual void LogEventParams(std::string_view EventName, std::string_view parameterName, double parameterValue) {
    (void)EventName, (void)parameterName, (void)parameterValue;
  }
};
