// The analytics back end: each logged event becomes one JSON line appended to a file in the data
// folder and, when a collector is attached, is also queued for sending over HTTP(S).
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "services/platform/event_collector.h"

namespace services {

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double> value;
};

class AnalyticsSdk {
public:
  // Milliseconds since 1970 (UTC) stamped on each line.
  using Clock = std::function<std::int64_t()>;

  // Appends to `file` (its folder is created); an empty path keeps no file.
  explicit AnalyticsSdk(std::string file, std::shared_ptr<EventCollector> collector = nullptr, Clock clock = {});
  ~AnalyticsSdk();
  AnalyticsSdk(const AnalyticsSdk&) = delete;
  AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

  // Checks the back end on a worker thread and calls `done` there with 0 when it is usable (the
  // file opened or none wanted), 1 otherwise.
  void CheckAndFixDependenciesAsync(std::function<void(int status)> done);
  // Starts the back end (the default application instance); logging works before it as well.
  void DefaultInstance();
  bool started() const;

  void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters);
  void LogEvent(std::string_view name, std::string_view parameterName, std::string_view parameterValue);
  void LogEvent(std::string_view name, std::string_view parameterName, double parameterValue);

  // The latest lines written (up to 1000), oldest first (tests and tools).
  std::vector<std::string> lines() const;
  // The JSON line for one event.
  static std::string jsonLine(std::string_view name, const std::vector<AnalyticsParameter>& parameters,
                              std::int64_t timeMs);

private:
  void write(std::string line);

  std::string path_;
  std::shared_ptr<EventCollector> collector_;
  Clock clock_;
  mutable std::mutex mutex_;
  std::ofstream out_;
  std::vector<std::string> lines_;
  bool started_ = false;
  std::thread checker_;
};

}  // namespace services
