// The solver off the frame.
#include "board/hint_request.h"

#include "board/solve_job.h"

namespace board {

#ifndef __EMSCRIPTEN__
// Runs the solver on a captured copy of the board and stores result_ before the release on done_,
// which pairs with the acquire in ready(), so nextTap() reads only a finished result.
HintRequest::HintRequest(const rules::Board& board, std::size_t stateLimit) {
  worker_ = std::thread([this, board, stateLimit] {
    result_ = solveForHint(board, stateLimit);
    done_.store(true, std::memory_order_release);
  });
}

HintRequest::~HintRequest() { wait(); }

void HintRequest::wait() {
  if (worker_.joinable()) worker_.join();
}
#endif

std::optional<rules::Tap> HintRequest::nextTap() const {
  // The emptiness test must precede front(), which is undefined on an empty list.
  if (!ready() || result_.status != rules::SolveStatus::Solved || result_.taps.empty()) return std::nullopt;
  return result_.taps.front();
}

}  // namespace board
