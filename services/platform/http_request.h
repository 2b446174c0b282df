// One blocking HTTP(S) exchange through libcurl, with timeouts and a cap on the body; meant for
// worker threads only. TLS verification stays on.
#pragma once

#include <cstddef>
#include <string>

namespace services {

struct HttpLimits {
  long connectTimeoutMs = 3000;
  long totalTimeoutMs = 8000;
  std::size_t maxBodyBytes = 64 * 1024;
};

struct HttpResult {
  bool ok = false;       // transport succeeded and the status was 2xx
  long status = 0;       // HTTP status, 0 when none arrived
  std::string body;      // the response body (cut off at the cap; ok is then false)
  std::string error;     // why it failed, empty when ok
};

// GET `url`.
HttpResult httpGet(const std::string& url, const HttpLimits& limits = {});
// POST `body` as application/json to `url`.
HttpResult httpPostJson(const std::string& url, const std::string& body, const HttpLimits& limits = {});

}  // namespace services
