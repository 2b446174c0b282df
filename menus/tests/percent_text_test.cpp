// The selection screen's solved share.
#include <gtest/gtest.h>

#include "menus/percent_text.h"

namespace {

TEST(PercentText, RoundsToTwoDecimalsAndDropsTrailingZeros) {
  struct Case {
    int solved, count;
    const char* text;
  };
  const Case cases[] = {
      {0, 75, "0%"},       {1, 75, "1.33%"},    {2, 75, "2.67%"},   {75, 75, "100%"}, {3, 75, "4%"},
      {1, 150, "0.67%"},   {75, 150, "50%"},    {1, 900, "0.11%"},  {5, 900, "0.56%"}, {899, 900, "99.89%"},
      {1, 8, "12.5%"},     {1, 3, "33.33%"},    {2, 3, "66.67%"},   {0, 0, "0%"},      {1, 400, "0.25%"},
      {1, 1600, "0.06%"},  // 0.0625: a tie goes to the even hundredth, here down
      {1, 800, "0.12%"},   // 0.125: down
      {3, 800, "0.38%"},   // 0.375: up
  };
  for (const Case& c : cases) EXPECT_EQ(menus::percentText(c.solved, c.count), c.text) << c.solved << "/" << c.count;
}

}  // namespace
