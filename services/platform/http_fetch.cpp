// An HTTP GET on a worker thread.
#include "services/platform/http_fetch.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace services {
namespace {

// The request threads still running.
struct Workers {
  std::mutex lock;
  std::condition_variable changed;
  int running = 0;
};

Workers& workers() {
  static Workers* w = new Workers;  // never destroyed: a worker may end after static destruction began
  return *w;
}

}  // namespace

struct HttpFetch::State {
  std::atomic<bool> done{false};
  HttpResult result;  // written by the worker before `done`, read by the game only after it
};

std::shared_ptr<HttpFetch> HttpFetch::start(std::string url, HttpLimits limits) {
  auto state = std::make_shared<State>();
  {
    std::lock_guard hold(workers().lock);
    ++workers().running;
  }
  std::thread([state, url = std::move(url), limits] {
    state->result = httpGet(url, limits);
    state->done.store(true, std::memory_order_release);
    Workers& w = workers();
    std::lock_guard hold(w.lock);
    --w.running;
    w.changed.notify_all();
  }).detach();
  return std::make_shared<HttpFetch>(state);
}

bool HttpFetch::waitForWorkers(std::chrono::milliseconds limit) {
  Workers& w = workers();
  std::unique_lock hold(w.lock);
  return w.changed.wait_for(hold, limit, [&w] { return w.running == 0; });
}

bool HttpFetch::done() const { return state_->done.load(std::memory_order_acquire); }

const HttpResult& HttpFetch::result() const {
  if (!done()) throw std::logic_error("HttpFetch: result asked for before the request ended");
  return state_->result;
}

}  // namespace services
