// The analytics collector in a browser: one post at a time through the browser's fetch, polled by
// a timer of the page while it is under way.
#include <emscripten/eventloop.h>

#include "services/platform/browser_request.h"
#include "services/platform/event_collector.h"

namespace services {
namespace {
constexpr double kPollMs = 50;
}

EventCollector::EventCollector(std::string url, std::size_t capacity) : capacity_(capacity), url_(std::move(url)) {}

EventCollector::EventCollector(Sender sender, std::size_t capacity) : sender_(std::move(sender)), capacity_(capacity) {}

// What is still queued is dropped, and a post under way is let go.
EventCollector::~EventCollector() {
  stopping_ = true;
  if (timer_) emscripten_clear_timeout(timer_);
  if (busy_) abandonBrowserRequest(request_);
}

void EventCollector::wake() {
  if (!busy_) run();
}

// Nothing to wait on in a browser: posts go on between frames.
void EventCollector::flush() {}

// Sends queued lines until one is under way (or none is left).
void EventCollector::run() {
  while (!busy_ && !stopping_ && !queue_.empty()) {
    std::string line = std::move(queue_.front());
    queue_.pop_front();
    if (sender_) {
      sender_(line) ? ++sent_ : ++failed_;
      continue;
    }
    request_ = startBrowserRequest("POST", url_, &line, postLimits());
    busy_ = true;
    timer_ = emscripten_set_timeout(poll, kPollMs, this);
  }
}

void EventCollector::poll(void* collector) {
  auto& c = *static_cast<EventCollector*>(collector);
  c.timer_ = 0;
  const std::optional<HttpResult> result = takeBrowserResult(c.request_);
  if (!result) {
    c.timer_ = emscripten_set_timeout(poll, kPollMs, collector);
    return;
  }
  c.busy_ = false;
  result->ok ? ++c.sent_ : ++c.failed_;
  c.run();
}

}  // namespace services
