// Process-wide start of libcurl.
#include "services/platform/curl_global.h"

#include <curl/curl.h>

#include <mutex>
#include <stdexcept>

namespace services {

// Starts libcurl on the first call; if that start throws, the flag stays unset and the next call
// tries again.
void ensureCurlReady() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl could not start");
  });
}

}  // namespace services
