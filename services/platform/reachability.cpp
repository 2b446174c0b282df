// Reachability from a cached probe on a worker thread.
#include "services/platform/reachability.h"

#include "services/platform/http_request.h"

namespace services {

// Answers reachability questions from the last probe's result, and renews that result on a worker
// thread. The constructor starts the first probe, and later ones start from internetReachability
// when the cache is stale. The flags, the time and the thread handle are shared under mutex_.
HttpLimits ProbedReachability::probeLimits(std::chrono::milliseconds timeout) {
  HttpLimits limits;
  limits.connectTimeoutMs = static_cast<long>(timeout.count());
  limits.totalTimeoutMs = static_cast<long>(timeout.count());
  limits.maxBodyBytes = 1024 * 1024;
  return limits;
}

#ifndef __EMSCRIPTEN__
ProbedReachability::ProbedReachability(std::string probeUrl, std::chrono::milliseconds timeout,
                                       std::chrono::seconds cacheFor)
    : ProbedReachability(
          [url = std::move(probeUrl), timeout] { return httpGet(url, probeLimits(timeout)).ok; },
          [] { return std::chrono::steady_clock::now(); }, cacheFor) {}

ProbedReachability::ProbedReachability(Probe probe, Clock clock, std::chrono::seconds cacheFor)
    : probe_(std::move(probe)), clock_(std::move(clock)), cacheFor_(cacheFor) {
  std::lock_guard lock(mutex_);
  startProbe();
}

ProbedReachability::~ProbedReachability() { waitForProbe(); }

void ProbedReachability::waitForProbe() {
  // The thread is moved out under the lock but joined without it: the probe needs mutex_ to store
  // its result, so joining while holding it would deadlock.
  std::thread done;
  {
    std::lock_guard lock(mutex_);
    done = std::move(worker_);
  }
  if (done.joinable()) done.join();
}

NetworkReachability ProbedReachability::internetReachability() {
  std::lock_guard lock(mutex_);
  // Age counts from the probe's end: with 5 seconds of cache and an end at 10, a question at 15
  // starts a new probe.
  if (!probing_ && everProbed_ && clock_() - probedAt_ >= cacheFor_) startProbe();
  return state_;
}

// Called with the lock held.
void ProbedReachability::startProbe() {
  if (worker_.joinable()) worker_.join();  // the last probe has ended (probing_ is false)
  probing_ = true;
  worker_ = std::thread([this] {
    // Runs without the lock, so questions are answered meanwhile.
    const bool up = probe_();
    std::lock_guard lock(mutex_);
    state_ = up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
    probedAt_ = clock_();
    everProbed_ = true;
    probing_ = false;
  });
}

#endif

}  // namespace services
