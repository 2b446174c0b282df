// The device's internet reachability, as the analytics poster asks for it before each post.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "services/platform/http_request.h"

namespace services {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class Reachability {
public:
  virtual ~Reachability() = default;
  // Never waits on the network.
  virtual NetworkReachability internetReachability() = 0;
};

// A reachability that says what it is told; for tests and for running without a network.
class FixedReachability : public Reachability {
public:
  explicit FixedReachability(NetworkReachability state = NetworkReachability::ReachableViaLocalAreaNetwork)
      : state_(state) {}
  void set(NetworkReachability state) { state_ = state; }
  NetworkReachability internetReachability() override { return state_; }

private:
  std::atomic<NetworkReachability> state_;
};

// Answers from a probe (an HTTP GET of `probeUrl` with a short timeout) run on a worker thread.
// The answer is cached for `cacheFor`; a stale cache starts one new probe and is answered from
// meanwhile, so the caller never waits. Until the first probe ends the answer is NotReachable.
// In a browser (no threads) the probe is the browser's fetch, polled at each question; a probe of
// the caller's runs where it is asked for.
class ProbedReachability : public Reachability {
public:
  using Probe = std::function<bool()>;
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  ProbedReachability(std::string probeUrl, std::chrono::milliseconds timeout = std::chrono::milliseconds(1500),
                     std::chrono::seconds cacheFor = std::chrono::seconds(5));
  // With a probe and a clock of the caller's (tests).
  ProbedReachability(Probe probe, Clock clock, std::chrono::seconds cacheFor);
  ~ProbedReachability() override;
  ProbedReachability(const ProbedReachability&) = delete;
  ProbedReachability& operator=(const ProbedReachability&) = delete;

  NetworkReachability internetReachability() override;
  // Waits for a probe under way (tests).
  void waitForProbe();

private:
  // The limits of one probe: a short wait, a body of up to 1 MiB.
  static HttpLimits probeLimits(std::chrono::milliseconds timeout);
  void startProbe();

  Probe probe_;
  Clock clock_;
  std::chrono::seconds cacheFor_;
  std::mutex mutex_;
  std::thread worker_;
  bool probing_ = false;
  bool everProbed_ = false;
  std::chrono::steady_clock::time_point probedAt_{};
  std::atomic<NetworkReachability> state_{NetworkReachability::NotReachable};
#ifdef __EMSCRIPTEN__
  std::string url_;
  std::chrono::milliseconds timeout_{0};
  std::shared_ptr<class HttpFetch> fetch_;  // the probe under way
#endif
};

}  // namespace services
