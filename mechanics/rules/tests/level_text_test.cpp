// Level files read as the game's loader reads them, and written back.
#include "mechanics/rules/level_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "mechanics/rules/picture.h"

namespace rules {
namespace {

// A test starts from rows like this and overwrites just the ones it needs. The cut in
// RefusesWhatTheGameCannotLoad also searches for this exact text to find the last line of a file.
constexpr const char* kEmptyRow = ". . . . . .";

struct LevelLines {
  std::string budget = "3";
  std::string line1;
  std::array<std::string, 8> targets;  // top row first
  std::string line10;
  std::array<std::string, 8> map;  // top row first
  std::string tail;                // appended after line 18's line feed

  LevelLines() {
    targets.fill(kEmptyRow);
    map.fill(kEmptyRow);
  }

  std::string text(const std::string& eol = "\n") const {
    std::string t = budget + eol + line1 + eol;
    for (const std::string& row : targets) t += row + eol;
    t += line10 + eol;
    for (const std::string& row : map) t += row + eol;
    return t + tail;
  }
};

// The worked example: a budget of 3, a target at (3, 4), a right-facing pusher at (1, 4), a block
// at (2, 4) and a wall at (4, 4).
LevelLines workedExample() {
  LevelLines l;
  l.targets[3] = ". . . T . .";
  l.map[3] = ". > T . @ .";
  return l;
}

// An `o` after a cell's sign marks a target, so one picture holds both layers. Five rows are
// drawn, which makes the top one y = 4.
const Board kWorkedBoard = parsePicture(R"(. > T .o @ .
                                           . . . . . .
                                           . . . . . .
                                           . . . . . .
                                           . . . . . .)");

TEST(LevelText, ReadsTheWorkedExample) {
  const Level level = readLevel(workedExample().text());
  EXPECT_EQ(level.budget, 3);
  EXPECT_EQ(picture(level.board), picture(kWorkedBoard));
  EXPECT_TRUE(level.irregularRows.empty());
  EXPECT_EQ(level.solutionText, "");
}

// Mend: a byte-order mark, as editors write at the start of a UTF-8 file, is not part of line 0.
TEST(LevelText, CarriageReturnsAndAByteOrderMarkChangeNothing) {
  const std::string bom = "\xEF\xBB\xBF";
  for (const std::string& text : {workedExample().text("\r\n"), bom + workedExample().text("\n"),
                                  bom + workedExample().text("\r\n")}) {
    const Level level = readLevel(text);
    EXPECT_EQ(level.budget, 3);
    EXPECT_EQ(picture(level.board), picture(kWorkedBoard));
    EXPECT_TRUE(level.irregularRows.empty());
  }
}

TEST(LevelText, FreeLinesAndLinesAfterTheMapAreNotRead) {
  LevelLines l = workedExample();
  l.line1 = "T T T @ > anything";
  l.line10 = "v v v v v v";
  l.tail = "1,4 2,0\n@ @ @ @ @ @\nmore\n";
  const Level level = readLevel(l.text());
  EXPECT_EQ(picture(level.board), picture(kWorkedBoard));
  EXPECT_EQ(level.description, "T T T @ > anything");
  EXPECT_EQ(level.solutionText, "1,4 2,0");
}

TEST(LevelText, ASevenTokenRowShiftsEveryLaterCell) {
  LevelLines l = workedExample();
  l.map[3] = ". >  T . @ .";  // two spaces: an empty token after the pusher
  l.map[2] = "@ . . . . .";   // line 13: its wall at (0, 5) moves to (1, 5)
  l.map[0] = ". . . . . v";   // line 11: its last token falls off the end of the layer
  const Level level = readLevel(l.text());
  EXPECT_EQ(level.irregularRows, (std::vector<int>{14}));
  EXPECT_EQ(picture(level.board), picture(parsePicture(R"(. . . . . .
                                                          . . . . . .
                                                          . @ . . . .
                                                          . > . To . @
                                                          . . . . . .
                                                          . . . . . .
                                                          . . . . . .
                                                          . . . . . .)")));
}

// Tokens are matched whole and by case: `t`, `V` and `TT` place nothing, yet each uses up its
// cell, so the tokens after them keep their columns.
TEST(LevelText, OnlyTheTableTokensPlaceAnything) {
  LevelLines l;
  l.targets[7] = "t T x TT . T";
  l.map[7] = "t V ^ > < v";
  l.map[6] = "@ T w # 0 .";
  const Level level = readLevel(l.text());
  EXPECT_EQ(picture(level.board), picture(parsePicture(R"(. . . . . .
                                                          . . . . . .
                                                          . . . . . .
                                                          . . . . . .
                                                          . . . . . .
                                                          . . . . . .
                                                          @ T . . . .
                                                          . .o ^ > < vo)")));
}

TEST(LevelText, TrimsUnicodeWhiteSpaceAndSplitsOnlyAtSpaces) {
  EXPECT_EQ(rowTokens("\xC2\xA0 . > T\t\r"), (std::vector<std::string>{".", ">", "T"}));
  EXPECT_EQ(rowTokens("\xE3\x80\x80.\t>"), (std::vector<std::string>{".\t>"}));  // U+3000, then a tab inside
  EXPECT_EQ(rowTokens(". .  ."), (std::vector<std::string>{".", ".", "", "."}));
  EXPECT_EQ(rowTokens("   "), (std::vector<std::string>{""}));
  // Lines are split at the feed alone: the carriage return stays on for a later trim, and a feed
  // at the end gives one more, empty line.
  EXPECT_EQ(levelLines("a\r\nb\n"), (std::vector<std::string_view>{"a\r", "b", ""}));
}

TEST(LevelText, BudgetIsADecimalIntegerWithSignAndSpaces) {
  EXPECT_EQ(parseLevelInteger(" +3 \r"), 3);
  EXPECT_EQ(parseLevelInteger("-12"), -12);
  EXPECT_EQ(parseLevelInteger("2147483647"), 2147483647);
  // Both ends of the signed 32-bit range are accepted; 2147483648, one past the top, is among the
  // refused texts below.
  EXPECT_EQ(parseLevelInteger("-2147483648"), -2147483648LL);
  for (const char* bad : {"", "x", "3x", "3 4", "+", "--3", "2147483648", "0x10", "1.5"})
    EXPECT_EQ(parseLevelInteger(bad), std::nullopt) << bad;
}

TEST(LevelText, RefusesWhatTheGameCannotLoad) {
  LevelLines notANumber = workedExample();
  notANumber.budget = "three";
  EXPECT_THROW(readLevel(notANumber.text()), LevelFormatError);

  std::string shortFile = workedExample().text();
  shortFile.resize(shortFile.rfind(kEmptyRow) - 1);  // line 18 and the feed before it gone
  try {
    readLevel(shortFile);
    ADD_FAILURE() << "accepted 18 lines";
  } catch (const LevelFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("has 18 lines"), std::string::npos) << e.what();
  }

  LevelLines fewTokens = workedExample();
  fewTokens.map[7] = ". . . . .";  // 47 map tokens
  try {
    readLevel(fewTokens.text());
    ADD_FAILURE() << "accepted a map layer of 47 tokens";
  } catch (const LevelFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("map layer has 47 tokens"), std::string::npos) << e.what();
  }

  LevelLines manyTokens = workedExample();  // more than 48 is fine: the rest is ignored
  // The top row is the last one in the list, so its two extra tokens get indexes 48 and 49 and no
  // cell moves. In a lower row they would shift the rows above it.
  manyTokens.map[0] = ". . . . . . @ @";
  EXPECT_EQ(picture(readLevel(manyTokens.text()).board), picture(kWorkedBoard));
}

TEST(LevelText, WritesFilesThatReadBackTheSame) {
  const Board board = parsePicture(R"(. . . . . vo
                                      @ . T . . .
                                      . . . . .o .
                                      > . T . @ ^
                                      . . . . . .
                                      . . . . . .
                                      . . . . . .
                                      < . .o . . T)");
  const std::vector<Tap> solution = parseTaps("0,4 5,7");
  const std::string text = writeLevel(7, board, "Amateur 12: optimal 7 taps", solution);
  const Level level = readLevel(text);
  EXPECT_EQ(level.budget, 7);
  EXPECT_EQ(level.board, board);
  EXPECT_EQ(level.description, "Amateur 12: optimal 7 taps");
  EXPECT_EQ(parseTaps(level.solutionText), solution);
  EXPECT_TRUE(level.irregularRows.empty());
  EXPECT_EQ(levelLines(text)[10], "Amateur 12: optimal 7 taps");
  EXPECT_EQ(levelLines(text)[2], ". . . . . T");

  // An arm that is out cannot be written to a level, and a line feed in the description would push
  // the later lines down by one; both must be refused with an exception.
  Board extended = board;
  extended.setPusher({0, 0}, Facing::Up, 2);
  EXPECT_THROW(writeLevel(1, extended, "", {}), std::invalid_argument);
  EXPECT_THROW(writeLevel(1, board, "two\nlines", {}), std::invalid_argument);
}

}  // namespace
}  // namespace rules
