// pushers-sim --play-solution run as a program: stored solutions replayed through the real puzzle
// scene, one file or a folder on several threads, and the files whose solution fails named.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "mechanics/rules/level_text.h"
#include "mechanics/rules/picture.h"
#include "tools/levels/level_set.h"

namespace {

namespace fs = std::filesystem;

// Replays stored solutions with the built pushers-sim binary and checks its exit status, its
// report and its error text. Tests write levels with level(), which takes budget and taps as given
// without solving, so wrong ones can be stored on purpose; sim() then runs the program and returns
// a SimRun. Status 0 means that each replayed solution won with three stars, 1 that some did not,
// and 2 that the options were refused. A single file's failure is looked for on stderr, a folder's
// on stdout.
struct SimRun {
  int status = -1;
  std::string out;  // stdout
  std::string err;  // stderr
};

class SolutionReplay : public testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pushers-replay-test-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  SimRun sim(const std::string& arguments) {
    SimRun r;
    // Kept beside the "levels" folder, not inside it, so a folder replay never comes across it.
    // Each run overwrites it.
    const fs::path err = dir_ / "stderr.txt";
    const std::string command = std::string(PUSHERS_SIM_BINARY) + " " + arguments + " 2>" + err.string();
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after pclose has waited for the program to end, so the error text is complete.
    r.err = levels::readFile(err);
    return r;
  }

  // A level of the folder under test with the given budget and stored taps.
  fs::path level(const std::string& relative, const char* picture, int budget, const std::string& taps) {
    const fs::path path = dir_ / "levels" / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << rules::writeLevel(budget, rules::parsePicture(picture), "replay test",
                                                               rules::parseTaps(taps));
    return path;
  }

  fs::path dir_;
};

constexpr const char* kRetract = R"(> T . . T .o
                                    . . . . ^ .)";
constexpr const char* kTwoPushers = R"(. . . . . .o
                                       . . . . . .
                                       . . . . . .
                                       . . . . . .
                                       > . T . . .
                                       . . . . . .
                                       . . . . . .
                                       . . . . . ^)";

TEST_F(SolutionReplay, OneFileWinsWithItsStoredMovesAndThreeStars) {
  const SimRun r = sim("--play-solution " + level("Beginner/1.txt", kRetract, 3, "4,0 4,0 0,1").string());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("{\"budget\": 3, \"moves\": 3, \"win\": true, \"stars\": 3, \"gold\": 250"), std::string::npos)
      << r.out;
}

TEST_F(SolutionReplay, OneFileThatFailsSaysWhy) {
  // The right taps in the wrong order: 0,1 comes first and leaves the left block at 3,1 against
  // the right one. Clearing the way afterwards does not move it on to 5,1.
  const fs::path wrong = level("Beginner/1.txt", kRetract, 3, "0,1 4,0 4,0");
  SimRun r = sim("--play-solution " + wrong.string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(wrong.string() + ": not won after its 3 taps"), std::string::npos) << r.err;

  // These taps do win, but 3 moves against a budget of 1 earn one star, and a replay passes only
  // with three.
  const fs::path overBudget = level("Beginner/2.txt", kRetract, 1, "4,0 4,0 0,1");
  r = sim("--play-solution " + overBudget.string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(overBudget.string() + ": rated 1 star (3 moves, budget 1)"), std::string::npos) << r.err;
}

TEST_F(SolutionReplay, AFolderOnSeveralThreadsNamesEachFileThatFails) {
  level("Beginner/1.txt", kRetract, 3, "4,0 4,0 0,1");
  level("Beginner/2.txt", kTwoPushers, 2, "0,3 5,0");
  level("Practice/1.txt", kTwoPushers, 2, "0,3 5,0");
  // The arm from 5,0 goes up the empty last column first, so the block pushed along its row stops
  // short of that column and is never lifted.
  const fs::path wrong = level("Practice/2.txt", kTwoPushers, 2, "5,0 0,3");
  // The second 0,3 only pulls the arm back and 5,0 then wins, so the win comes at tap 3 and the
  // fourth is left over.
  const fs::path tooLong = level("Practice/3.txt", kTwoPushers, 3, "0,3 0,3 5,0 0,0");
  const fs::path levels = dir_ / "levels";

  SimRun r = sim("--play-solution " + levels.string() + " --jobs 3");
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  // The stored taps add up to 3 + 2 + 2 + 2 + 4 = 13.
  EXPECT_NE(r.out.find("replayed 5 stored solutions (13 taps) through the puzzle scene"), std::string::npos) << r.out;
  // One string holds both failures, so their order is checked as well: it must follow the file
  // names, whichever thread finishes first.
  EXPECT_NE(r.out.find("FAIL: 2 of 5 do not win with their stored move count and three stars\n"
                       "  " + wrong.string() + ": not won after its 2 taps\n"
                       "  " + tooLong.string() + ": won after 3 of its 4 taps\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("Beginner/1.txt"), std::string::npos) << r.out;

  fs::remove(wrong);
  fs::remove(tooLong);
  r = sim("--play-solution " + levels.string() + " --jobs 2");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("all 3 win with their stored move counts and three stars"), std::string::npos) << r.out;
}

TEST_F(SolutionReplay, ASeededSampleTakesTheSameFilesEachTime) {
  // Every other file fails, so the report names the sample's failing files.
  for (int n = 1; n <= 8; ++n)
    level("Beginner/" + std::to_string(n) + ".txt", kTwoPushers, 2, n % 2 ? "0,3 5,0" : "5,0 0,3");
  const auto sample = [&](int seed) {
    const SimRun r = sim("--play-solution " + (dir_ / "levels").string() + " --sample 4 --seed " + std::to_string(seed));
    // A sample may happen to hold only winning files, so the status is checked against the report
    // rather than against a fixed value.
    EXPECT_EQ(r.status == 0, r.out.find("FAIL") == std::string::npos) << r.out;
    EXPECT_NE(r.out.find("replayed 4 stored solutions (8 taps)"), std::string::npos) << r.out;
    return r.out.substr(r.out.find('\n') + 1);  // the report without its timing line
  };
  EXPECT_EQ(sample(9), sample(9));
  bool differs = false;
  // One other seed is not enough: it may draw the same failing files as seed 9, and the report
  // would not show the difference. The loop stops at the first seed that differs.
  for (int seed = 10; seed < 20 && !differs; ++seed) differs = sample(seed) != sample(9);
  EXPECT_TRUE(differs) << "ten seeds took the same sample";
}

TEST_F(SolutionReplay, RefusesOptionsThatDoNotApply) {
  const std::string file = level("Beginner/1.txt", kRetract, 3, "4,0 4,0 0,1").string();
  // In turn: taps given besides the stored ones, a mode, threads for a single file, and a sample
  // without a replay. Status 2 keeps a refusal apart from a solution that fails, which gives 1.
  for (const std::string& args : {"--play-solution " + file + " 1,1", "--play-solution --mode relaxed " + file,
                                  "--play-solution --jobs 2 " + file, "--sample 3 " + file}) {
    const SimRun r = sim(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("usage: pushers-sim"), std::string::npos) << args << "\n" << r.err;
  }
}

}  // namespace
