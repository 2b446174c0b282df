// The shipped level set as a whole: every difficulty complete, the optimal tap counts rising along
// the table, and "Beginner" teaching one idea at a time. (That each file is sound and proven, that
// no puzzle repeats and that the puzzles go from easier to harder by their decisions is verify's
// job, run over the set by the proof tests.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "board/difficulty_table.h"
#include "mechanics/rules/level_text.h"
#include "tools/levels/level_set.h"
#include "tools/levels/solution_ideas.h"

namespace levels {
namespace {

struct Shipped {
  int budget = 0;
  int blocks = 0;
  int pushers = 0;
  Ideas ideas = 0;
};

class ShippedLevels : public testing::Test {
protected:
  static void SetUpTestSuite() {
    const LevelSet set = findLevels(std::filesystem::path(PUSHERS_SOURCE_DIR) / "levels");
    problems_ = set.problems;
    for (const LevelFile& f : set.files) {
      const rules::Level level = rules::readLevel(readFile(f.path));
      Shipped s;
      s.budget = level.budget;
      s.blocks = std::popcount(level.board.blocks());
      for (int i = 0; i < rules::kCellCount; ++i) s.pushers += rules::contentOf(level.board.code(i)) == rules::Content::Pusher;
      s.ideas = ideasOf(level.board, rules::parseTaps(level.solutionText));
      byDifficulty_[f.difficulty].push_back(s);
    }
  }
  static inline std::vector<std::string> problems_;
  static inline std::map<std::string, std::vector<Shipped>> byDifficulty_;  // in puzzle order
};

int lowerMedian(const std::vector<Shipped>& puzzles) {
  std::vector<int> budgets;
  for (const Shipped& s : puzzles) budgets.push_back(s.budget);
  std::sort(budgets.begin(), budgets.end());
  return budgets[(budgets.size() - 1) / 2];
}

TEST_F(ShippedLevels, EveryDifficultyHasItsCountAndTheMedianRisesAlongTheTable) {
  EXPECT_TRUE(problems_.empty()) << problems_.front();
  int previous = 0;
  for (const board::Difficulty& d : board::kDifficulties) {
    const std::vector<Shipped>& puzzles = byDifficulty_[std::string(d.name)];
    ASSERT_EQ(static_cast<int>(puzzles.size()), d.puzzles) << d.name;
    const int median = lowerMedian(puzzles);
    EXPECT_GT(median, previous) << d.name << " is not harder than the difficulty before it";
    previous = median;
  }
}

TEST_F(ShippedLevels, BeginnerStartsWithOneBlockAndOnePusherThenTeachesOneIdeaAtATime) {
  const std::vector<Shipped>& beginner = byDifficulty_["Beginner"];
  ASSERT_FALSE(beginner.empty());
  EXPECT_EQ(beginner[0].blocks, 1);
  EXPECT_EQ(beginner[0].pushers, 1);
  EXPECT_EQ(beginner[0].ideas, kPushBlock);
  // Each idea is met first in this order, and before it is met no puzzle needs a later one.
  const Idea order[] = {kPushBlock, kBlockedPusher, kRetract, kPushPusher};
  std::size_t last = 0;
  for (const Idea idea : order) {
    const auto first = std::find_if(beginner.begin(), beginner.end(), [&](const Shipped& s) { return s.ideas & idea; });
    ASSERT_NE(first, beginner.end()) << ideasText(idea) << " is never taught";
    const std::size_t at = static_cast<std::size_t>(first - beginner.begin());
    EXPECT_GE(at, last) << ideasText(idea) << " comes before the idea taught before it";
    last = at;
  }
  for (std::size_t i = 0; i < beginner.size(); ++i) {
    Ideas met = 0;
    for (std::size_t j = 0; j < i; ++j) met |= beginner[j].ideas;
    const Ideas fresh = beginner[i].ideas & ~met;
    EXPECT_LE(std::popcount(static_cast<unsigned>(fresh)), 1) << "Beginner " << i + 1 << " brings in "
                                                               << ideasText(fresh) << " at once";
  }
}

}  // namespace
}  // namespace levels
