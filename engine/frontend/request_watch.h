// Tells, cheaply enough to ask every frame, whether a file that another program puts into a folder
// may be there now (the capture request). On Linux the folder is watched through inotify: a frame
// in which nothing in the folder changed reads one empty event queue instead of looking the path
// up. The file is looked for after any change in the folder, and in every frame while it was last
// found there. A folder that does not exist yet (or goes away) is waited for by watching the
// nearest folder above it that does. Without inotify every call looks the file up.
#pragma once

#include <filesystem>

namespace engine::frontend {

class RequestWatch {
public:
  explicit RequestWatch(std::filesystem::path file);
  ~RequestWatch();
  RequestWatch(const RequestWatch&) = delete;
  RequestWatch& operator=(const RequestWatch&) = delete;

  const std::filesystem::path& file() const { return file_; }
  // True when the file is there now.
  bool present();
  // Whether the file's own folder is being watched (false: an ancestor, or no watch at all).
  bool watchingFolder() const { return fd_ >= 0 && watched_ == folder_; }

private:
  bool changed();  // drains the queue: whether something watched changed since the last call
  void watch();    // watches the folder, or the nearest existing folder above it

  std::filesystem::path file_;
  std::filesystem::path folder_;
  std::filesystem::path watched_;
  int fd_ = -1;
  [[maybe_unused]] int wd_ = -1;  // unused where there is no inotify
  bool look_ = true;  // the file is looked for at the next call
};

}  // namespace engine::frontend
