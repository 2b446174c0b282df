// The solver in the page's solver worker (solver_worker_main.cpp): a browser gives the game no
// threads, and a search on the page's own thread would hold frames for as long as it runs.
#include <emscripten.h>

#include <cstdint>
#include <map>
#include <string_view>

#include "board/hint_request.h"
#include "board/solve_job.h"

namespace board {
namespace {

// The worker's script, next to the page. One worker serves every request, in the order sent.
constexpr const char* kSolverScript = "pushers_solver.js";

// Notes a worker that fails (its script not found, or stopped by an error) for pushers_solver_failed().
EM_JS(void, pushers_watch_solver, (int worker), {
  var info = typeof Browser != "undefined" && Browser.workers ? Browser.workers[worker] : null;
  if (!info) return;
  info.worker.addEventListener("error", function(event) {
    Module.pushersSolverFailed = true;
    console.warn("pushers: the solver worker failed (" + (event.message || "its script could not be run") +
                 "); hints are searched on the page's thread");
  });
});

EM_JS(int, pushers_solver_failed, (), { return Module.pushersSolverFailed ? 1 : 0; });

worker_handle solverWorker() {
  static const worker_handle worker = [] {
    const worker_handle made = emscripten_create_worker(kSolverScript);
    pushers_watch_solver(made);
    return made;
  }();
  return worker;
}

// The requests waiting for an answer, by number; a dropped request leaves, and its answer, when it
// comes, finds no one.
std::map<unsigned, HintRequest*>& waiting() {
  static std::map<unsigned, HintRequest*> requests;
  return requests;
}

unsigned lastJob = 0;

}  // namespace

HintRequest::HintRequest(const rules::Board& board, std::size_t stateLimit)
    : board_(board), stateLimit_(stateLimit), job_(++lastJob) {
  std::string bytes = encodeSolveJob({board, stateLimit});
  waiting().emplace(job_, this);
  // The job's number rides in the callback's argument, so that no pointer to the request outlives it.
  emscripten_call_worker(solverWorker(), "pushers_solve", bytes.data(), static_cast<int>(bytes.size()), answered,
                         reinterpret_cast<void*>(static_cast<std::uintptr_t>(job_)));
}

HintRequest::~HintRequest() { waiting().erase(job_); }

void HintRequest::wait() {}

bool HintRequest::ready() const {
  if (done_.load(std::memory_order_acquire)) return true;
  if (pushers_solver_failed() == 0) return false;
  waiting().erase(job_);
  result_ = solveForHint(board_, stateLimit_);
  done_.store(true, std::memory_order_release);
  return true;
}

void HintRequest::answered(char* bytes, int size, void* job) {
  const auto found = waiting().find(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(job)));
  if (found == waiting().end()) return;
  HintRequest& request = *found->second;
  waiting().erase(found);
  try {
    request.result_ = decodeSolveResult(std::string_view(bytes, bytes ? static_cast<std::size_t>(size) : 0));
  } catch (const std::exception&) {
    request.result_ = {};
    request.result_.status = rules::SolveStatus::LimitReached;  // no answer
  }
  request.done_.store(true, std::memory_order_release);
}

}  // namespace board
