// pushers-sim run as a program with taps on the command line: a bare tap waits for the board to
// come to rest, a timed tap X,Y+N sends the next one N frames later whatever moves, and the board
// is at rest after the last tap either way; "undo" takes back the last accepted tap, and --hint
// reports the next optimal tap and whether no win is left, as the grid rules say.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "mechanics/rules/level_text.h"
#include "mechanics/rules/picture.h"
#include "mechanics/rules/rules.h"
#include "mechanics/rules/solver.h"

namespace {

namespace fs = std::filesystem;

struct SimRun {
  int status = -1;
  nlohmann::json out;  // stdout, when it is JSON
  std::string err;
};

class SimTaps : public testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pushers-sim-test-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
    level_ = dir_ / "level.txt";
    // A pusher whose arm crosses the whole bottom row, and a block pushed against a wall.
    std::ofstream(level_, std::ios::binary)
        << rules::writeLevel(3, rules::parsePicture("> . . . . .\n. . . . . .\n> . . . . .o"), "sim test", {});
  }
  void TearDown() override { fs::remove_all(dir_); }

  SimRun sim(const std::string& taps) {
    SimRun r;
    const fs::path err = dir_ / "stderr.txt";
    const std::string command = std::string(PUSHERS_SIM_BINARY) + " " + level_.string() + " " + taps + " 2>" + err.string();
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = nlohmann::json::parse(out, nullptr, false);
    std::ifstream in(err);
    std::ostringstream text;
    text << in.rdbuf();
    r.err = text.str();
    return r;
  }

  static std::vector<bool> accepted(const SimRun& r) {
    std::vector<bool> out;
    for (const auto& t : r.out["taps"]) out.push_back(t["accepted"].get<bool>());
    return out;
  }

  fs::path dir_;
  fs::path level_;
};

TEST_F(SimTaps, ABareTapWaitsForRestAndATimedOneDoesNot) {
  // At rest the second tap calls the arm back; sent in the next frame it meets the arm still
  // extending and is dropped; sent 200 frames later it finds the arm at rest again.
  const struct {
    const char* taps;
    std::vector<bool> accepted;
    const char* bottomRow;
  } cases[] = {
      {"0,0 0,0", {true, true}, "> . . . . ."},
      {"0,0+0 0,0", {true, false}, "> = = = = ="},
      {"0,0+200 0,0", {true, true}, "> . . . . ."},
      {"0,0+0", {true}, "> = = = = ="},           // the last tap still runs to rest
      {"0,0+0 0,2+3", {true, false}, "> = = = = ="},  // one arm extends at a time
  };
  for (const auto& c : cases) {
    const SimRun r = sim(c.taps);
    ASSERT_EQ(r.status, 0) << c.taps << "\n" << r.err;
    EXPECT_EQ(accepted(r), c.accepted) << c.taps;
    EXPECT_EQ(r.out["board"][7], c.bottomRow) << c.taps;
  }
}

TEST_F(SimTaps, RefusesMalformedTimedTaps) {
  for (const char* taps : {"1,1+", "1,1+-2", "1,1+x", "1,1+1.5", "1,1+100001", "+3", "1,1+2+3"}) {
    const SimRun r = sim(taps);
    EXPECT_EQ(r.status, 2) << taps;
    EXPECT_NE(r.err.find("usage: pushers-sim"), std::string::npos) << taps << "\n" << r.err;
  }
}

TEST_F(SimTaps, AnUndoCannotBeTimed) {
  const SimRun r = sim("0,0 undo+2");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("undo"), std::string::npos) << r.err;
}

// One block to bring onto the target at (3,0): the down-pusher's arm must first stand in (4,0) as
// a stop; shoving the block first sends it to the corner, a dead end.
constexpr const char* kStopFirst = R"(. . . . v .
                                      > T . .o . .)";

class SimUndoHint : public SimTaps {
protected:
  void SetUp() override {
    SimTaps::SetUp();
    std::ofstream(level_, std::ios::binary) << rules::writeLevel(2, rules::parsePicture(kStopFirst), "sim test", {});
  }
  // The JSON for these arguments; fails the test on an exit status other than 0.
  nlohmann::json json(const std::string& arguments) {
    const SimRun r = sim(arguments);
    EXPECT_EQ(r.status, 0) << arguments << "\n" << r.err;
    return r.out;
  }
  // The board the rules model reaches with `taps`, in the sim's rows.
  static nlohmann::json modelRows(const std::string& taps) {
    rules::Board b = rules::parsePicture(kStopFirst);
    for (const rules::Tap& t : rules::parseTaps(taps)) rules::applyTap(b, t);
    return rules::simRows(b);
  }
};

TEST_F(SimUndoHint, AnUndoTakesBackTheLastAcceptedTapWithItsArm) {
  const nlohmann::json relaxed = json("--mode relaxed 4,1 undo 0,0 undo");
  EXPECT_EQ(relaxed["board"], modelRows("")) << relaxed.dump();
  EXPECT_EQ(relaxed["arms"], nlohmann::json::array());
  EXPECT_EQ(relaxed["moves"], 0) << "in relaxed mode the count goes back with each undo";
  EXPECT_EQ(relaxed["taps"][1], nlohmann::json({{"undo", true}, {"accepted", true}}));

  const nlohmann::json stuck = json("0,0 undo");
  EXPECT_EQ(stuck["board"], modelRows("")) << "the block comes back from the corner";
  EXPECT_EQ(stuck["moves"], 1) << "in challenge mode an undo does not lower the count";

  const nlohmann::json retracted = json("4,1 4,1 undo");
  EXPECT_EQ(retracted["board"], modelRows("4,1"));
  EXPECT_EQ(retracted["arms"], nlohmann::json::array({{{"x", 4}, {"y", 1}, {"tip", {4, 0}}}})) << retracted.dump();

  EXPECT_EQ(json("undo")["taps"][0]["accepted"], false) << "there was no tap to take back";
}

TEST_F(SimUndoHint, HintNamesTheNextOptimalTapOrNoneAtADeadEnd) {
  ASSERT_EQ(rules::tapsText(rules::solve(rules::parsePicture(kStopFirst)).taps), "4,1 0,0");
  const nlohmann::json fresh = json("--hint");
  EXPECT_EQ(fresh["hint"], nlohmann::json::array({4, 1}));
  EXPECT_EQ(fresh["deadEnd"], false);
  EXPECT_EQ(json("--hint 4,1")["hint"], nlohmann::json::array({0, 0}));

  const nlohmann::json stuck = json("--hint 0,0");
  EXPECT_EQ(stuck["hint"], nullptr) << stuck.dump();
  EXPECT_EQ(stuck["deadEnd"], true);

  const nlohmann::json won = json("--hint 4,1 0,0");
  EXPECT_EQ(won["win"], true);
  EXPECT_EQ(won["hint"], nullptr) << "nothing is left to do on a won board";
  EXPECT_EQ(won["deadEnd"], false);

  EXPECT_FALSE(json("").contains("hint")) << "without --hint the JSON is as before";
}

}  // namespace
