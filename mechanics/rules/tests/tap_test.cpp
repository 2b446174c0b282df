// Taps as data: parsed, refused with a message, written.
#include "mechanics/rules/tap.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace rules {
namespace {

TEST(Tap, ParsesCellsOfTheBoard) {
  EXPECT_EQ(parseTap("0,0"), (Tap{{0, 0}}));
  EXPECT_EQ(parseTap("5,7"), (Tap{{5, 7}}));
  // A leading zero is dropped: "01" reads as 1, so the cell equals the one from "1,4".
  EXPECT_EQ(parseTap("01,4"), (Tap{{1, 4}}));
  // Runs of spaces, tabs and newlines separate taps, and those at either end add no empty tap.
  EXPECT_EQ(parseTaps("  1,4\t2,0\n3,3 "), (std::vector<Tap>{{{1, 4}}, {{2, 0}}, {{3, 3}}}));
  EXPECT_TRUE(parseTaps("").empty());
  EXPECT_TRUE(parseTaps(" \r\n").empty());
}

TEST(Tap, RefusesMalformedTapsWithAMessage) {
  const struct {
    const char* text;
    // A fragment of the expected message. "1000,1" must fail on its digits, not on the 0..5 range,
    // and " 1,2" shows that a single tap, unlike a list, tolerates no blanks.
    const char* why;
  } cases[] = {
      {"", "expected x,y"},         {"14", "expected x,y"},
      {"1,", "in digits"},          {",4", "in digits"},
      {"a,b", "in digits"},         {"-1,2", "in digits"},
      {"1,2,3", "in digits"},       {" 1,2", "in digits"},
      {"6,0", "x must be 0..5"},    {"0,8", "y must be 0..7"},
      {"1000,1", "in digits"},
  };
  for (const auto& c : cases) {
    try {
      parseTap(c.text);
      ADD_FAILURE() << "accepted \"" << c.text << "\"";
    } catch (const std::invalid_argument& e) {
      const std::string message = e.what();
      // The message must quote the refused text whole, not just the bad coordinate.
      EXPECT_NE(message.find(std::string("\"") + c.text + "\""), std::string::npos) << message;
      EXPECT_NE(message.find(c.why), std::string::npos) << message;
    }
  }
}

TEST(Tap, NamesTheBadTapInAList) {
  try {
    parseTaps("1,4 2,0 9,9");
    ADD_FAILURE() << "accepted";
  } catch (const std::invalid_argument& e) {
    // rfind from position 0 matches only a prefix. Taps count from 1, so 9,9 is tap 3.
    EXPECT_EQ(std::string(e.what()).rfind("tap 3: ", 0), 0u) << e.what();
  }
}

TEST(Tap, WritesWhatItReads) {
  const std::vector<Tap> taps = parseTaps("1,4 2,0 5,7");
  EXPECT_EQ(tapsText(taps), "1,4 2,0 5,7");
  EXPECT_EQ(tapText(taps[0]), "1,4");
  EXPECT_EQ(tapsText({}), "");
}

}  // namespace
}  // namespace rules
