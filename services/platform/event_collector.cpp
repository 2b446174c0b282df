// Bounded queue and worker thread for the analytics collector.
#include "services/platform/event_collector.h"

#include "engine/log.h"

namespace services {

// Hands lines from the calling threads to one worker thread through a bounded queue. enqueue adds
// a line under mutex_ and wakes run, which takes the oldest, sends it with the lock released and
// counts the outcome. The queue, the flags and the counters are shared under that mutex.
HttpLimits EventCollector::postLimits() {
  HttpLimits limits;
  limits.connectTimeoutMs = 2000;
  limits.totalTimeoutMs = 5000;
  limits.maxBodyBytes = 16 * 1024;
  return limits;
}

bool EventCollector::enqueue(std::string line) {
  {
    std::lock_guard lock(mutex_);
    if (queue_.size() >= capacity_) {
      // The count before the increment is tested, so the first drop logs a warning and later ones
      // only count.
      if (dropped_++ == 0) engine::Log::warning("analytics: collector queue full, dropping events");
      return false;
    }
    queue_.push_back(std::move(line));
  }
  wake();
  return true;
}

std::uint64_t EventCollector::sent() const {
  std::lock_guard lock(mutex_);
  return sent_;
}
std::uint64_t EventCollector::failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}
std::uint64_t EventCollector::dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

#ifndef __EMSCRIPTEN__
EventCollector::EventCollector(std::string url, std::size_t capacity)
    : EventCollector([url = std::move(url)](const std::string& line) { return httpPostJson(url, line, postLimits()).ok; },
                     capacity) {}

// worker_ is the last member declared here, so the thread starts once the mutex, conditions and
// queue exist.
EventCollector::EventCollector(Sender sender, std::size_t capacity)
    : sender_(std::move(sender)), capacity_(capacity), worker_([this] { run(); }) {}

EventCollector::~EventCollector() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, or the worker could miss the wake-up between testing its condition and
    // going to sleep.
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void EventCollector::wake() { wake_.notify_one(); }

void EventCollector::flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void EventCollector::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;  // what is still queued is dropped: quitting must not wait on the network
    std::string line = std::move(queue_.front());
    queue_.pop_front();
    // Marks the line that has left the queue but is still being sent; without it flush would
    // return mid-send.
    busy_ = true;
    lock.unlock();
    const bool ok = sender_(line);
    lock.lock();
    busy_ = false;
    ok ? ++sent_ : ++failed_;
    if (queue_.empty()) idle_.notify_all();
  }
}

#endif

}  // namespace services
