// One HTTP(S) exchange through the browser's fetch(), started from the game's thread and polled
// from it: a browser gives the game no threads to block on. The limits are those of the desktop's
// requests (http_request.h): a connection time (until the response's headers), a total time and a
// cap on the body; only http and https addresses are asked for, and a redirect may lead only to
// https. The browser's own rules apply on top (a server of another origin must allow the page).
#pragma once

#include <optional>
#include <string>

#include "services/platform/http_request.h"

namespace services {

// Starts the request; returns its number. `body`, when given, is sent as application/json.
int startBrowserRequest(const char* method, const std::string& url, const std::string* body,
                        const HttpLimits& limits);
// The outcome once the request has ended (the request is then forgotten); nullopt before.
std::optional<HttpResult> takeBrowserResult(int request);
// Stops waiting for the request: its outcome, when it comes, is dropped.
void abandonBrowserRequest(int request);

}  // namespace services
