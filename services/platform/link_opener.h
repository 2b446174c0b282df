// Opens a web link in the desktop's browser. The link is outside input: only http and https
// addresses are opened, through the desktop's opener run with an argument vector (no shell).
#pragma once

#include <string>
#include <string_view>

namespace services {

// True for an http:// or https:// address with a host and no white space or control characters.
bool isWebLink(std::string_view link);
// Opens `link` when isWebLink; otherwise logs and ignores it. Returns whether an opener started.
bool openWebLink(const std::string& link);

}  // namespace services
