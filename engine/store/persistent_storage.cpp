// The desktop's persistent files: every folder lasts, and a commit is in the file already.
#include "engine/store/persistent_storage.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> flushes{0};
}

std::filesystem::path persistentFolder(const std::filesystem::path& dataDir) { return dataDir; }

bool persistentFolderUsable() { return true; }

bool persistentFolderTakenElsewhere() { return false; }

void flushPersistentFiles() { flushes.fetch_add(1, std::memory_order_relaxed); }

std::string persistentFilesProblem() { return {}; }

std::uint64_t persistentFlushes() { return flushes.load(std::memory_order_relaxed); }

}  // namespace engine
