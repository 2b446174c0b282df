// HTTP(S) through the browser's fetch(), polled from the game's thread.
#include "services/platform/browser_request.h"

#include <emscripten.h>

#include <vector>

namespace {

// The requests under way live in Module.pushersRequests, each until its outcome is taken.
EM_JS(int, pushers_request_start,
      (const char* method, const char* url, const char* body, int bodySize, int connectMs, int totalMs, int maxBytes), {
  var requests = Module.pushersRequests || (Module.pushersRequests = {next: 1, all: {}});
  var id = requests.next++;
  var r = {done: false, ok: false, status: 0, body: new Uint8Array(0), error: ""};
  requests.all[id] = r;
  r.stop = function() { finish("abandoned"); };
  var address = UTF8ToString(url);
  var abort = typeof AbortController == "function" ? new AbortController() : null;
  var timers = [];
  var finish = function(error) {
    // The first outcome wins. Aborting makes fetch reject, which calls finish again through the
    // catch handler, and this test keeps the original message.
    if (r.done) return;
    r.done = true;
    r.error = error;
    r.ok = !error;
    timers.forEach(clearTimeout);
    if (error && abort) abort.abort();
  };
  var scheme = /^([a-zA-Z][a-zA-Z0-9+.-]*):/.exec(address);
  var schemeName = scheme ? scheme[1].toLowerCase() : "";
  if (schemeName != "http" && schemeName != "https") {
    finish("only http and https addresses are asked for");
    return id;
  }
  timers.push(setTimeout(function() { finish("no answer within " + connectMs + " ms"); }, connectMs));
  timers.push(setTimeout(function() { finish("not done within " + totalMs + " ms"); }, totalMs));
  var init = {method: UTF8ToString(method), redirect: "follow", credentials: "omit", cache: "no-store"};
  if (abort) init.signal = abort.signal;
  if (body) {
    // slice copies the bytes out of the WebAssembly heap, so the caller may free or change its
    // body as soon as the start call returns.
    init.body = HEAPU8.slice(body, body + bodySize);
    init.headers = {"Content-Type": "application/json"};
  }
  fetch(address, init).then(function(response) {
    // Headers have arrived, so the connection timer stops; the total timer keeps running while the
    // body is read.
    clearTimeout(timers[0]);
    // Stored before the body is read, so a request that fails later, for example on an oversized
    // body, still reports its HTTP status.
    r.status = response.status;
    if (response.redirected && !/^https:/i.test(response.url)) {
      finish("redirected to an address that is not https");
      return;
    }
    var parts = [];
    var size = 0;
    var reader = response.body ? response.body.getReader() : null;
    var done = function() {
      // Joins the chunks in order of arrival: parts of 3 and 5 bytes go to offsets 0 and 3 of an
      // 8-byte array.
      var all = new Uint8Array(size);
      var at = 0;
      parts.forEach(function(part) { all.set(part, at); at += part.length; });
      r.body = all;
      // An HTTP error still delivers its body: a 404 ends with ok false, status 404, the page's
      // bytes and the text "HTTP status 404".
      finish(response.ok ? "" : "HTTP status " + response.status);
    };
    if (!reader) { done(); return; }
    var pump = function() {
      return reader.read().then(function(chunk) {
        // A timeout or an abandon may have ended the request while this read was waiting; its
        // chunk is then dropped and reading stops.
        if (r.done) return;
        if (chunk.done) { done(); return; }
        size += chunk.value.length;
        // Checked before the chunk is kept. With a cap of 10, chunks of 6 and 4 bytes pass, while
        // 6 and 5 make 11 and fail.
        if (size > maxBytes) {
          finish("response body larger than " + maxBytes + " bytes");
          return;
        }
        parts.push(chunk.value);
        return pump();
      });
    };
    return pump();
  }).catch(function(error) {
    finish(String((error && error.message) || error || "the request failed"));
  });
  return id;
});

// -2 for a request unknown, -1 while under way; else the HTTP status (0 when none arrived).
EM_JS(int, pushers_request_status, (int id), {
  var r = Module.pushersRequests && Module.pushersRequests.all[id];
  if (!r) return -2;
  return r.done ? r.status : -1;
});

// This and the four accessors below index the table without a check, so the id must be one for
// which pushers_request_status did not return -2.
EM_JS(int, pushers_request_ok, (int id), { return Module.pushersRequests.all[id].ok ? 1 : 0; });
EM_JS(int, pushers_request_body_size, (int id), { return Module.pushersRequests.all[id].body.length; });
EM_JS(void, pushers_request_body, (int id, char* into), { HEAPU8.set(Module.pushersRequests.all[id].body, into); });
// Counts UTF-8 bytes plus the terminating zero, so even an empty error needs a buffer of 1.
EM_JS(int, pushers_request_error_size, (int id), { return lengthBytesUTF8(Module.pushersRequests.all[id].error) + 1; });
EM_JS(void, pushers_request_error, (int id, char* into, int size), {
  stringToUTF8(Module.pushersRequests.all[id].error, into, size);
});

// Forgets the request; one still under way is stopped.
EM_JS(void, pushers_request_forget, (int id), {
  var requests = Module.pushersRequests;
  var r = requests && requests.all[id];
  if (!r) return;
  r.stop();
  delete requests.all[id];
});

}  // namespace

namespace services {

int startBrowserRequest(const char* method, const std::string& url, const std::string* body,
                        const HttpLimits& limits) {
  // The script reads the method, address and body before returning, so none of these pointers has
  // to outlive the call. A null body sends no content type, whereas an empty string still passes
  // its own pointer with size 0.
  return pushers_request_start(method, url.c_str(), body ? body->data() : nullptr,
                               body ? static_cast<int>(body->size()) : 0, static_cast<int>(limits.connectTimeoutMs),
                               static_cast<int>(limits.totalTimeoutMs), static_cast<int>(limits.maxBodyBytes));
}

std::optional<HttpResult> takeBrowserResult(int request) {
  const int status = pushers_request_status(request);
  // The request stays registered, so the caller can poll again on a later frame.
  if (status == -1) return std::nullopt;
  HttpResult result;
  // Also the answer to taking the same result twice, since the first take forgets the request.
  if (status == -2) {
    result.error = "no such request";
    return result;
  }
  result.status = status;
  result.ok = pushers_request_ok(request) != 0;
  result.body.resize(static_cast<std::size_t>(pushers_request_body_size(request)));
  if (!result.body.empty()) pushers_request_body(request, result.body.data());
  std::vector<char> error(static_cast<std::size_t>(pushers_request_error_size(request)));
  pushers_request_error(request, error.data(), static_cast<int>(error.size()));
  result.error = error.data();
  // Must come last, because it deletes the entry from which the body and error were copied. Its
  // stop call changes nothing on a finished request.
  pushers_request_forget(request);
  return result;
}

void abandonBrowserRequest(int request) { pushers_request_forget(request); }

}  // namespace services
