// The solver off the frame.
#include "board/hint_request.h"

namespace board {

HintRequest::HintRequest(const rules::Board& board, std::size_t stateLimit) {
  worker_ = std::thread([this, board, stateLimit] {
    rules::SearchLimits limits;
    limits.maxStates = stateLimit;
    try {
      result_ = rules::solve(board, limits);
    } catch (const std::exception&) {
      // Out of memory on a huge board: no answer.
      result_ = {};
      result_.status = rules::SolveStatus::LimitReached;
    }
    done_.store(true, std::memory_order_release);
  });
}

HintRequest::~HintRequest() { wait(); }

void HintRequest::wait() {
  if (worker_.joinable()) worker_.join();
}

std::optional<rules::Tap> HintRequest::nextTap() const {
  if (!ready() || result_.status != rules::SolveStatus::Solved || result_.taps.empty()) return std::nullopt;
  return result_.taps.front();
}

}  // namespace board
