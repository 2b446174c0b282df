// The page's solver worker: hint and dead-end searches sent by the game in a browser, each answered
// with its result's bytes (see solve_job.h).
#include <emscripten.h>

#include <exception>
#include <string>
#include <string_view>

#include "board/solve_job.h"

extern "C" EMSCRIPTEN_KEEPALIVE void pushers_solve(char* bytes, int size) {
  std::string answer;
  try {
    answer = board::runSolveJob(std::string_view(bytes, bytes ? static_cast<std::size_t>(size) : 0));
  } catch (const std::exception&) {
    rules::SolveResult none;
    none.status = rules::SolveStatus::LimitReached;  // a job that cannot be read gets no answer
    answer = board::encodeSolveResult(none);
  }
  emscripten_worker_respond(answer.data(), static_cast<int>(answer.size()));
}
