// Hint searches as bytes, as the browser's solver worker runs them: a job reads back as the board
// it was made from (arms out included), the worker's answers are the game thread's answers, and
// bytes that are not a job or a result are refused.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "board/hint_request.h"
#include "board/solve_job.h"
#include "mechanics/rules/level_text.h"
#include "mechanics/rules/picture.h"
#include "mechanics/rules/rules.h"

namespace {

// A shipped puzzle after the first `taps` taps of its stored solution.
rules::Board played(const std::string& puzzle, int taps) {
  std::ifstream in(std::string(PUSHERS_SOURCE_DIR) + "/levels/" + puzzle + ".txt", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const rules::Level level = rules::readLevel(text.str());
  rules::Board board = level.board;
  const std::vector<rules::Tap> solution = rules::parseTaps(level.solutionText);
  for (int i = 0; i < taps && i < static_cast<int>(solution.size()); ++i) rules::applyTap(board, solution[i]);
  return board;
}

TEST(SolveJob, AJobReadsBackAsItsBoardWithArmsOutAndTargets) {
  rules::Board board = rules::parsePicture(". . . . v .\n> T . .o . .");
  rules::applyTap(board, rules::Tap{{4, 1}});  // an arm out
  const board::SolveJob job = board::decodeSolveJob(board::encodeSolveJob({board, 123'456'789'012}));
  EXPECT_EQ(job.board, board);
  EXPECT_EQ(job.stateLimit, 123'456'789'012u);
}

TEST(SolveJob, TheWorkersAnswersAreTheGameThreadsAnswers) {
  // The block pushed into the corner first: no win is left.
  rules::Board deadEnd = rules::parsePicture(". . . . v .\n> T . .o . .");
  rules::applyTap(deadEnd, rules::Tap{{0, 0}});
  const std::pair<std::string, rules::Board> boards[] = {
      {"Beginner/1", played("Beginner/1", 0)},       {"Average/300 after 2 taps", played("Average/300", 2)},
      {"Genius/10", played("Genius/10", 0)},         {"Ultimate/78 after 3 taps", played("Ultimate/78", 3)},
      {"Impossible/100", played("Impossible/100", 0)}, {"Skilled/500 won", played("Skilled/500", 99)},
      {"a dead end", deadEnd},
  };
  for (const auto& [name, board] : boards) {
    for (const std::size_t limit : {board::HintRequest::kStateLimit, std::size_t{50}}) {
      board::HintRequest onThread(board, limit);
      onThread.wait();
      const rules::SolveResult inWorker =
          board::decodeSolveResult(board::runSolveJob(board::encodeSolveJob({board, limit})));
      const std::string where = name + ", limit " + std::to_string(limit);
      EXPECT_EQ(inWorker.status, onThread.status()) << where;
      const std::optional<rules::Tap> next = onThread.nextTap();
      EXPECT_EQ(inWorker.status == rules::SolveStatus::Solved && !inWorker.taps.empty()
                    ? rules::tapText(inWorker.taps.front())
                    : "",
                next ? rules::tapText(*next) : "")
          << where;
      // The whole result crosses: the taps, and the counts of the search.
      const rules::SolveResult direct = board::solveForHint(board, limit);
      EXPECT_EQ(rules::tapsText(inWorker.taps), rules::tapsText(direct.taps)) << where;
      EXPECT_EQ(inWorker.statesSeen, direct.statesSeen) << where;
      EXPECT_EQ(inWorker.statesExpanded, direct.statesExpanded) << where;
    }
  }
}

TEST(SolveJob, BytesThatAreNotAJobOrAResultAreRefused) {
  const std::string job = board::encodeSolveJob({rules::parsePicture("> T . . . ."), 10});
  rules::SolveResult solved;
  solved.status = rules::SolveStatus::Solved;
  solved.taps = {rules::Tap{{0, 0}}};
  const std::string result = board::encodeSolveResult(solved);
  const struct {
    const char* what;
    std::string bytes;
    bool isJob;
  } cases[] = {
      {"an empty job", "", true},
      {"a job cut short", job.substr(0, job.size() - 1), true},
      {"a job with bytes left over", job + "x", true},
      {"an empty result", "", false},
      {"a result cut short", result.substr(0, result.size() - 1), false},
      {"a result with an unknown status", std::string(1, '\x09') + result.substr(1), false},
      {"a result with a cell off the board", result.substr(0, result.size() - 1) + "\x30", false},
      {"a result with more taps than bytes", result.substr(0, 17) + std::string("\xff\xff\xff\x7f", 4), false},
  };
  for (const auto& c : cases) {
    if (c.isJob)
      EXPECT_THROW(board::runSolveJob(c.bytes), std::invalid_argument) << c.what;
    else
      EXPECT_THROW(board::decodeSolveResult(c.bytes), std::invalid_argument) << c.what;
  }
  EXPECT_EQ(rules::tapsText(board::decodeSolveResult(result).taps), "0,0");
}

}  // namespace
