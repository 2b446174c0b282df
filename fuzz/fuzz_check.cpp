// What the fuzz targets share.
#include "fuzz/fuzz_check.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

namespace fuzz {
namespace {

// The scratch files, with the SQLite files that may lie beside them, go when the process exits.
std::vector<std::string>& scratchFiles() {
  static std::vector<std::string> files;
  static std::once_flag registered;
  std::call_once(registered, [] {
    std::atexit([] {
      std::error_code ignored;
      for (const std::string& f : scratchFiles())
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(f + suffix, ignored);
    });
  });
  return files;
}

}  // namespace

std::string scratchFile(std::string_view name) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  const fs::path folder = fs::is_directory("/dev/shm", ignored) ? fs::path("/dev/shm") : fs::temp_directory_path();
  const std::string file = (folder / ("pushers-fuzz-" + std::to_string(getpid()) + "-" + std::string(name))).string();
  scratchFiles().push_back(file);
  return file;
}

}  // namespace fuzz
