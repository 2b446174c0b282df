// The engine's debug log: information, warning and error lines to stderr and to a log file.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Text of a level as it appears in a log line: "info", "warning", "error".
std::string_view logLevelName(LogLevel level);

// `text` made fit for one log line: control characters escaped ("\n", "\r", "\t", "\xHH"), and
// past `maxBytes` bytes cut at a character boundary, the cut shown by "…". For text from outside
// (a file, a web answer) quoted in a message.
std::string logExcerpt(std::string_view text, std::size_t maxBytes = 80);

// Process-wide log. Every message goes out as one line: its control characters are escaped and a
// message longer than kMaxMessageBytes is cut (logExcerpt). Thread-safe: services may log from worker threads.
class Log {
public:
  // A receiver of every line, in addition to stderr and the file.
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void info(std::string_view message) { write(LogLevel::Info, message); }
  static void warning(std::string_view message) { write(LogLevel::Warning, message); }
  static void error(std::string_view message) { write(LogLevel::Error, message); }
  static void write(LogLevel level, std::string_view message);
  static constexpr std::size_t kMaxMessageBytes = 4096;

  // Appends every later line to the file at `path` (created if needed). An empty path closes it.
  // Returns false, and logs why, when the file cannot be opened.
  static bool openFile(const std::string& path);
  // Turns the copy to stderr on or off (on at start; tests turn it off to keep their output short).
  static void setEchoToStderr(bool on);
  // Adds a sink; returns a number that removeSink takes.
  static int addSink(Sink sink);
  static void removeSink(int id);
};

// Collects the lines logged while it lives; for tests.
class LogCapture {
public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> lines() const;
  // True when some captured line contains `fragment`.
  bool contains(std::string_view fragment) const;
  // How many captured lines contain `fragment`.
  int count(std::string_view fragment) const;
  void clear();

private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  int sinkId_;
};

}  // namespace engine
