// An HTTP GET run on a worker thread, polled from the game's thread (a routine waits a frame at a
// time until done()). Dropping the handle abandons the request: the thread finishes on its own,
// within the request's time limit. A program waits for such threads before it exits
// (waitForWorkers), since libraries that the request uses tear themselves down at exit.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "services/platform/http_request.h"

namespace services {

class HttpFetch {
public:
  static std::shared_ptr<HttpFetch> start(std::string url, HttpLimits limits = {});
  // Waits until no request thread runs, or `limit` has passed; true when none runs.
  static bool waitForWorkers(std::chrono::milliseconds limit);

  bool done() const;
  // The outcome; only once done() is true.
  const HttpResult& result() const;

  struct State;
  explicit HttpFetch(std::shared_ptr<State> state) : state_(std::move(state)) {}

private:
  std::shared_ptr<State> state_;
};

}  // namespace services
