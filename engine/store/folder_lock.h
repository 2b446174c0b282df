// An exclusive lock on a lock file, held while the object lives: it keeps a second game process
// away from a data folder that one process already uses.
#pragma once

#include <filesystem>
#include <stdexcept>

namespace engine {

// Another open (in this process or another) holds the lock.
class FolderLockBusy : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class FolderLock {
public:
  // Holds nothing.
  FolderLock() = default;
  // Creates `lockFile` when missing and takes an exclusive flock on it without waiting. Throws
  // FolderLockBusy when it is held elsewhere, std::system_error when the file cannot be opened.
  static FolderLock acquire(const std::filesystem::path& lockFile);

  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // Releases the lock; the file stays (removing it would race with a process taking it).
  ~FolderLock();

  bool held() const { return fd_ >= 0; }

private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace engine
