// The cross-check: seeded random boards and random taps, played through the real puzzle scene
// (physics, contacts, probes) and through the grid rules. After every tap both must agree on every
// piece's cell, every extended arm and its tip, and whether the tap counted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <unistd.h>

#include "board/puzzle_session.h"
#include "engine/log.h"
#include "engine/store/memory_key_value_store.h"
#include "mechanics/rules/level_text.h"
#include "mechanics/rules/picture.h"
#include "mechanics/rules/rules.h"

namespace {

rules::Board randomBoard(std::mt19937& rng) {
  std::uniform_int_distribution<int> cellDist(0, rules::kCellCount - 1);
  auto freeCell = [&](const rules::Board& b) {
    for (;;) {
      const rules::Cell c = rules::cellAt(cellDist(rng));
      if (b.isEmpty(c)) return c;
    }
  };
  rules::Board b;
  const int walls = std::uniform_int_distribution<int>(0, 7)(rng);
  const int blocks = std::uniform_int_distribution<int>(1, 5)(rng);
  const int pushers = std::uniform_int_distribution<int>(2, 8)(rng);
  for (int i = 0; i < walls; ++i) b.setWall(freeCell(b));
  for (int i = 0; i < blocks; ++i) b.setBlock(freeCell(b));
  for (int i = 0; i < pushers; ++i)
    b.setPusher(freeCell(b), static_cast<rules::Facing>(std::uniform_int_distribution<int>(0, 3)(rng)));
  // Targets on cells free at load, so that no board is won at once.
  const int targets = std::uniform_int_distribution<int>(1, 3)(rng);
  for (int i = 0; i < targets; ++i) b.setTarget(freeCell(b));
  return b;
}

std::vector<rules::Cell> pusherCells(const rules::Board& b) {
  std::vector<rules::Cell> out;
  for (int i = 0; i < rules::kCellCount; ++i)
    if (rules::contentOf(b.code(i)) == rules::Content::Pusher) out.push_back(rules::cellAt(i));
  return out;
}

std::string describeArms(const std::vector<board::ArmState>& arms) {
  std::ostringstream s;
  for (const auto& a : arms) s << "(" << a.pusher.x << "," << a.pusher.y << ")->(" << a.tip.x << "," << a.tip.y << ") ";
  return s.str();
}

// The model's extended arms in the scene's form and order (pusher cells, bottom row first).
std::vector<board::ArmState> armsOf(const rules::Board& model) {
  std::vector<board::ArmState> arms;
  for (const rules::Arm& a : rules::extendedArms(model)) arms.push_back({{a.pusher.x, a.pusher.y}, {a.tip.x, a.tip.y}});
  std::sort(arms.begin(), arms.end(), [](const auto& a, const auto& b) {
    return std::tie(a.pusher.y, a.pusher.x) < std::tie(b.pusher.y, b.pusher.x);
  });
  return arms;
}

// Plays `boards` random boards with `taps` random taps each; returns how many taps were checked.
int crossCheck(std::uint32_t seed, int boards, int taps, float frameTime) {
  engine::Log::setEchoToStderr(false);
  std::mt19937 rng(seed);
  const auto dir = std::filesystem::temp_directory_path() / ("pushers-cross-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
  std::filesystem::create_directories(dir);
  int checked = 0;
  for (int n = 0; n < boards; ++n) {
    rules::Board model = randomBoard(rng);
    const std::string start = rules::picture(model);
    const auto file = dir / "board.txt";
    std::ofstream(file) << rules::writeLevel(5, model, "cross-check", {});
    board::SessionOptions options;
    options.frameTime = frameTime;
    board::PuzzleSession scene(file.string(), std::make_unique<engine::MemoryKeyValueStore>(), options);
    std::string history;
    for (int t = 0; t < taps; ++t) {
      rules::Cell cell;
      const auto pushers = pusherCells(model);
      if (!pushers.empty() && std::uniform_int_distribution<int>(0, 9)(rng) < 9)
        cell = pushers[std::uniform_int_distribution<std::size_t>(0, pushers.size() - 1)(rng)];
      else
        cell = rules::cellAt(std::uniform_int_distribution<int>(0, rules::kCellCount - 1)(rng));
      history += std::to_string(cell.x) + "," + std::to_string(cell.y) + " ";

      const bool expected = rules::applyTap(model, rules::Tap{cell}).accepted();
      bool accepted = false;
      try {
        accepted = scene.tap({cell.x, cell.y});
      } catch (const std::exception& e) {
        ADD_FAILURE() << "seed " << seed << ", board " << n << ", frame time " << frameTime << "\nstart:\n"
                      << start << "taps: " << history << "\n" << e.what();
        std::filesystem::remove_all(dir);
        return checked;
      }
      const board::BoardSnapshot snap = scene.snapshot();
      const std::vector<board::ArmState> expectedArms = armsOf(model);
      const bool same = accepted == expected && snap.lines() == rules::simRows(model) && snap.arms == expectedArms;
      if (!same) {
        std::ostringstream why;
        why << "seed " << seed << ", board " << n << ", frame time " << frameTime << "\nstart:\n"
            << start << "taps: " << history << "\naccepted: scene " << accepted << ", rules " << expected
            << "\nscene:\n";
        for (const auto& l : snap.lines()) why << l << "\n";
        why << "rules:\n";
        for (const auto& l : rules::simRows(model)) why << l << "\n";
        why << "scene arms: " << describeArms(snap.arms) << "\nrules arms: " << describeArms(expectedArms);
        ADD_FAILURE() << why.str();
        std::filesystem::remove_all(dir);
        return checked;
      }
      ++checked;
    }
  }
  std::filesystem::remove_all(dir);
  return checked;
}

// Plays fixed taps on a board drawn as a picture through both, comparing after every tap.
void expectSameAfterEveryTap(const std::string& pictureText, const std::string& taps, float frameTime) {
  engine::Log::setEchoToStderr(false);
  rules::Board model = rules::parsePicture(pictureText);
  const auto file = std::filesystem::temp_directory_path() / ("pushers-case-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(file) << rules::writeLevel(5, model, "cross-check case", {});
  board::SessionOptions options;
  options.frameTime = frameTime;
  board::PuzzleSession scene(file.string(), std::make_unique<engine::MemoryKeyValueStore>(), options);
  for (const rules::Tap& tap : rules::parseTaps(taps)) {
    const bool expected = rules::applyTap(model, tap).accepted();
    EXPECT_EQ(scene.tap({tap.cell.x, tap.cell.y}), expected) << rules::tapText(tap);
    EXPECT_EQ(scene.snapshot().lines(), rules::simRows(model)) << "after " << rules::tapText(tap);
    EXPECT_EQ(describeArms(scene.snapshot().arms), describeArms(armsOf(model))) << "after " << rules::tapText(tap);
  }
  std::filesystem::remove(file);
}

// A tip that meets another arm's extended tip head-on, after the piece that arm had shoved has
// gone, stops in the cell before it however its steps fall (here after a retraction moved them).
TEST(CrossCheck, ATipMeetingAnExtendedTipHeadOnStopsInTheCellBeforeIt) {
  const std::string board = "> . T . ^ <\n. . ^ ^ . .\n";
  for (float frameTime : {1.0f / 60.0f, 0.25f})
    expectSameAfterEveryTap(board, "5,1 3,0 3,0 2,0 2,0 0,1 0,1 0,1 0,1 0,1", frameTime);
}

TEST(CrossCheck, PhysicsAndGridRulesAgreeAtTheDefaultFrameTime) {
  EXPECT_EQ(crossCheck(1, 100, 30, 1.0f / 60.0f), 100 * 30);
}

TEST(CrossCheck, PhysicsAndGridRulesAgreeOnASlowDevice) {
  EXPECT_EQ(crossCheck(2, 100, 30, 0.25f), 100 * 30);
}

}  // namespace
