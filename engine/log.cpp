// The engine's debug log.
#include "engine/log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>

namespace engine {
namespace {

// Makes each message fit one line, writes it with time and level to stderr and an open log file,
// then passes the bare message to the registered sinks. All of this shares one state behind a
// mutex that is not recursive, so nothing may log while holding it. LogCapture is itself a sink
// and collects its lines under a mutex of its own.
struct LogState {
  std::mutex mutex;
  std::ofstream file;
  bool echo = true;
  int nextSinkId = 1;
  std::map<int, Log::Sink> sinks;
};

LogState& state() {
  static LogState s;
  return s;
}

std::string timestamp() {
  using clock = std::chrono::system_clock;
  const auto now = clock::now();
  const std::time_t t = clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buf;
}

}  // namespace

std::string_view logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

// Each pass adds one whole unit, an escape or a character, or stops. With maxBytes 3, "ab" and a
// newline give "ab…", since the two bytes of the escape would make 4. The mark's own 3 bytes come
// on top of maxBytes.
std::string logExcerpt(std::string_view text, std::size_t maxBytes) {
  std::string out;
  out.reserve(std::min(text.size(), maxBytes) + 3);
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    // Lives outside the branch because unit may still point into it when it is appended below.
    char escape[5] = {};
    std::string_view unit;
    if (byte < 0x20 || byte == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      if (byte == '\n') unit = "\\n";
      else if (byte == '\r') unit = "\\r";
      else if (byte == '\t') unit = "\\t";
      else {
        escape[0] = '\\';
        escape[1] = 'x';
        escape[2] = kHex[byte >> 4];
        escape[3] = kHex[byte & 15];
        unit = std::string_view(escape, 4);
      }
      ++at;
    } else {
      // A character: a byte and the continuation bytes (10xxxxxx) after it, kept whole.
      std::size_t end = at + 1;
      while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) ++end;
      unit = text.substr(at, end - at);
      at = end;
    }
    if (out.size() + unit.size() > maxBytes) {
      out += "\xe2\x80\xa6";  // …
      return out;
    }
    out += unit;
  }
  return out;
}

void Log::write(LogLevel level, std::string_view raw) {
  LogState& s = state();
  std::map<int, Sink> sinks;
  // Outside text can reach a message: it must not split a line, end it early or fill the disk.
  const std::string message = logExcerpt(raw, kMaxMessageBytes);
  {
    std::lock_guard lock(s.mutex);
    const std::string line = timestamp() + " [" + std::string(logLevelName(level)) + "] " + message;
    if (s.echo) std::cerr << line << '\n';
    if (s.file.is_open()) s.file << line << std::endl;
    // The copy lets a sink add or remove sinks without disturbing the loop that is calling it.
    sinks = s.sinks;
  }
  // Sinks run outside the lock so that a sink may itself log.
  for (auto& [id, sink] : sinks) sink(level, message);
}

bool Log::openFile(const std::string& path) {
  LogState& s = state();
  {
    std::lock_guard lock(s.mutex);
    // The old file is closed first, so when the new one cannot be opened no file is written.
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    s.file.open(path, std::ios::app);
    if (s.file.is_open()) return true;
  }
  // Logged after the block has released the mutex, which write takes itself.
  warning("cannot open the log file " + path + "; logging to stderr only");
  return false;
}

void Log::setEchoToStderr(bool on) {
  std::lock_guard lock(state().mutex);
  state().echo = on;
}

int Log::addSink(Sink sink) {
  std::lock_guard lock(state().mutex);
  const int id = state().nextSinkId++;
  state().sinks.emplace(id, std::move(sink));
  return id;
}

void Log::removeSink(int id) {
  std::lock_guard lock(state().mutex);
  state().sinks.erase(id);
}

// The sink may be called from another thread as soon as it is added; mutex_ and lines_ are
// declared before sinkId_ and so exist by then.
LogCapture::LogCapture()
    : sinkId_(Log::addSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, std::string(text)});
      })) {}

LogCapture::~LogCapture() { Log::removeSink(sinkId_); }

std::vector<LogCapture::Line> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }

// Counts lines, not occurrences. The text is already escaped, so a fragment with a real newline
// finds nothing.
int LogCapture::count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& line : lines_)
    if (line.text.find(fragment) != std::string::npos) ++n;
  return n;
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
