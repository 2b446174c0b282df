// Process-wide start of libcurl, done once before the first handle is made.
#pragma once

namespace services {

// Runs curl_global_init once for the process; safe from any thread.
void ensureCurlReady();

}  // namespace services
