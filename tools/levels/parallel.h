// Running independent jobs on several threads, for the tools that check many level files.
#pragma once

#include <cstddef>
#include <functional>

namespace levels {

// Runs job(i) for every i in [0, count) on `threads` threads (at least one) and returns when all
// are done. `progress(done)` is called on the calling thread now and then, and once at the end.
// A job must not throw; each job writes only its own result.
void forEachParallel(std::size_t count, int threads, const std::function<void(std::size_t)>& job,
                     const std::function<void(std::size_t)>& progress = {});

// The threads to use when the user names none: one per core.
int defaultThreads();

}  // namespace levels
