// Helpers of the store tests.
#include "engine/store/tests/store_test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

// Gives tests a scratch folder that goes with its object, and a child program driven over two
// pipes. fill() moves the child's output into buffer_ and cuts whole lines into lines_;
// readLine(), readFor() and wait() all read through it. pid_ stays set until wait() has reaped the
// child, which tells the destructor whether to kill and reap.
extern char** environ;

namespace store_test {

TempFolder::TempFolder() {
  // mkdtemp overwrites the X's in place, so path_ is taken from pattern only afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "pushers-store-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& launcher) {
  int toChild[2];
  int fromChild[2];
  // Without O_CLOEXEC the child would inherit the write end of its own stdin and never see it
  // close; the dup2 copies do not carry the flag.
  if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
  std::vector<std::string> all = launcher;
  all.push_back(STORE_CHILD_PATH);
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into the strings of all, which must not change before the spawn.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = posix_spawnp(&pid_, all.front().c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(toChild[0]);
  ::close(fromChild[1]);
  in_ = toChild[1];
  out_ = fromChild[0];
  if (rc != 0) throw std::system_error(rc, std::generic_category(), "cannot start " STORE_CHILD_PATH);
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  closeStdin();
  if (out_ >= 0) ::close(out_);
}

// Data means bytes came, not a whole line: "12\n13" queues "12" and leaves "13" in buffer_. A
// negative timeout waits without limit.
ChildProcess::Read ChildProcess::fill(int timeoutMs) {
  pollfd p{out_, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return Read::Timeout;
  char chunk[4096];
  const ssize_t n = ::read(out_, chunk, sizeof chunk);
  if (n <= 0) return Read::End;
  buffer_.append(chunk, static_cast<std::size_t>(n));
  for (std::size_t end; (end = buffer_.find('\n')) != std::string::npos;) {
    lines_.push_back(buffer_.substr(0, end));
    buffer_.erase(0, end + 1);
  }
  return Read::Data;
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (lines_.empty()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The time left is worked out anew each round, as one fill() may bring only part of a line.
    if (left.count() <= 0 || fill(static_cast<int>(left.count())) != Read::Data) return std::nullopt;
  }
  std::string line = lines_.front();
  lines_.erase(lines_.begin());
  return line;
}

std::vector<std::string> ChildProcess::readFor(std::chrono::milliseconds duration) {
  const auto deadline = std::chrono::steady_clock::now() + duration;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || fill(static_cast<int>(left.count())) == Read::End) break;
  }
  // Returns a copy: the lines stay queued for readLine() or takeLines().
  return lines_;
}

void ChildProcess::closeStdin() {
  if (in_ >= 0) ::close(in_);
  in_ = -1;
}

void ChildProcess::kill() {
  // Only signals; wait() still has to collect the status.
  if (pid_ > 0) ::kill(pid_, SIGKILL);
}

int ChildProcess::wait() {
  // Draining to the end first keeps the child from blocking on a full pipe. The result is
  // waitpid's raw status, not an exit code.
  while (fill(-1) == Read::Data) {}
  int status = 0;
  if (pid_ > 0) ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return status;
}

std::vector<std::string> ChildProcess::takeLines() {
  std::vector<std::string> out;
  out.swap(lines_);
  return out;
}

}  // namespace store_test
