// One run of the optimal solver on a copy of the board, on a worker thread so that the frame
// never waits for it: the next tap of an optimal solution, or the proof that no win is left.
// The owner polls ready() from the main thread; destroying the request waits for the worker.
// In a browser, which gives no threads, the search runs in the page's solver worker instead
// (hint_request_web.cpp): the answer arrives between frames, a dropped request's answer is
// ignored, and wait() cannot be used; should the worker fail, the search runs on the game's thread.
#pragma once

#include <atomic>
#include <optional>
#include <thread>

#include "mechanics/rules/board.h"
#include "mechanics/rules/solver.h"
#include "mechanics/rules/tap.h"

namespace board {

class HintRequest {
public:
  // The most states one in-game search may hold: every shipped puzzle's whole reachable space
  // fits many times over, and a bigger board of a player's own gives no answer rather than
  // hundreds of megabytes.
  static constexpr std::size_t kStateLimit = 1'000'000;

  // Starts the search at once.
  explicit HintRequest(const rules::Board& board, std::size_t stateLimit = kStateLimit);
  ~HintRequest();
  HintRequest(const HintRequest&) = delete;
  HintRequest& operator=(const HintRequest&) = delete;

  // True once the search has ended; the answers below are then fixed.
#ifdef __EMSCRIPTEN__
  bool ready() const;
#else
  bool ready() const { return done_.load(std::memory_order_acquire); }
#endif
  // Waits for the search to end (for tests and tools).
  void wait();

  // The search's verdict; only meaningful when ready().
  rules::SolveStatus status() const { return result_.status; }
  // The first tap of an optimal solution; nullopt when no win is possible, when the search gave
  // up, and on a board already won.
  std::optional<rules::Tap> nextTap() const;
  // No win is possible any more: the search covered every reachable position.
  bool deadEnd() const { return ready() && result_.status == rules::SolveStatus::Unsolvable; }

private:
  mutable rules::SolveResult result_;
  mutable std::atomic<bool> done_{false};
#ifdef __EMSCRIPTEN__
  // The search as sent, run here after all when the worker cannot answer (its script missing, or
  // the worker stopped).
  rules::Board board_;
  std::size_t stateLimit_ = 0;
  // Takes the worker's answer to request number `job` (when that request still waits for it).
  static void answered(char* bytes, int size, void* job);
  unsigned job_ = 0;  // the request's number among those sent to the solver worker
#else
  std::thread worker_;
#endif
};

}  // namespace board
