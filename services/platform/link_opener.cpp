// Opens a web link through the desktop's opener.
#include "services/platform/link_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {
// A new tab, with no way back to the game's page from it (so the browser tells nothing back, not
// even a blocked pop-up: the call counts as started).
EM_JS(void, pushers_open_link, (const char* link), {
  window.open(UTF8ToString(link), "_blank", "noopener,noreferrer");
});
}  // namespace
#else
extern char** environ;
#endif

namespace services {

bool isWebLink(std::string_view link) {
  const auto lower = [](std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
  };
  std::string_view rest;
  if (lower(link.substr(0, 8)) == "https://")
    rest = link.substr(8);
  else if (lower(link.substr(0, 7)) == "http://")
    rest = link.substr(7);
  else
    return false;
  if (rest.empty() || rest.front() == '/' || rest.front() == '-') return false;
  return std::none_of(link.begin(), link.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

bool openWebLink(const std::string& link) {
  if (!isWebLink(link)) {
    engine::Log::warning("update link ignored (not an http or https address): '" + engine::logExcerpt(link) + "'");
    return false;
  }
#ifdef __EMSCRIPTEN__
  pushers_open_link(link.c_str());
  return true;
#else
  std::vector<char> program(std::begin("xdg-open"), std::end("xdg-open"));
  std::vector<char> argument(link.begin(), link.end());
  argument.push_back('\0');
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    engine::Log::warning(std::string("cannot start xdg-open: ") + std::strerror(rc));
    return false;
  }
  // Reaped off the game's thread, so that an opener that lingers never holds a frame.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
#endif
}

}  // namespace services
