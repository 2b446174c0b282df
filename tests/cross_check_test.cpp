// The cross-check: seeded random boards and random taps, played through the real puzzle scene
// (physics, contacts, probes) and through the grid rules. After every tap at rest both must agree
// on every piece's cell, every extended arm and its tip, and whether the tap counted. Taps sent
// while pieces move must leave the board at rest in a state that taps at rest reach.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>

#include <unistd.h>

#include "board/puzzle_session.h"
#include "engine/log.h"
#include "engine/store/memory_key_value_store.h"
#include "mechanics/rules/level_text.h"
#include "mechanics/rules/picture.h"
#include "mechanics/rules/rules.h"
#include "mechanics/rules/solver.h"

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

// Random taps and undos on random boards: after each undo the scene must stand exactly as the rules
// model stood before the tap taken back (every piece, every arm and its tip), and the move count
// must follow the mode's rule. Returns how many undos were checked.
int crossCheckUndo(std::uint32_t seed, int boards, int steps, bool challenge, float frameTime) {
  engine::Log::setEchoToStderr(false);
  std::mt19937 rng(seed);
  const auto dir = std::filesystem::temp_directory_path() / ("pushers-undo-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
  std::filesystem::create_directories(dir);
  int undos = 0;
  for (int n = 0; n < boards; ++n) {
    rules::Board model = randomBoard(rng);
    const std::string start = rules::picture(model);
    const auto file = dir / "board.txt";
    std::ofstream(file) << rules::writeLevel(5, model, "undo cross-check", {});
    board::SessionOptions options;
    options.challenge = challenge;
    options.frameTime = frameTime;
    board::PuzzleSession scene(file.string(), std::make_unique<engine::MemoryKeyValueStore>(), options);
    std::vector<rules::Board> before;  // the model before each accepted tap not taken back
    int counted = 0;                   // moves the counter should show
    std::string history;
    for (int t = 0; t < steps; ++t) {
      const bool undo = !before.empty() && std::uniform_int_distribution<int>(0, 3)(rng) == 0;
      try {
        if (undo) {
          history += "undo ";
          if (!scene.undo()) {
            ADD_FAILURE() << "seed " << seed << ", board " << n << ": the undo took nothing back\nstart:\n"
                          << start << "steps: " << history;
            break;
          }
          model = before.back();
          before.pop_back();
          if (!challenge) --counted;
          ++undos;
        } else {
          const auto pushers = pusherCells(model);
          const rules::Cell cell =
              pushers.empty() ? rules::cellAt(std::uniform_int_distribution<int>(0, rules::kCellCount - 1)(rng))
                              : pushers[std::uniform_int_distribution<std::size_t>(0, pushers.size() - 1)(rng)];
          history += rules::tapText({cell}) + " ";
          const rules::Board was = model;
          if (rules::applyTap(model, rules::Tap{cell}).accepted()) {
            before.push_back(was);
            ++counted;
          }
          scene.tap({cell.x, cell.y});
        }
      } catch (const std::exception& e) {
        ADD_FAILURE() << "seed " << seed << ", board " << n << "\nstart:\n" << start << "steps: " << history << "\n" << e.what();
        break;
      }
      const board::BoardSnapshot snap = scene.snapshot();
      if (snap.lines() != rules::simRows(model) || snap.arms != armsOf(model) || scene.moves() != counted) {
        std::ostringstream why;
        why << "seed " << seed << ", board " << n << ", " << (challenge ? "challenge" : "relaxed") << ", frame time "
            << frameTime << "\nstart:\n" << start << "steps: " << history << "\nmoves: scene " << scene.moves()
            << ", expected " << counted << "\nscene:\n";
        for (const auto& l : snap.lines()) why << l << "\n";
        why << "rules:\n";
        for (const auto& l : rules::simRows(model)) why << l << "\n";
        why << "scene arms: " << describeArms(snap.arms) << "\nrules arms: " << describeArms(armsOf(model));
        ADD_FAILURE() << why.str();
        break;
      }
    }
  }
  std::filesystem::remove_all(dir);
  return undos;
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

// ---------------------------------------------------------------- taps while pieces move

// A board as the scene reports it: its rows, then its extended arms.
std::string boardKey(const std::vector<std::string>& lines, const std::vector<board::ArmState>& arms) {
  std::string key;
  for (const auto& l : lines) key += l + "\n";
  return key + "arms: " + describeArms(arms);
}

// Every board that taps at rest reach from `start`, by its key; empty when there are more than
// `limit`.
std::map<std::string, rules::Board> reachableBoards(const rules::Board& start, std::size_t limit) {
  std::map<std::string, rules::Board> out;
  const rules::Exploration e = rules::explore(start, rules::SearchLimits{limit}, [&](const rules::Board& s, int) {
    out.emplace(boardKey(rules::simRows(s), armsOf(s)), s);
  });
  if (e.limitReached) out.clear();
  return out;
}

// A tap, then the frames that run before the next one is sent (0: the very next frame; below 0:
// the board runs to rest first).
struct TimedTap {
  rules::Cell cell;
  int gap = 0;
};

std::string timedTapsText(const std::vector<TimedTap>& taps) {
  std::string s;
  for (const TimedTap& t : taps)
    s += std::to_string(t.cell.x) + "," + std::to_string(t.cell.y) + (t.gap < 0 ? "" : "+" + std::to_string(t.gap)) + " ";
  return s;
}

// The pieces that do not stand exactly on a cell, or share one.
std::string misplacedPieces(board::PuzzleSession& scene) {
  std::ostringstream out;
  std::map<std::pair<long, long>, int> taken;
  for (const char* tag : {"BLOCK", "MACHINE"})
    for (engine::GameObject* o : scene.engine().findObjectsWithTag(tag)) {
      const engine::Vec3 p = o->position();
      const long x = std::lround(p.x), y = std::lround(p.y);
      if (std::abs(p.x - static_cast<float>(x)) > 1e-4f || std::abs(p.y - static_cast<float>(y)) > 1e-4f || p.z != 0.0f)
        out << tag << " off its cell at (" << p.x << "," << p.y << "," << p.z << ") ";
      if (++taken[{x, y}] == 2) out << "two pieces on (" << x << "," << y << ") ";
    }
  return out.str();
}

// Plays the taps on `start` through the scene at `frameTime`, each sent `gap` frames after the one
// before whatever moves, then runs the board to rest. Returns "" when the board comes to rest with
// every piece on a cell of its own, equal to one of `reachable`, and then plays taps at rest as the
// rules do: one on an idle pusher (any pusher when every arm is out), then `rounds` rounds of one
// tap on every pusher; else what went wrong.
std::string playWhileMoving(const rules::Board& start, const std::vector<TimedTap>& taps, float frameTime,
                            const std::map<std::string, rules::Board>& reachable, int rounds = 0) {
  engine::Log::setEchoToStderr(false);
  const auto file = std::filesystem::temp_directory_path() / ("pushers-motion-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(file) << rules::writeLevel(50, start, "taps while pieces move", {});
  board::SessionOptions options;
  options.frameTime = frameTime;
  std::ostringstream why;
  why << "frame time " << frameTime << "\nstart:\n" << rules::picture(start) << "taps: " << timedTapsText(taps) << "\n";
  try {
    board::PuzzleSession scene(file.string(), std::make_unique<engine::MemoryKeyValueStore>(), options);
    std::filesystem::remove(file);
    for (const TimedTap& t : taps) {
      scene.press({t.cell.x, t.cell.y});
      if (t.gap < 0)
        scene.runToRest();
      else
        scene.runFrames(t.gap);
    }
    scene.runToRest();
    const board::BoardSnapshot snap = scene.snapshot();
    std::string problem = misplacedPieces(scene);
    const auto found = reachable.find(boardKey(snap.lines(), snap.arms));
    if (problem.empty() && found == reachable.end()) problem = "a board that no taps at rest reach";
    if (!problem.empty()) {
      why << problem << "\nscene:\n";
      for (const auto& l : snap.lines()) why << l << "\n";
      why << "scene arms: " << describeArms(snap.arms);
      return why.str();
    }
    rules::Board model = found->second;
    const auto pushers = pusherCells(model);
    const auto idle = std::find_if(pushers.begin(), pushers.end(), [&](rules::Cell c) { return model.armLength(c) == 0; });
    std::vector<rules::Cell> atRest{idle != pushers.end() ? *idle : pushers.front()};
    for (int r = 0; r < rounds; ++r) atRest.insert(atRest.end(), pushers.begin(), pushers.end());
    for (const rules::Cell next : atRest) {
      const bool expected = rules::applyTap(model, rules::Tap{next}).accepted();
      const bool accepted = scene.tap({next.x, next.y});
      const board::BoardSnapshot after = scene.snapshot();
      if (accepted != expected || boardKey(after.lines(), after.arms) != boardKey(rules::simRows(model), armsOf(model))) {
        why << "the tap at rest on " << rules::tapText(rules::Tap{next}) << " afterwards: accepted " << accepted
            << ", rules " << expected << "\nscene:\n";
        for (const auto& l : after.lines()) why << l << "\n";
        why << "rules:\n";
        for (const auto& l : rules::simRows(model)) why << l << "\n";
        return why.str();
      }
    }
  } catch (const std::exception& e) {
    std::filesystem::remove(file);
    return why.str() + e.what();
  }
  return "";
}

constexpr float kFrameTimes[] = {1.0f / 60.0f, 1.0f / 144.0f, 0.025f, 1.0f / 30.0f, 0.04f, 0.05f, 0.1f};
// The delays tried between two taps: every whole number of frames up to 0.4 s of game time.
int maxDelay(float frameTime) { return static_cast<int>(std::ceil(0.4f / frameTime)); }

// A pusher tapped at the moment another pusher's shoved block lands in front of it, its gate still
// saying the way is free: it must not freeze part-way out (which, its arm still counting as
// extending, would refuse every later tap on every pusher). Every delay between the two taps,
// at every frame time.
TEST(TapsWhilePiecesMove, APusherTappedAsABlockLandsInFrontOfItNeverFreezes) {
  const rules::Board start = rules::parsePicture(". > . T < .\n. . . . . .\n. . . . . .\n. . . . . .\n. . . . . .\n.o . . . . .\n");
  const auto reachable = reachableBoards(start, 100000);
  ASSERT_FALSE(reachable.empty());
  for (float frameTime : kFrameTimes)
    for (int delay = 0; delay <= maxDelay(frameTime); ++delay) {
      const std::string problem = playWhileMoving(start, {{{4, 5}, delay}, {{1, 5}, 0}}, frameTime, reachable, 2);
      ASSERT_EQ(problem, "") << "second tap " << delay + 1 << " frames after the first";
    }
}

// A pusher tapped while the arm in front of its block retracts: the block must not keep a ride
// flag from a stop that the departing tip caused (it gave chain pushes, pieces between cells and
// blocks pulled back by a retracting tip later).
TEST(TapsWhilePiecesMove, ABlockStoppedByARetractingTipKeepsNoRide) {
  const rules::Board start = rules::parsePicture(". . v . . .\n. . T . . .\n. . . . . .\n. . . . . .\n. . ^ . . .\n");
  const auto reachable = reachableBoards(start, 100000);
  ASSERT_FALSE(reachable.empty());
  for (float frameTime : kFrameTimes)
    for (int delay = 0; delay <= maxDelay(frameTime); ++delay) {
      // The first tap runs to rest, the second retracts, the third comes `delay` frames later.
      const std::vector<TimedTap> taps{{{2, 4}, -1}, {{2, 4}, delay}, {{2, 0}, 0}};
      const std::string problem = playWhileMoving(start, taps, frameTime, reachable, 2);
      ASSERT_EQ(problem, "") << "third tap " << delay + 1 << " frames after the second";
    }
}

// A board for the motion soak: up to 6 pushers, 4 blocks and some walls, whose reachable states
// number at most `limit` (drawn again until one does); `reachable` gets them.
rules::Board motionBoard(std::mt19937& rng, std::size_t limit, std::map<std::string, rules::Board>& reachable) {
  std::uniform_int_distribution<int> cellDist(0, rules::kCellCount - 1);
  for (;;) {
    rules::Board b;
    auto freeCell = [&] {
      for (;;) {
        const rules::Cell c = rules::cellAt(cellDist(rng));
        if (b.isEmpty(c)) return c;
      }
    };
    const int walls = std::uniform_int_distribution<int>(0, 8)(rng);
    const int blocks = std::uniform_int_distribution<int>(1, 4)(rng);
    const int pushers = std::uniform_int_distribution<int>(2, 6)(rng);
    for (int i = 0; i < walls; ++i) b.setWall(freeCell());
    for (int i = 0; i < blocks; ++i) b.setBlock(freeCell());
    for (int i = 0; i < pushers; ++i)
      b.setPusher(freeCell(), static_cast<rules::Facing>(std::uniform_int_distribution<int>(0, 3)(rng)));
    b.setTarget(freeCell());
    reachable = reachableBoards(b, limit);
    if (!reachable.empty()) return b;
  }
}

// Plays `boards` seeded random boards with `taps` taps each, sent 0 to 10 frames apart whatever
// moves; after each board's taps the board must come to rest in a state that taps at rest reach,
// and take one more tap at rest as the rules do. Reports every failing board; returns the taps
// played.
int motionSoak(std::uint32_t seed, int boards, int taps, float frameTime) {
  std::mt19937 rng(seed);
  int played = 0, failures = 0;
  for (int n = 0; n < boards && failures < 200; ++n) {
    std::map<std::string, rules::Board> reachable;
    const rules::Board start = motionBoard(rng, 20000, reachable);
    const auto pushers = pusherCells(start);
    std::vector<TimedTap> sequence;
    for (int t = 0; t < taps; ++t) {
      // Mostly pushers, sometimes any cell (pushers move, so a pusher's start cell may be empty).
      const rules::Cell cell = std::uniform_int_distribution<int>(0, 9)(rng) < 9
                                   ? pushers[std::uniform_int_distribution<std::size_t>(0, pushers.size() - 1)(rng)]
                                   : rules::cellAt(std::uniform_int_distribution<int>(0, rules::kCellCount - 1)(rng));
      sequence.push_back({cell, std::uniform_int_distribution<int>(0, 10)(rng)});
    }
    const std::string problem = playWhileMoving(start, sequence, frameTime, reachable);
    played += taps;
    if (!problem.empty()) {
      ++failures;
      ADD_FAILURE() << "motion soak seed " << seed << ", board " << n << ", " << problem;
    }
  }
  return played;
}

// Motion taps per frame time: sized for CI (the sanitizer build runs about four times slower);
// PUSHERS_MOTION_TAPS asks for another number.
int motionTaps() {
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kByDefault = 2500;
#else
  constexpr int kByDefault = 10000;
#endif
  const char* asked = std::getenv("PUSHERS_MOTION_TAPS");
  return asked ? std::max(1, std::atoi(asked)) : kByDefault;
}

class MotionSoak : public ::testing::TestWithParam<float> {};

TEST_P(MotionSoak, AlwaysComesToRestInABoardThatTapsAtRestReach) {
  constexpr int kTapsPerBoard = 12;
  const float frameTime = GetParam();
  const int boards = (motionTaps() + kTapsPerBoard - 1) / kTapsPerBoard;
  const auto begin = std::chrono::steady_clock::now();
  const auto seed = static_cast<std::uint32_t>(std::lround(1.0f / frameTime));
  const int played = motionSoak(seed, boards, kTapsPerBoard, frameTime);
  std::printf("motion soak at %.4f s frames: %d taps on %d boards in %.1f s\n", static_cast<double>(frameTime), played,
              played / kTapsPerBoard, std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
}

INSTANTIATE_TEST_SUITE_P(AtThreeFrameTimes, MotionSoak, ::testing::Values(1.0f / 60.0f, 1.0f / 144.0f, 0.05f),
                         [](const ::testing::TestParamInfo<float>& p) {
                           return std::to_string(std::lround(1.0f / p.param)) + "_fps";
                         });

// A tip that meets another arm's extended tip head-on, after the piece that arm had shoved has
// gone, stops in the cell before it however its steps fall (here after a retraction moved them).
TEST(CrossCheck, ATipMeetingAnExtendedTipHeadOnStopsInTheCellBeforeIt) {
  const std::string board = "> . T . ^ <\n. . ^ ^ . .\n";
  for (float frameTime : {1.0f / 60.0f, 0.25f})
    expectSameAfterEveryTap(board, "5,1 3,0 3,0 2,0 2,0 0,1 0,1 0,1 0,1 0,1", frameTime);
}

// A tip stopped head-on by another arm's tip that sits back in its cell (0.70 from the pusher it
// had carried) must still end inside its own cell: reaching over the cell's edge, it is seen half
// a cell early by a block shoved towards it, which drops back to where it started. Here the up
// arm from (2,0) meets the down arm's tip, that arm goes back, and the block shoved down from
// (2,6) must land on (2,5); the same board upside down has the arms' roles swapped.
TEST(CrossCheck, ATipStoppedHeadOnStaysInItsCellSoAShovedBlockLandsBeforeIt) {
  struct Case {
    const char* board;
    const char* taps;
  };
  const Case cases[] = {
      {". . . . . .\n> T v . . .\n. . . . . .\n. . ^ > . <\n. . . . . .\n. . . . . .\n. . . . . .\n. . ^ . . .\n",
       "2,0 2,0 5,4 2,0 5,4 2,5 2,5 2,7 2,0 0,4 0,4 2,0 5,4 3,4 2,7 0,6 2,7"},
      {". . v . . .\n. . . . . .\n. . . . . .\n. . . . . .\n. . v > . <\n. . . . . .\n> T ^ . . .\n. . . . . .\n",
       "2,7 2,7 5,3 2,7 5,3 2,2 2,2 2,0 2,7 0,3 0,3 2,7 5,3 3,3 2,0 0,1 2,0"},
  };
  for (const Case& c : cases)
    for (float frameTime : {1.0f / 60.0f, 0.25f}) {
      SCOPED_TRACE(std::string(c.board) + "frame time " + std::to_string(frameTime));
      expectSameAfterEveryTap(c.board, c.taps, frameTime);
    }
}

TEST(CrossCheck, PhysicsAndGridRulesAgreeAtTheDefaultFrameTime) {
  EXPECT_EQ(crossCheck(1, 100, 30, 1.0f / 60.0f), 100 * 30);
}

TEST(CrossCheck, PhysicsAndGridRulesAgreeOnASlowDevice) {
  EXPECT_EQ(crossCheck(2, 100, 30, 0.25f), 100 * 30);
}

// Undo brings back the model's board before the tap, on random boards, in both modes and at both
// frame times (its replay runs many physics steps a frame whatever the frame time). Boards per
// case, each with 24 random taps and undos: the sanitizer build runs about four times slower, and
// every undo replays the taps before it.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kUndoBoards = 5;
#else
constexpr int kUndoBoards = 14;
#endif

TEST(CrossCheck, AnUndoRestoresTheRulesModelsBoardBeforeTheTapInChallengeMode) {
  EXPECT_GE(crossCheckUndo(3, kUndoBoards, 24, true, 1.0f / 60.0f), kUndoBoards);
}

TEST(CrossCheck, AnUndoRestoresTheRulesModelsBoardBeforeTheTapInRelaxedModeOnASlowDevice) {
  EXPECT_GE(crossCheckUndo(4, kUndoBoards, 24, false, 0.25f), kUndoBoards);
}

}  // namespace
