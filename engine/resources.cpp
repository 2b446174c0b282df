// Text resources by resource path.
#include "engine/resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

// Turns a resource path into a file name and reads that file whole. Each lookup passes this check
// first, so a path with an empty, "." or ".." part, a backslash or a NUL never reaches the disk;
// filePath then picks the mapped file or builds a name under the root, and loadText opens the
// result.
bool plainRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    // Without a further '/', find gives npos and min makes it the path's end: "a/b" yields [0,1)
    // and [2,3), then start is 4 and the loop stops.
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part)
      if (c == '\\' || c == '\0') return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

Resources::Resources(std::string root) : root_(std::move(root)) {}

std::string Resources::filePath(std::string_view path) const {
  if (!plainRelativePath(path)) throw ResourceError("not a resource path: '" + std::string(path) + "'");
  // A mapped file is returned as given, without the root or ".txt".
  if (const auto it = mapped_.find(path); it != mapped_.end()) return it->second;
  std::string file = root_.empty() ? std::string() : root_ + "/";
  file += path;
  file += ".txt";
  return file;
}

bool Resources::hasText(std::string_view path) const {
  if (!plainRelativePath(path)) return false;
  // With an error_code, a failed lookup gives false instead of an exception.
  std::error_code ec;
  return std::filesystem::is_regular_file(filePath(path), ec);
}

std::string Resources::loadText(std::string_view path) const {
  const std::string file = filePath(path);
  // Non-blocking, so that a FIFO or a device named as the file cannot hold the game up at open.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) throw ResourceError("no text resource at '" + std::string(path) + "'");
  // Closes the descriptor on every way out, the throws below included.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  // Checks the opened descriptor, not the name, so the file checked is the one read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    throw ResourceError("the text resource '" + std::string(path) + "' (" + file + ") is not a regular file");
  const auto tooLarge = [&] {
    return ResourceError("the text resource '" + std::string(path) + "' (" + file + ") is larger than " +
                         std::to_string(kMaxTextBytes / 1024) + " KiB");
  };
  if (info.st_size > static_cast<off_t>(kMaxTextBytes)) throw tooLarge();
  // Read one byte past the limit: a file that grew since fstat is refused too.
  std::string text(kMaxTextBytes + 1, '\0');
  std::size_t used = 0;
  // One read may return less than asked, so this goes on until end of file or a full buffer.
  while (used < text.size()) {
    const ssize_t n = ::read(fd, text.data() + used, text.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw ResourceError("cannot read the text resource '" + std::string(path) + "' (" + file + "): " +
                                   std::strerror(errno));
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  // Exactly 65536 bytes pass; 65537 fill the buffer and are refused.
  if (used > kMaxTextBytes) throw tooLarge();
  text.resize(used);
  return text;
}

}  // namespace engine
