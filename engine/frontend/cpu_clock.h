// The process's CPU time, which the frame loop measures frames by and the work spread over frames
// stops at.
#pragma once

#include <ctime>

namespace engine::frontend {

// Seconds of CPU time the process has spent (CLOCK_PROCESS_CPUTIME_ID).
inline double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace engine::frontend
