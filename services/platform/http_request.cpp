// One blocking HTTP(S) exchange through libcurl.
#include "services/platform/http_request.h"

#include <curl/curl.h>

#include <memory>

#include "services/platform/curl_global.h"

namespace services {
namespace {

// Runs one HTTP exchange per call on a fresh libcurl handle, and reports failures in the result's
// error text. The GET and POST entry points both go through perform, which differs only in whether
// it is given a body to post. While the transfer runs, libcurl passes each piece of the response
// to collect, which appends it to the result through a Sink and refuses what would exceed the cap.
struct Sink {
  std::string* body;
  std::size_t cap;
  bool overflow = false;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const std::size_t n = size * count;
  // A piece that would pass the cap is refused whole: with a cap of 65536 and 65000 bytes held,
  // 1000 more make 66000, so the body stays at 65000.
  if (sink->body->size() + n > sink->cap) {
    sink->overflow = true;
    return 0;  // makes libcurl stop with a write error
  }
  sink->body->append(data, n);
  return n;
}

HttpResult perform(const std::string& url, const std::string* postBody, const HttpLimits& limits) {
  ensureCurlReady();
  HttpResult result;
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    result.error = "libcurl handle could not be made";
    return result;
  }
  Sink sink{&result.body, limits.maxBodyBytes};
  // Starts zeroed, so a non-empty first character later means that libcurl wrote a message of its
  // own.
  char errorText[CURL_ERROR_SIZE] = {};
  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals for its timeouts, which is unsuitable in a program with
  // several threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 3L);
  // Redirects may lead to https only, even when the first address was http.
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(nullptr, curl_slist_free_all);
  if (postBody) {
    headers.reset(curl_slist_append(nullptr, "Content-Type: application/json"));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    // libcurl keeps this pointer without copying, so the body must live until the transfer ends;
    // setting it also makes the request a POST.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, postBody->c_str());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
  }
  const CURLcode code = curl_easy_perform(h);
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
  // Tested first, because a refused piece also sets `code` to a write error, whose text would hide
  // the real cause.
  if (sink.overflow) {
    result.error = "response body larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
  } else if (code != CURLE_OK) {
    result.error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
  } else if (result.status < 200 || result.status > 299) {
    result.error = "HTTP status " + std::to_string(result.status);
  } else {
    result.ok = true;
  }
  return result;
}

}  // namespace

HttpResult httpGet(const std::string& url, const HttpLimits& limits) { return perform(url, nullptr, limits); }

HttpResult httpPostJson(const std::string& url, const std::string& body, const HttpLimits& limits) {
  return perform(url, &body, limits);
}

}  // namespace services
