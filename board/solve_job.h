// One hint search as a job: the board and state limit in, the search's verdict out, each as a few
// bytes, so that the search can run where only bytes pass (a browser's worker) and give the same
// answer as the search on the game's own worker thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "mechanics/rules/board.h"
#include "mechanics/rules/solver.h"

namespace board {

// The search a hint or a dead-end check runs: the optimal solver within `stateLimit` states; a
// search that runs out of memory gives up (LimitReached) rather than throw.
rules::SolveResult solveForHint(const rules::Board& board, std::size_t stateLimit);

struct SolveJob {
  rules::Board board;
  std::size_t stateLimit = 0;
};

std::string encodeSolveJob(const SolveJob& job);
// Throws std::invalid_argument for bytes that are not a job.
SolveJob decodeSolveJob(std::string_view bytes);

std::string encodeSolveResult(const rules::SolveResult& result);
// Throws std::invalid_argument for bytes that are not a result.
rules::SolveResult decodeSolveResult(std::string_view bytes);

// A job's bytes in, its result's bytes out: what the browser's solver worker runs.
std::string runSolveJob(std::string_view jobBytes);

}  // namespace board
