// Reachability from a cached probe in a browser: the probe is a fetch polled at each question.
#include "services/platform/http_fetch.h"
#include "services/platform/http_request.h"
#include "services/platform/reachability.h"

namespace services {

// Keeps one cached answer in state_ and refreshes it when asked. A given probe function runs in
// place, while a URL starts a fetch whose result is taken in by the first question after it ends.
// Until a first fetch ends, the answer is the starting value of state_.
ProbedReachability::ProbedReachability(std::string probeUrl, std::chrono::milliseconds timeout,
                                       std::chrono::seconds cacheFor)
    : clock_([] { return std::chrono::steady_clock::now(); }), cacheFor_(cacheFor), url_(std::move(probeUrl)),
      timeout_(timeout) {
  startProbe();
}

ProbedReachability::ProbedReachability(Probe probe, Clock clock, std::chrono::seconds cacheFor)
    : probe_(std::move(probe)), clock_(std::move(clock)), cacheFor_(cacheFor) {
  startProbe();
}

ProbedReachability::~ProbedReachability() = default;

void ProbedReachability::waitForProbe() {}

NetworkReachability ProbedReachability::internetReachability() {
  if (fetch_ && fetch_->done()) {
    state_ = fetch_->result().ok ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
    probedAt_ = clock_();
    everProbed_ = true;
    probing_ = false;
    fetch_.reset();
  }
  // The cache time runs from when a result is taken in, so a finished fetch must be read first.
  // While one is under way, probing_ blocks a second.
  if (!probing_ && everProbed_ && clock_() - probedAt_ >= cacheFor_) startProbe();
  return state_;
}

void ProbedReachability::startProbe() {
  if (probe_) {
    state_ = probe_() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
    probedAt_ = clock_();
    everProbed_ = true;
    return;
  }
  probing_ = true;
  fetch_ = HttpFetch::start(url_, probeLimits(timeout_));
}

}  // namespace services
