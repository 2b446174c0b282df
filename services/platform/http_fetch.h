// An HTTP GET run on a worker thread, polled from the game's thread (a routine waits a frame at a
// time until done()). Dropping the handle abandons the request: the thread finishes on its own.
#pragma once

#include <memory>
#include <string>

#include "services/platform/http_request.h"

namespace services {

class HttpFetch {
public:
  static std::shared_ptr<HttpFetch> start(std::string url, HttpLimits limits = {});

  bool done() const;
  // The outcome; only once done() is true.
  const HttpResult& result() const;

  struct State;
  explicit HttpFetch(std::shared_ptr<State> state) : state_(std::move(state)) {}

private:
  std::shared_ptr<State> state_;
};

}  // namespace services
