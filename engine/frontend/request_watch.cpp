// Whether a requested file is in its folder, with a watch on the folder.
#include "engine/frontend/request_watch.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#define PUSHERS_INOTIFY 1
#endif

#include <utility>

namespace engine::frontend {

RequestWatch::RequestWatch(std::filesystem::path file)
    : file_(std::move(file)), folder_(file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".")) {
#ifdef PUSHERS_INOTIFY
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  watch();
#endif
}

RequestWatch::~RequestWatch() {
#ifdef PUSHERS_INOTIFY
  if (fd_ >= 0) close(fd_);
#endif
}

void RequestWatch::watch() {
#ifdef PUSHERS_INOTIFY
  if (fd_ < 0) return;
  if (wd_ >= 0) inotify_rm_watch(fd_, wd_);
  wd_ = -1;
  constexpr std::uint32_t kChanges = IN_CREATE | IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE |
                                     IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF;
  std::filesystem::path at = folder_;
  for (;;) {
    wd_ = inotify_add_watch(fd_, at.c_str(), kChanges);
    if (wd_ >= 0 || !at.has_relative_path()) break;
    at = at.parent_path();
  }
  watched_ = wd_ >= 0 ? at : std::filesystem::path();
  if (wd_ < 0) {
    close(fd_);
    fd_ = -1;
  }
#endif
}

bool RequestWatch::changed() {
  bool any = false;
#ifdef PUSHERS_INOTIFY
  bool rewatch = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    any = true;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // The watched folder went away, or the queue lost events: watch again from what exists now.
      if (event->wd == wd_ && (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF))) rewatch = true;
      if (event->mask & IN_Q_OVERFLOW) rewatch = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  // Watching a folder above the file's: a change there may be the file's folder coming.
  if (rewatch || (any && watched_ != folder_)) watch();
#endif
  return any;
}

bool RequestWatch::present() {
  if (fd_ >= 0 && changed()) look_ = true;
  if (fd_ >= 0 && !look_) return false;
  std::error_code ec;
  const bool there = std::filesystem::exists(file_, ec);
  look_ = there;  // while it is there, it is looked for again (it may still be being written)
  return there;
}

}  // namespace engine::frontend
