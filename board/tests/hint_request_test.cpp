// The solver off the frame: the next optimal tap, no tap at a dead end or on a won board, no answer
// past the state limit, and a request dropped while its search runs.
#include <gtest/gtest.h>

#include "board/hint_request.h"
#include "mechanics/rules/picture.h"
#include "mechanics/rules/rules.h"

namespace {

// The block reaches the target at (3,0) only against the arm of (4,1), put out first.
rules::Board stopFirst() { return rules::parsePicture(". . . . v .\n> T . .o . ."); }

TEST(HintRequest, AnswersWithTheNextOptimalTapOrTheDeadEnd) {
  rules::Board board = stopFirst();
  const struct {
    const char* played;
    const char* next;  // "" for none
    bool deadEnd;
  } cases[] = {
      {"", "4,1", false},
      {"4,1", "0,0", false},
      {"0,0", "", true},        // the block in the corner
      {"4,1 0,0", "", false},   // won: nothing left to do
  };
  for (const auto& c : cases) {
    board = stopFirst();
    for (const rules::Tap& t : rules::parseTaps(c.played)) rules::applyTap(board, t);
    board::HintRequest request(board);
    request.wait();
    ASSERT_TRUE(request.ready()) << c.played;
    const std::optional<rules::Tap> next = request.nextTap();
    EXPECT_EQ(next ? rules::tapText(*next) : "", c.next) << "after '" << c.played << "'";
    EXPECT_EQ(request.deadEnd(), c.deadEnd) << "after '" << c.played << "'";
  }
}

TEST(HintRequest, GivesNoAnswerPastItsStateLimit) {
  board::HintRequest request(stopFirst(), 1);
  request.wait();
  EXPECT_EQ(request.status(), rules::SolveStatus::LimitReached);
  EXPECT_FALSE(request.nextTap());
  EXPECT_FALSE(request.deadEnd()) << "a search that gave up proves nothing";
}

TEST(HintRequest, ARequestDroppedWhileItSearchesWaitsForItsWorker) {
  // A board of some thousand states; destroying the request at once must neither crash nor leak.
  const rules::Board big = rules::parsePicture(R"(> . . T . v
                                                 . T . . . .
                                                 ^ . . T . <
                                                 . . . . . .
                                                 > . . . . .
                                                 . . . . T .o
                                                 . . ^ . . .
                                                 . . . . . <)");
  for (int i = 0; i < 3; ++i) board::HintRequest request(big);
}

}  // namespace
