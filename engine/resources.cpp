// Text resources by resource path.
#include "engine/resources.h"

#include <fstream>
#include <sstream>

namespace engine {
namespace {

bool plainRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  std::size_t start = 0;
  while (start <= path.size()) {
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
  if (const auto it = mapped_.find(path); it != mapped_.end()) return it->second;
  std::string file = root_.empty() ? std::string() : root_ + "/";
  file += path;
  file += ".txt";
  return file;
}

bool Resources::hasText(std::string_view path) const {
  if (!plainRelativePath(path)) return false;
  std::ifstream in(filePath(path), std::ios::binary);
  return in.good();
}

std::string Resources::loadText(std::string_view path) const {
  const std::string file = filePath(path);
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ResourceError("no text resource at '" + std::string(path) + "'");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace engine
