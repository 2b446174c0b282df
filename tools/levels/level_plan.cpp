// The level plan. The "Beginner" stages teach one idea at a time: a block pushed by the one
// pusher; two pushes on one block; a pusher blocked at load (which then serves as a stop); an arm
// pulled back to free a cell; a pusher pushed into place; then all of them together.
#include "tools/levels/level_plan.h"

#include <stdexcept>

#include "board/difficulty_table.h"

namespace levels {
namespace {

constexpr Ideas kAll = kPushBlock | kBlockedPusher | kRetract | kPushPusher;

// A stage of a later difficulty: every idea allowed, boards growing with the depth wanted, and
// decisions measuring within the bands given.
Stage deep(int count, int fewest, int most, BoardShape shape, std::size_t stateLimit, Band bits, Band perTap,
           int fewestMisleading = 0) {
  Stage s;
  s.count = count;
  s.fewestTaps = fewest;
  s.mostTaps = most;
  s.shape = shape;
  s.allowed = kAll;
  s.stateLimit = stateLimit;
  s.choiceBits = bits;
  s.bitsPerTap = perTap;
  s.fewestMisleading = fewestMisleading;
  s.warmStart = fewest >= 20;
  return s;
}

// A "Beginner" stage: decoys may stay (a lesson is about the solution's ideas), and the undo
// retraction that a lesson on retracting teaches is allowed.
Stage lesson(std::string_view name, int count, int fewest, int most, BoardShape shape, Ideas required, Ideas allowed,
             std::size_t stateLimit) {
  Stage s;
  s.lesson = name;
  s.count = count;
  s.fewestTaps = fewest;
  s.mostTaps = most;
  s.shape = shape;
  s.required = required;
  s.allowed = allowed;
  s.stateLimit = stateLimit;
  s.everyPieceMatters = false;
  s.keepDecoys = true;
  s.choiceBits = {0, 4.5};
  s.mostUndoShare = 1;
  return s;
}

std::vector<DifficultyPlan> makePlan() {
  const BoardShape small{{0, 4}, {1, 3}, {2, 4}};
  const BoardShape medium{{0, 5}, {1, 3}, {2, 5}};
  const BoardShape large{{0, 6}, {1, 3}, {3, 6}};
  const BoardShape larger{{0, 6}, {1, 4}, {4, 7}};
  std::vector<DifficultyPlan> plan{
      {"Beginner",
       {
           lesson("one pusher pushes one block", 1, 1, 1, {{0, 2}, {1, 1}, {1, 1}}, kPushBlock, kPushBlock, 1'000),
           lesson("one block, the pusher to push it", 11, 1, 1, {{0, 2}, {1, 1}, {2, 3}}, kPushBlock, kPushBlock, 1'000),
           lesson("one block, pushed twice", 18, 2, 2, {{0, 3}, {1, 1}, {2, 3}}, kPushBlock, kPushBlock, 2'000),
           lesson("a blocked pusher", 25, 2, 3, {{0, 3}, {1, 2}, {2, 4}}, kBlockedPusher, kPushBlock | kBlockedPusher, 2'000),
           lesson("retracting an arm to free a cell", 25, 3, 3, {{0, 3}, {1, 2}, {2, 4}}, kRetract,
                  kPushBlock | kBlockedPusher | kRetract, 2'000),
           lesson("pushing a pusher", 25, 2, 3, {{0, 3}, {1, 2}, {2, 4}}, kPushPusher, kAll, 2'000),
           lesson("all the ideas together", 45, 3, 3, {{0, 4}, {1, 2}, {2, 4}}, 0, kAll, 3'000),
       }},
      {"Practice", {deep(75, 4, 5, small, 4'000, {4.5, 7}, {})}},
      {"Amateur", {deep(900, 6, 7, small, 6'000, {7, 10}, {})}},
      {"Average", {deep(900, 8, 9, medium, 8'000, {10, 13.5}, {0, 1.55})}},
      {"Experienced", {deep(900, 10, 11, medium, 10'000, {13.5, 17}, {0, 1.60})}},
      {"Expert", {deep(900, 12, 13, medium, 12'000, {17, 20.5}, {0, 1.64})}},
      {"Extreme", {deep(375, 14, 15, large, 15'000, {20.5, 24}, {0, 1.68})}},
      {"Genius", {deep(750, 16, 17, large, 18'000, {24, 30}, {1.50, 9})}},
      {"Impossible", {deep(225, 18, 19, large, 20'000, {30, 34.5}, {1.55, 9})}},
      {"Professional", {deep(900, 20, 21, large, 22'000, {34.5, 39}, {1.60, 9})}},
      {"Skilled", {deep(900, 22, 23, larger, 25'000, {39, 44.5}, {1.65, 9})}},
      {"Ultimate", {deep(225, 24, 28, larger, 45'000, {44.5, 100}, {1.80, 9}, 3)}},
  };
  // The plan must match the difficulty table name for name and count for count.
  if (plan.size() != board::kDifficulties.size()) throw std::logic_error("the level plan misses a difficulty");
  for (std::size_t i = 0; i < plan.size(); ++i) {
    int total = 0;
    for (const Stage& s : plan[i].stages) total += s.count;
    if (plan[i].name != board::kDifficulties[i].name || total != board::kDifficulties[i].puzzles)
      throw std::logic_error("the level plan of " + std::string(plan[i].name) + " does not match the difficulty table");
  }
  return plan;
}

}  // namespace

const std::vector<DifficultyPlan>& levelPlan() {
  static const std::vector<DifficultyPlan> plan = makePlan();
  return plan;
}

const DifficultyPlan* planOf(std::string_view name) {
  for (const DifficultyPlan& p : levelPlan())
    if (p.name == name) return &p;
  return nullptr;
}

std::vector<Slot> slotsOf(const DifficultyPlan& plan, int count) {
  std::vector<Slot> slots;
  for (std::size_t s = 0; s < plan.stages.size(); ++s) {
    const Stage& stage = plan.stages[s];
    const int values = stage.mostTaps - stage.fewestTaps + 1;
    for (int j = 0; j < stage.count; ++j) slots.push_back({static_cast<int>(s), stage.fewestTaps + j * values / stage.count});
  }
  if (count > 0 && count < static_cast<int>(slots.size())) slots.resize(static_cast<std::size_t>(count));
  return slots;
}

SearchSpec searchSpecOf(const Stage& stage, int optimal) {
  SearchSpec spec;
  spec.shape = stage.shape;
  spec.optimum = optimal;
  spec.stateLimit = stage.stateLimit;
  spec.required = stage.required;
  spec.allowed = stage.allowed;
  spec.everyPieceMatters = stage.everyPieceMatters;
  spec.keepDecoys = stage.keepDecoys;
  return spec;
}

}  // namespace levels
