// Text resources by resource path: "levels/Beginner/1" is the shipped file levels/Beginner/1.txt
// under the asset folder.
#pragma once

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Raised when a resource does not exist or its path is not a plain relative path.
class ResourceError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class Resources {
public:
  explicit Resources(std::string root);

  const std::string& root() const { return root_; }
  void setRoot(std::string root) { root_ = std::move(root); }

  // The largest text resource read: a level file is well under 1 KiB.
  static constexpr std::size_t kMaxTextBytes = 64 * 1024;

  // The whole text of the resource at `path` (no extension; ".txt" is added). Paths are relative,
  // made of names separated by '/', without "." or ".." parts; anything else is refused. Only a
  // regular file of at most kMaxTextBytes is read (never a FIFO, device or folder); anything else
  // raises ResourceError.
  std::string loadText(std::string_view path) const;
  // Whether the resource names a regular file.
  bool hasText(std::string_view path) const;
  // The file that the resource path names (after the same checks).
  std::string filePath(std::string_view path) const;
  // Serves the resource at `path` from `file` instead (a level file chosen on a command line).
  void mapFile(std::string path, std::string file) { mapped_[std::move(path)] = std::move(file); }

private:
  std::string root_;
  std::map<std::string, std::string, std::less<>> mapped_;
};

}  // namespace engine
