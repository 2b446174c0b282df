// pushers-levels run as a program on level files written for each test.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "mechanics/rules/level_text.h"
#include "mechanics/rules/picture.h"
#include "mechanics/rules/solver.h"
#include "tools/levels/level_set.h"
#include "tools/levels/puzzle_identity.h"

namespace {

namespace fs = std::filesystem;

// Runs the built pushers-levels binary through a shell and checks its exit status and pieces of
// its text for solve, verify, stats, generate and reorder. Tests write level files into the
// fixture's own folder with level() or write(), pass paths to runTool() and read the ToolRun that
// comes back. The statuses expected are 0 for success, 1 for bad arguments, unreadable input or a
// failed verification, 2 for a level without a solution and 3 for a search cut short. Several
// tests share the pictures and spell out their coordinates and optima.
struct ToolRun {
  // Stays -1 when the program could not be started or did not exit by itself, so such a run
  // matches none of the statuses the tests expect.
  int status = -1;
  std::string output;  // stdout and stderr together
};

// The arguments reach the shell unquoted, so spaces separate them and a path must not contain any.
ToolRun runTool(const std::string& arguments) {
  ToolRun r;
  const std::string command = std::string(PUSHERS_LEVELS_BINARY) + " " + arguments + " 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  // Reads to the end of the output before pclose: a program that fills the pipe would otherwise
  // wait for a reader, or be cut off while still writing.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.output.append(buffer, n);
  const int status = ::pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class PushersLevels : public testing::Test {
protected:
  void SetUp() override {
    // The random suffix keeps tests that run at the same time out of each other's folders.
    dir_ = fs::temp_directory_path() / ("pushers-levels-test-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes a level whose budget and stored solution are its optimum, unless given.
  fs::path level(const std::string& relative, const char* picture, int budget = -1, std::string solution = "?") {
    const rules::Board board = rules::parsePicture(picture);
    const rules::SolveResult best = rules::solve(board);
    // A negative budget stands for "not given", because 0 is a real argument: the unsolvable
    // levels pass it.
    if (budget < 0) budget = static_cast<int>(best.taps.size());
    std::string text = rules::writeLevel(budget, board, "test level", {});
    // The solution is appended as plain text rather than handed to writeLevel, so a test can store
    // taps that do not win. "?" means "not given", since an empty string has its own use: a level
    // with no stored solution.
    text += (solution == "?" ? rules::tapsText(best.taps) : solution) + "\n";
    return write(relative, text);
  }

  fs::path write(const std::string& relative, const std::string& text) {
    const fs::path path = dir_ / relative;
    fs::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the tool is started.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Every file under `root`, by path relative to it, with its text.
  static std::map<std::string, std::string> filesUnder(const fs::path& root) {
    // Keys are relative to the root, so two folders generated in different places compare equal
    // when their names and texts agree.
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
      if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = levels::readFile(e.path());
    return files;
  }

  fs::path dir_;
};

// Rows run from the top down while y counts up from the bottom row, so the pusher here is at 1,4.
// One tap slides the block from 2,4 onto the target at 3,4, where the wall stops it.
constexpr const char* kWorked = R"(. > T .o @ .
                                   . . . . . .
                                   . . . . . .
                                   . . . . . .
                                   . . . . . .)";
// The optimum is 3: 4,0 shoves the right block up out of the row, 4,0 again pulls the arm back out
// of the way, and 0,1 sends the left block to the target at 5,1.
constexpr const char* kRetract = R"(> T . . T .o
                                    . . . . ^ .)";
// The optimum is 2: 0,3 slides the block along its row to 5,3, then 5,0 shoves it up the last
// column to the target at 5,7.
constexpr const char* kTwoPushers = R"(. . . . . .o
                                       . . . . . .
                                       . . . . . .
                                       . . . . . .
                                       > . T . . .
                                       . . . . . .
                                       . . . . . .
                                       . . . . . ^)";
// The block can only slide along the bottom row, never up to the target at 5,1. That leaves three
// states: the start, the arm out with the block at 5,0, and the arm back with the block still
// there.
constexpr const char* kUnsolvable = R"(. . . . . .o
                                       > T . . . .)";

TEST_F(PushersLevels, SolvePrintsTheOptimalTapsAndTheirCount) {
  const ToolRun r = runTool("solve " + level("a.txt", kRetract).string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.substr(0, r.output.find('\n')), "4,0 4,0 0,1");
  EXPECT_NE(r.output.find("3 taps, optimal"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("states expanded"), std::string::npos) << r.output;
}

TEST_F(PushersLevels, SolveSaysWhenThereIsNoSolutionOrTheLimitIsHit) {
  const ToolRun none = runTool("solve " + level("none.txt", kUnsolvable, 0, "").string());
  EXPECT_EQ(none.status, 2) << none.output;
  EXPECT_NE(none.output.find("no solution: all 3 reachable states were searched"), std::string::npos) << none.output;

  // The shortest win is three taps deep, so a limit of two states ends the search before it can be
  // reached.
  const ToolRun limited = runTool("solve --limit 2 " + level("big.txt", kRetract).string());
  EXPECT_EQ(limited.status, 3) << limited.output;
  EXPECT_NE(limited.output.find("search limit hit"), std::string::npos) << limited.output;
}

TEST_F(PushersLevels, SolveRefusesBadInputWithAMessage) {
  const fs::path broken = write("broken.txt", "three\n");
  ToolRun r = runTool("solve " + broken.string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find(broken.string() + ": line 0 is not an integer"), std::string::npos) << r.output;

  r = runTool("solve " + (dir_ / "missing.txt").string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("cannot read"), std::string::npos) << r.output;

  // In turn: no command, no file, two files, a limit that is not a number, an unknown option and
  // an unknown command. A file that cannot be read also gives status 1, so the usage text is what
  // tells these apart.
  for (const char* args : {"", "solve", "solve a b", "solve --limit x a", "solve --frobnicate a", "explode"}) {
    r = runTool(args);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_NE(r.output.find("usage: pushers-levels"), std::string::npos) << args << "\n" << r.output;
  }
}

TEST_F(PushersLevels, VerifyPassesAGoodFolder) {
  level("Beginner/1.txt", kWorked);
  level("Beginner/2.txt", kRetract);
  level("Practice/1.txt", kTwoPushers);
  const ToolRun r = runTool("verify " + dir_.string() + " --jobs 2");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("all 3 level files pass"), std::string::npos) << r.output;
  // The three numbers are the least, median and greatest optimum. With optima 1 and 3 the median
  // is the lower middle value, 1. Having 2 of 150 puzzles is no failure as long as the numbering
  // has no gap.
  EXPECT_NE(r.output.find("Beginner      2 of 150    1 / 1 / 3"), std::string::npos) << r.output;
}

TEST_F(PushersLevels, VerifyNamesTheFilesOfEachFailure) {
  level("Beginner/1.txt", kWorked);
  const fs::path budget = level("Beginner/2.txt", kRetract, 4);
  const fs::path stored = level("Beginner/3.txt", kRetract, -1, "0,1 0,1 0,1");
  // This one does win, but slowly: the first 0,1 only brings the left block to 3,1 against the
  // right one, and the arm has to be pulled back and sent out again after the way is cleared. That
  // makes 5 taps instead of 3.
  const fs::path longer = level("Beginner/4.txt", kRetract, -1, "0,1 4,0 4,0 0,1 0,1");
  const fs::path none = level("Beginner/5.txt", kUnsolvable, 0, "");
  // "To" is a block that already stands on a target.
  const fs::path covered = level("Beginner/6.txt", "> To . . .o .", 1);
  std::string shifted = rules::writeLevel(1, rules::parsePicture(kWorked), "", rules::parseTaps("1,4"));
  // Doubles one space in the last empty row. The 11 characters replaced are six dots and five
  // spaces, so the pieces stay the same and only the spacing is irregular.
  shifted.replace(shifted.rfind(". . . . . ."), 11, ".  . . . . .");
  const fs::path irregular = write("Beginner/7.txt", shifted);
  level("Beginner/9.txt", kWorked);  // 8 is missing
  write("Mystery/1.txt", "");

  const ToolRun r = runTool("verify " + dir_.string());
  EXPECT_EQ(r.status, 1) << r.output;
  // Looks for the text anywhere in the output, so other failures may stand beside it. Where the
  // text holds "1 file" and then a path, it also proves that no second file fell under that
  // heading.
  const auto expectLine = [&](const std::string& text) {
    EXPECT_NE(r.output.find(text), std::string::npos) << "missing: " << text << "\n" << r.output;
  };
  expectLine("FAIL: budget (line 0) is not the optimal tap count: 1 file\n  " + budget.string() +
             ": budget 4, optimal 3");
  expectLine("FAIL: stored solution does not win: 1 file\n  " + stored.string());
  expectLine("FAIL: stored solution is not optimal: 1 file\n  " + longer.string() + ": 5 taps, optimal 3");
  expectLine("FAIL: no solution: 1 file\n  " + none.string());
  expectLine("FAIL: a target covered at load: 1 file\n  " + covered.string());
  expectLine("FAIL: rows without exactly 6 tokens: 1 file\n  " + irregular.string() + ": line 18");
  expectLine("puzzle 8 is missing");
  expectLine("Mystery: not a difficulty folder");
  expectLine("verify failed");
}

TEST_F(PushersLevels, StatsMeasuresEachDifficulty) {
  level("Beginner/1.txt", kWorked);
  level("Beginner/2.txt", kRetract);
  const ToolRun r = runTool("stats " + dir_.string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("Beginner: 2 files"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("  optimal taps      1 / 1 / 3"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("  pushers           1 / 1 / 2"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("decision measures (medians per difficulty)"), std::string::npos) << r.output;
  // kWorked leaves no choice; kRetract undoes its first push: the medians take the lower one.
  EXPECT_NE(r.output.find("Beginner           0.0     0.00          0         0       0      0      0        0"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("met     no board met twice: 0 repeats"), std::string::npos) << r.output;
}

TEST_F(PushersLevels, VerifyNamesAPuzzleMetAgainInAMirror) {
  const rules::Board board = rules::parsePicture(kRetract);
  level("Beginner/1.txt", kRetract);
  level("Beginner/2.txt", kWorked);
  const std::string image = rules::picture(levels::mirrored(board, true, true));
  // The copy goes into the later difficulty because the report names the later file as the repeat
  // and points back to the earlier one.
  const fs::path again = level("Practice/1.txt", image.c_str());
  const ToolRun r = runTool("verify " + dir_.string());
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("FAIL: the same puzzle as another, mirror images included: 1 file\n  " + again.string() +
                          ": as " + (dir_ / "Beginner/1.txt").string()),
            std::string::npos)
      << r.output;
}

TEST_F(PushersLevels, VerifyNamesARepeatedPlayGraphAndAWallThatDoesNotMatter) {
  level("Beginner/1.txt", kWorked);
  // The same puzzle one column to the left: not a mirror image, but the same play graph.
  const fs::path moved = level("Beginner/2.txt", "> T .o @ . .\n. . . . . .\n. . . . . .\n. . . . . .\n. . . . . .");
  // A wall beside the pusher that nothing ever runs into.
  const fs::path walled = level("Beginner/3.txt", "@ . . . . .\n> T . . T .o\n. . . . ^ .");
  const ToolRun r = runTool("verify " + dir_.string());
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("FAIL: the same play graph as another: 1 file\n  " + moved.string() + ": as " +
                          (dir_ / "Beginner/1.txt").string()),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("FAIL: a wall that does not matter and makes no trap: 1 file\n  " + walled.string() +
                          ": without the wall at 0,2 the optimum stays 3"),
            std::string::npos)
      << r.output;
  // The same repeat also shows up in the summary of goals, apart from the list of failures.
  EXPECT_NE(r.output.find("NOT MET no play graph met twice: 1 repeats"), std::string::npos) << r.output;
}

TEST_F(PushersLevels, VerifyWantsEveryPieceToMatterFromAmateurOn) {
  // The pusher in the corner takes no part in the one-tap solution.
  const char* idle = ". > T .o @ .\n. . . . . .\n. . . . . .\n. . . . . .\n. . . . . ^";
  level("Practice/1.txt", idle);
  // The same picture stands in both folders, and "1 file" below shows that Practice is exempt from
  // the rule. The exit status alone would prove little, since a repeated puzzle fails verification
  // too.
  const fs::path amateur = level("Amateur/1.txt", idle);
  const ToolRun r = runTool("verify " + dir_.string());
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("FAIL: a pusher or block that does not matter (from \"Amateur\" on): 1 file\n  " +
                          amateur.string() + ": without the pusher at 5,0 the optimum stays 1"),
            std::string::npos)
      << r.output;
}

TEST_F(PushersLevels, GenerateIsReproducibleFromItsSeedAndItsOutputVerifies) {
  const fs::path a = dir_ / "a", b = dir_ / "b", c = dir_ / "c";
  ToolRun r = runTool("generate " + a.string() + " --seed 7 --difficulty Amateur --count 4 --jobs 3");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("Amateur       4"), std::string::npos) << r.output;
  // Same seed as the first run but one thread instead of three, so a result that depended on how
  // threads interleave would show up as a difference.
  r = runTool("generate " + b.string() + " --seed 7 --difficulty Amateur --count 4 --jobs 1");
  ASSERT_EQ(r.status, 0) << r.output;
  ASSERT_EQ(runTool("generate " + c.string() + " --seed 8 --difficulty Amateur --count 4").status, 0);

  const std::map<std::string, std::string> first = filesUnder(a);
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first, filesUnder(b)) << "the same seed on other threads made other files";
  EXPECT_NE(first, filesUnder(c));
  const std::string one = first.at("Amateur/1.txt");
  // Cuts out the second line of the file, between its first and second line breaks.
  const std::string description = one.substr(one.find('\n') + 1, one.find('\n', one.find('\n') + 1) - one.find('\n') - 1);
  // 27 is the length of the expected opening, its final space included; change both together.
  EXPECT_EQ(description.substr(0, 27), "Amateur 1: optimal 6 taps, ") << description;
  EXPECT_NE(description.find(" choice bits, seed 7"), std::string::npos) << description;

  r = runTool("verify " + a.string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("all 4 level files pass"), std::string::npos) << r.output;

  // Putting the files in order again changes nothing: generate wrote them in its order.
  r = runTool("reorder " + b.string() + " --seed 7 --difficulty Amateur");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(filesUnder(b), first);

  // A second run replaces the difficulty's files rather than adding to them.
  ASSERT_EQ(runTool("generate " + a.string() + " --seed 7 --difficulty Amateur --count 2").status, 0);
  EXPECT_EQ(filesUnder(a).size(), 2u);
}

TEST_F(PushersLevels, GenerateRefusesWhatItCannotDo) {
  // In turn: an unknown difficulty, two folders, a count of zero and a seed that is not a number.
  for (const char* args : {"generate --difficulty Novice", "generate a b", "generate --count 0", "generate --seed x"}) {
    const ToolRun r = runTool(args);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_NE(r.output.find("usage: pushers-levels"), std::string::npos) << args << "\n" << r.output;
  }
}

}  // namespace
