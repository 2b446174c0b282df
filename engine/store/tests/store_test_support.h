// Helpers of the store tests: a scratch folder, and the store child process (store_child.cpp)
// with pipes to its stdin and stdout.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace store_test {

// A fresh empty folder, removed with everything in it at the end.
class TempFolder {
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

class ChildProcess {
public:
  // Starts the store child with `arguments` (mode, folder, ...); through `launcher` when given (a
  // program and its arguments that end by running the child's command line).
  explicit ChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& launcher = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next whole line of the child's output, waiting at most `timeout`; nullopt on timeout or end.
  std::optional<std::string> readLine(std::chrono::milliseconds timeout);
  // Reads what the child writes for `duration` (or until its output ends); returns the lines so far.
  std::vector<std::string> readFor(std::chrono::milliseconds duration);
  void closeStdin();
  void kill();
  // Waits for the child to end; returns its wait status. Reads the rest of its output first.
  int wait();
  // Whole lines read so far and not yet handed out by readLine, plus those read by wait().
  std::vector<std::string> takeLines();

private:
  enum class Read { Data, Timeout, End };
  Read fill(int timeoutMs);
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string buffer_;
  std::vector<std::string> lines_;
};

}  // namespace store_test
