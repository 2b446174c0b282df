// An HTTP GET on a worker thread.
#include "services/platform/http_fetch.h"

#include <atomic>
#include <stdexcept>
#include <thread>

namespace services {

struct HttpFetch::State {
  std::atomic<bool> done{false};
  HttpResult result;  // written by the worker before `done`, read by the game only after it
};

std::shared_ptr<HttpFetch> HttpFetch::start(std::string url, HttpLimits limits) {
  auto state = std::make_shared<State>();
  std::thread([state, url = std::move(url), limits] {
    state->result = httpGet(url, limits);
    state->done.store(true, std::memory_order_release);
  }).detach();
  return std::make_shared<HttpFetch>(state);
}

bool HttpFetch::done() const { return state_->done.load(std::memory_order_acquire); }

const HttpResult& HttpFetch::result() const {
  if (!done()) throw std::logic_error("HttpFetch: result asked for before the request ended");
  return state_->result;
}

}  // namespace services
