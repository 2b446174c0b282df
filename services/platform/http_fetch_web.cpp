// An HTTP GET through the browser's fetch(), polled from the game's thread: a browser gives the
// game no threads. Dropping the handle abandons the request.
#include <optional>
#include <stdexcept>

#include "services/platform/browser_request.h"
#include "services/platform/http_fetch.h"

namespace services {

struct HttpFetch::State {
  int request = 0;
  mutable std::optional<HttpResult> result;  // taken by the first done() after the request ended
  ~State() {
    if (!result) abandonBrowserRequest(request);
  }
};

std::shared_ptr<HttpFetch> HttpFetch::start(std::string url, HttpLimits limits) {
  auto state = std::make_shared<State>();
  state->request = startBrowserRequest("GET", url, nullptr, limits);
  return std::make_shared<HttpFetch>(state);
}

// No threads to wait for: a request under way ends with the page.
bool HttpFetch::waitForWorkers(std::chrono::milliseconds) { return true; }

bool HttpFetch::done() const {
  if (!state_->result) state_->result = takeBrowserResult(state_->request);
  return state_->result.has_value();
}

const HttpResult& HttpFetch::result() const {
  if (!done()) throw std::logic_error("HttpFetch: result asked for before the request ended");
  return *state_->result;
}

}  // namespace services
