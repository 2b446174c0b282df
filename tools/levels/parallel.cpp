// A shared counter hands out the jobs; the calling thread reports progress while it waits for
// the last one.
#include "tools/levels/parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace levels {

void forEachParallel(std::size_t count, int threads, const std::function<void(std::size_t)>& job,
                     const std::function<void(std::size_t)>& progress) {
  std::atomic<std::size_t> next{0};
  std::size_t done = 0;
  std::mutex lock;
  std::condition_variable finished;
  const auto work = [&] {
    // The atomic increment gives each index to exactly one thread. A thread ends when it draws an
    // index past the range.
    for (std::size_t i = next++; i < count; i = next++) {
      job(i);
      const std::lock_guard<std::mutex> guard(lock);
      if (++done == count) finished.notify_all();
    }
  };
  std::vector<std::thread> pool;
  // No more threads than jobs: 8 threads for 3 jobs start 3. With no jobs, one thread starts and
  // finds nothing.
  const int n = std::max(1, std::min<int>(threads, static_cast<int>(std::max<std::size_t>(count, 1))));
  for (int t = 0; t < n; ++t) pool.emplace_back(work);
  {
    std::unique_lock<std::mutex> guard(lock);
    while (done < count) {
      const std::size_t now = done;
      // Released during the callback so that slow drawing doesn't hold up workers counting their
      // jobs.
      guard.unlock();
      if (progress) progress(now);
      guard.lock();
      finished.wait_for(guard, std::chrono::milliseconds(100), [&] { return done == count; });
    }
  }
  // The workers use this function's locals by reference, so all must have ended before it returns.
  for (std::thread& t : pool) t.join();
  if (progress) progress(count);
}

// hardware_concurrency() may return 0 when the count is unknown.
int defaultThreads() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

}  // namespace levels
