// Sends analytics lines to a collector address over HTTP(S) from a worker thread, through a
// bounded queue: the game's thread only enqueues, and a full queue drops the newest line. In a
// browser (no threads) the lines go one at a time through the browser's fetch, polled by a timer
// of the page, and a sender of the caller's runs where it is asked for.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "services/platform/http_request.h"

namespace services {

class EventCollector {
public:
  // How one line is sent; httpPostJson to the collector address by default.
  using Sender = std::function<bool(const std::string& line)>;

  EventCollector(std::string url, std::size_t capacity = 256);
  EventCollector(Sender sender, std::size_t capacity);
  // Lets the send under way end, drops what is still queued, and stops.
  ~EventCollector();
  EventCollector(const EventCollector&) = delete;
  EventCollector& operator=(const EventCollector&) = delete;

  // Never blocks on the network. Returns false when the queue was full and the line was dropped.
  bool enqueue(std::string line);
  // Waits until the queue is empty and no send is under way (tests).
  void flush();

  std::uint64_t sent() const;
  std::uint64_t failed() const;
  std::uint64_t dropped() const;

private:
  // The limits of one post.
  static HttpLimits postLimits();
  // Tells the sending side that a line waits.
  void wake();
  void run();

  Sender sender_;
  std::size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::string> queue_;
  bool busy_ = false;
  bool stopping_ = false;
  std::uint64_t sent_ = 0, failed_ = 0, dropped_ = 0;
  std::thread worker_;
#ifdef __EMSCRIPTEN__
  static void poll(void* collector);
  std::string url_;
  int request_ = 0;  // the post under way, while busy_
  long timer_ = 0;   // the page's timer that polls it
#endif
};

}  // namespace services
