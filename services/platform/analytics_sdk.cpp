// The analytics back end: JSON lines to a file and, optionally, to a collector.
#include "services/platform/analytics_sdk.h"

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/eventloop.h>
#endif

namespace services {
namespace {
// Turns each logged event into one JSON line and hands it to up to three places: an append-mode
// file, a shared collector and a bounded list in memory. The LogEvent overloads with a single
// parameter wrap it in a vector and call the general one, which stamps the time, formats through
// jsonLine and passes the text to write. One mutex guards the file, the list and the started flag.
// The dependency check only reports whether the file opened, so logging waits neither for it nor
// for DefaultInstance.
constexpr std::size_t kKeptLines = 1000;  // lines() remembers this many
}

AnalyticsSdk::AnalyticsSdk(std::string file, std::shared_ptr<EventCollector> collector, Clock clock)
    : path_(std::move(file)), collector_(std::move(collector)), clock_(std::move(clock)) {
  if (!clock_)
    clock_ = [] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
    };
  if (path_.empty()) return;
  std::error_code ignored;
  const std::filesystem::path p(path_);
  // A bare file name such as "events.log" has no parent, so there is no folder to create. A
  // creation error is dropped here because it shows up as a failed open just below.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ignored);
  out_.open(path_, std::ios::app);
  if (!out_) engine::Log::warning("analytics: cannot open " + path_ + "; events are kept in memory only");
}

AnalyticsSdk::~AnalyticsSdk() {
  // Nothing is joinable when no check was ever started, which is always so in a browser build.
  if (!checker_.joinable()) return;
  // The check's completion may hold the last reference, and so end the back end on its own thread.
  if (checker_.get_id() == std::this_thread::get_id())
    checker_.detach();
  else
    checker_.join();
}

void AnalyticsSdk::CheckAndFixDependenciesAsync(std::function<void(int)> done) {
  // Worked out on the calling thread and captured by value, so the worker never touches this
  // object's members.
  const int status = path_.empty() || out_.is_open() ? 0 : 1;
#ifdef __EMSCRIPTEN__
  // No threads in a browser: the answer comes from the page's event loop, after this call returns.
  auto* answer = new std::function<void()>([done = std::move(done), status] {
    if (done) done(status);
  });
  emscripten_set_timeout(
      [](void* pending) {
        // Takes ownership back from the raw pointer, so the callback is freed even if it throws.
        const std::unique_ptr<std::function<void()>> call(static_cast<std::function<void()>*>(pending));
        (*call)();
      },
      0, answer);
#else
  // Assigning to a thread that is still joinable would terminate the program, so a second check
  // first waits for the earlier one and its callback.
  if (checker_.joinable()) checker_.join();
  checker_ = std::thread([done = std::move(done), status] {
    if (done) done(status);
  });
#endif
}

void AnalyticsSdk::DefaultInstance() {
  std::lock_guard lock(mutex_);
  started_ = true;
}

bool AnalyticsSdk::started() const {
  std::lock_guard lock(mutex_);
  return started_;
}

std::string AnalyticsSdk::jsonLine(std::string_view name, const std::vector<AnalyticsParameter>& parameters,
                                   std::int64_t timeMs) {
  // Starting from an object makes an event without parameters print {} rather than null. A
  // repeated parameter name keeps its last value.
  nlohmann::json params = nlohmann::json::object();
  for (const auto& p : parameters)
    std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  const nlohmann::json line = {{"time_ms", timeMs}, {"event", std::string(name)}, {"params", params}};
  // Replacement characters stand in for invalid UTF-8 rather than failing the post.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AnalyticsSdk::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
  write(jsonLine(name, parameters, clock_()));
}

void AnalyticsSdk::LogEvent(std::string_view name, std::string_view parameterName, std::string_view parameterValue) {
  LogEvent(name, {{std::string(parameterName), std::string(parameterValue)}});
}

void AnalyticsSdk::LogEvent(std::string_view name, std::string_view parameterName, double parameterValue) {
  LogEvent(name, {{std::string(parameterName), parameterValue}});
}

std::vector<std::string> AnalyticsSdk::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

void AnalyticsSdk::write(std::string line) {
  std::lock_guard lock(mutex_);
  // Flushing each line means that events already written survive a later crash of the game.
  if (out_.is_open()) out_ << line << '\n' << std::flush;
  // The collector gets the line before the move below empties it.
  if (collector_) collector_->enqueue(line);
  if (lines_.size() >= kKeptLines) lines_.erase(lines_.begin());
  lines_.push_back(std::move(line));
}

}  // namespace services
