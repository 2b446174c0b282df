// The level loader through the real puzzle scene: what a file places and where, the quirks of the
// format, the pusher numbers, and each way a load fails with the state it leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "board/tests/scene_fixture.h"
#include "engine/templates.h"
#include "engine/ui/text.h"

namespace board_test {
namespace {

// The file's lines (split at line feeds) and back.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1)
    lines.push_back(text.substr(start, lf - start));
  lines.push_back(text.substr(start));
  return lines;
}
std::string join(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  return text;
}
std::string withLine(const std::string& text, std::size_t line, const std::string& replacement) {
  auto lines = split(text);
  lines.at(line) = replacement;
  return join(lines);
}
std::string firstLines(const std::string& text, std::size_t count) {
  auto lines = split(text);
  lines.resize(count);
  return join(lines);
}
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}

class LoaderTest : public SceneTest {
protected:
  // Every placed board piece as "TAG (x,y)", sorted; pushers as "MACHINE <dir> (x,y)".
  std::vector<std::string> placed() const {
    std::vector<std::string> out;
    for (const char* tag : {"Target", "BLOCK", "WALL"})
      for (Cell c : cellsOf(tag)) {
        std::ostringstream s;
        s << tag << " " << c;
        out.push_back(s.str());
      }
    for (const ControlMachine* m : engine.findObjectsOfType<ControlMachine>()) {
      const engine::Vec3 p = m->gameObject().position();
      std::ostringstream s;
      s << "MACHINE " << "<>^v"[static_cast<int>(m->_DrawPush->MachineType)] << " "
        << Cell{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
      out.push_back(s.str());
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
};

const std::vector<std::string> kWorkedExamplePieces = {"BLOCK (2,4)", "MACHINE > (1,4)", "Target (3,4)", "WALL (4,4)"};

// ---------------------------------------------------------------- what a file places

TEST_F(LoaderTest, TheWorkedExamplePlacesItsFourPiecesAndTellsTheController) {
  serve("Beginner", 1, fixtureLevel("worked_example"));
  open();
  const LoadTextFile& l = loader();
  EXPECT_EQ(l.filetext, "levels/Beginner/1");
  EXPECT_EQ(l.FileName, "Beginner");
  EXPECT_EQ(l.level, 1);
  EXPECT_EQ(l.maxMove, 3);
  EXPECT_EQ(l.tempCountTarget, 48);
  ASSERT_EQ(l.listTarget.size(), 48u);
  ASSERT_EQ(l.listmap.size(), 48u);
  EXPECT_EQ(l.listTarget[6 * 4 + 3], "T");
  EXPECT_EQ(l.listmap[6 * 4 + 1], ">");
  EXPECT_EQ(l.listmap[6 * 4 + 2], "T");
  EXPECT_EQ(l.listmap[6 * 4 + 4], "@");
  EXPECT_EQ(l.idmachine, 1);
  EXPECT_EQ(placed(), kWorkedExamplePieces);
  for (const char* tag : {"Target", "MACHINE", "BLOCK", "WALL"})
    for (engine::GameObject* o : engine.findObjectsWithTag(tag)) {
      EXPECT_EQ(o->position().z, 0.0f) << tag;
      EXPECT_EQ(o->rotation(), 0.0f) << tag;
    }
  EXPECT_EQ(engine.findObjectsWithTag("WALL_OUTSIZE").size(), 32u) << "the permanent border";
  EXPECT_EQ(armAt({1, 4}).id, 0);

  GameController& gc = controller();
  EXPECT_EQ(gc.txtLevel->text, "Puzzle 1");
  EXPECT_EQ(gc.txtNamelevel->text, "Beginner");
  EXPECT_EQ(gc.txtRecord->text, "Best:0");
}

// Each variant of a file loads exactly like the file itself. The second board has pieces in its
// last column, where a carriage return left on a row would stick to a token.
TEST_F(LoaderTest, VariantsOfAFileLoadExactlyLikeIt) {
  const std::string bases[] = {
      fixtureLevel("worked_example"),
      levelText(3, {{7, "v . . . . <"}, {4, ". > T . . @"}, {0, "^ . . . . T"}}, {{5, 7}, {3, 4}, {5, 0}})};
  const auto variants = [](const std::string& base) {
    std::string spaced = withLine(base, 0, " +3\t");
    for (std::size_t line : {2u, 5u, 9u, 11u, 14u, 18u}) {
      // Tab and space in front; a no-break space and an ideographic space behind.
      spaced = withLine(spaced, line, "\t " + split(spaced)[line] + " \xC2\xA0\xE3\x80\x80");
    }
    const std::string chatty =
        withLine(withLine(base, 1, "@ > T v < ^"), 10, "T T T T T T") + "@ @ @ @ @ @\n< < < < < <\n";
    return std::vector<std::pair<const char*, std::string>>{
        {"carriage return + line feed line ends", replaceAll(base, "\n", "\r\n")},
        {"a UTF-8 byte-order mark before line 0", "\xEF\xBB\xBF" + base},
        {"white space around the budget and the rows", spaced},
        {"text on lines 1 and 10 and after line 18", chatty},
        {"no line feed after line 18", base.substr(0, base.size() - 1)},
    };
  };
  // Puzzle 1 is the first file, then its variants, then the second file and its variants.
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::string& base : bases) {
    files.emplace_back("", base);
    for (const auto& [name, text] : variants(base)) files.emplace_back(name, text);
  }
  for (std::size_t i = 0; i < files.size(); ++i) serve("Beginner", static_cast<int>(i) + 1, files[i].second);
  open({.puzzle = 1, .highestUnlocked = static_cast<int>(files.size())});
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i > 0) {
      ASSERT_TRUE(click("btnNext"));
    }
    frame();
    const std::string& name = files[i].first;
    if (name.empty()) expected = placed();
    EXPECT_EQ(loader().level, static_cast<int>(i) + 1);
    EXPECT_EQ(loader().maxMove, 3) << name;
    EXPECT_EQ(loader().tempCountTarget, 48) << name;
    EXPECT_EQ(loader().listmap.size(), 48u) << name;
    EXPECT_EQ(placed(), expected) << name;
  }
  EXPECT_EQ(expected.size(), 10u) << "the second board";
  EXPECT_FALSE(log.contains("exception"));
}

TEST_F(LoaderTest, ARowWithTwoAdjacentSpacesShiftsEveryLaterCellByOne) {
  serve("Beginner", 1, fixtureLevel("seven_tokens"));
  open();
  // Row y=4 reads ". >  T . @ .": its empty third token lands on (2,4), so the block moves to
  // (3,4), the wall to (5,4), the row's last "." to (0,5) and the top row's "@" from (0,7) to (1,7);
  // the 49th token is ignored.
  EXPECT_EQ(placed(), sorted({"MACHINE > (1,4)", "BLOCK (3,4)", "WALL (5,4)", "WALL (1,7)", "Target (5,0)"}));
  EXPECT_EQ(loader().listmap.size(), 49u);
  EXPECT_EQ(loader().listmap[6 * 4 + 2], "");
  EXPECT_EQ(loader().tempCountTarget, 48);
}

TEST_F(LoaderTest, TokensAreCaseSensitiveAndAnythingElsePlacesNothing) {
  serve("Beginner", 1, fixtureLevel("lower_case"));
  open();
  EXPECT_EQ(loader().tempCountTarget, 48);
  EXPECT_TRUE(placed().empty()) << ::testing::PrintToString(placed());
  EXPECT_EQ(loader().idmachine, 0) << "a board without pushers hands out no number";
  EXPECT_FALSE(log.contains("exception"));
}

TEST_F(LoaderTest, PusherNumbersRiseInVisitingOrderAndContinueAfterReloads) {
  // Written top row first, numbered bottom row first, left to right.
  serve("Beginner", 1, levelText(4, {{6, ". . v . . ."}, {2, "^ . . . . >"}, {0, ". . . . < ."}}));
  open();
  const Cell order[] = {{4, 0}, {0, 2}, {5, 2}, {2, 6}};
  for (int load = 0; load < 3; ++load) {
    if (load) {
      ASSERT_TRUE(click("btnRestart"));
    }
    frame();
    for (int i = 0; i < 4; ++i) {
      const int expected = 4 * load + i;
      engine::GameObject* body = pieceAt("MACHINE", order[i]);
      ASSERT_NE(body, nullptr) << order[i];
      EXPECT_EQ(part<ControlMachine>(body).id, expected) << "load " << load << ", pusher " << order[i];
      EXPECT_EQ(armAt(order[i]).id, expected) << "the arm copies its body's number";
    }
    EXPECT_EQ(loader().idmachine, 4 * load + 4);
    EXPECT_EQ(engine.findObjectsWithTag("MACHINE").size(), 4u);
  }
}

TEST_F(LoaderTest, ThePuzzleNumberInThePathIsNotZeroPadded) {
  serve("Expert", 10, fixtureLevel("worked_example"));
  open({.difficulty = "Expert", .puzzle = 10});
  EXPECT_EQ(loader().filetext, "levels/Expert/10");
  EXPECT_EQ(loader().tempCountTarget, 48);
  EXPECT_EQ(controller().txtLevel->text, "Puzzle 10");
}

TEST_F(LoaderTest, ATargetAndABlockOnOneCellAreAWinRightAfterLoading) {
  serve("Beginner", 1, levelText(2, {{4, ". . . T . ."}}, {{3, 4}}));
  open();
  EXPECT_TRUE(controller().isWin);
  EXPECT_TRUE(shown(controller().WinPanel));
  EXPECT_EQ(store().getStarInLevel("Beginner", 1), 3);
}

// ---------------------------------------------------------------- failures

// The worked example with a budget of 9, which tells a budget read from a broken file (9) from one
// left over from the puzzle before (3).
std::string brokenBase() { return withLine(fixtureLevel("worked_example"), 0, "9"); }

struct Failure {
  const char* row;
  std::optional<std::string> file;  // none: the resource does not exist
  std::string logged;               // part of the error the engine logs
  int maxMove;                      // 3: unchanged, 9: read
  bool told;                        // the controller was told of puzzle 5
  std::size_t targetTokens, mapTokens;
  int cellsVisited;
  std::vector<std::string> placed;
  int idmachine;
  bool pushUpMissing = false;
};

// Test names and failure messages name the row.
void PrintTo(const Failure& f, std::ostream* out) { *out << f.row; }

class LoaderFailure : public LoaderTest, public ::testing::WithParamInterface<Failure> {};

// Puzzle 4 (the worked example) loads; NextClick asks for puzzle 5, which fails. The handler ends
// there (no interstitial, no event), the state matches the failure table, and the scene runs on:
// the previous control brings puzzle 4 back and it plays to a win.
TEST_P(LoaderFailure, LeavesTheTablesStateAndTheSceneRunsOn) {
  const Failure& f = GetParam();
  serve("Beginner", 4, fixtureLevel("worked_example"));
  if (f.file) serve("Beginner", 5, *f.file);
  if (f.pushUpMissing)
    engine.templates().add("machine/PushUp 1", [](engine::GameObject&) {
      throw engine::TemplateError("no object template at 'machine/PushUp 1'");
    });
  open({.puzzle = 4, .highestUnlocked = 5, .ads = true, .analytics = true});
  ASSERT_EQ(loader().tempCountTarget, 48);

  ASSERT_TRUE(click("btnNext"));
  frame();
  const LoadTextFile& l = loader();
  EXPECT_EQ(l.filetext, "levels/Beginner/5");
  EXPECT_EQ(l.level, 5);
  EXPECT_EQ(l.maxMove, f.maxMove);
  EXPECT_EQ(controller().txtLevel->text, f.told ? "Puzzle 5" : "Puzzle 4");
  EXPECT_EQ(l.listTarget.size(), f.targetTokens);
  EXPECT_EQ(l.listmap.size(), f.mapTokens);
  EXPECT_EQ(l.tempCountTarget, f.cellsVisited);
  EXPECT_EQ(placed(), sorted(f.placed));
  EXPECT_EQ(l.idmachine, f.idmachine);
  EXPECT_EQ(log.count("exception in onClick"), 1);
  EXPECT_TRUE(log.contains(f.logged)) << (log.lines().empty() ? "" : log.lines().back().text);
  EXPECT_EQ(ads->interstitials, 0) << "NextClick went on after the failed load";
  EXPECT_TRUE(analytics->events.empty()) << "NextClick went on after the failed load";

  store().setMoves(2);
  frame();
  EXPECT_EQ(controller().txtMoves->text, "Moves:2") << "the controller's frame work stopped";
  ASSERT_TRUE(click("btnPreview"));
  frame();
  EXPECT_EQ(loader().tempCountTarget, 48);
  EXPECT_EQ(placed(), kWorkedExamplePieces);
  EXPECT_TRUE(tap(kWinningTap));
  EXPECT_TRUE(controller().isWin);
}

const std::vector<std::string> kPuzzle5Start = {"Target (3,4)", "MACHINE > (1,4)", "BLOCK (2,4)", "WALL (4,4)"};

INSTANTIATE_TEST_SUITE_P(
    EveryRowOfTheTable, LoaderFailure,
    ::testing::Values(
        Failure{"no text resource", std::nullopt, "no text resource at 'levels/Beginner/5'", 3, false, 0, 0, 0, {}, 1},
        Failure{"line 0 is not an integer", withLine(brokenBase(), 0, "nine"), "is not an integer", 3, false, 0, 0, 0, {}, 1},
        // A long line 0 is quoted cut, on one line.
        Failure{"a long line 0", withLine(brokenBase(), 0, "x\t" + std::string(5000, 'y')),
                "is not an integer: 'x\\t" + std::string(77, 'y') + "\xe2\x80\xa6'", 3, false, 0, 0, 0, {}, 1},
        Failure{"fewer than 10 lines", firstLines(brokenBase(), 9), "no line 9", 9, true, 0, 0, 0, {}, 1},
        Failure{"10 to 18 lines", firstLines(brokenBase(), 15), "no line 18", 9, true, 48, 0, 0, {}, 1},
        // The top map row has 5 tokens: cell 47's target is placed, then its map token is missing.
        Failure{"a map layer of 47 tokens",
                withLine(withLine(brokenBase(), 11, ". . . . ."), 2, ". . . . . T"), "only 47 tokens", 9, true, 48, 47,
                47, {"Target (3,4)", "MACHINE > (1,4)", "BLOCK (2,4)", "WALL (4,4)", "Target (5,7)"}, 2},
        // The top target row has 5 tokens: cell 47 fails before its wall is placed.
        Failure{"a target layer of 47 tokens",
                withLine(withLine(brokenBase(), 2, ". . . . ."), 11, ". . . . . @"), "only 47 tokens", 9, true, 47, 48,
                47, kPuzzle5Start, 2},
        // The pusher facing up at (0,5) (cell 30) cannot be placed; the block at (0,6) never is.
        Failure{"a missing object template",
                withLine(withLine(brokenBase(), 13, "^ . . . . ."), 12, "T . . . . ."),
                "no object template at 'machine/PushUp 1'", 9, true, 48, 48, 30, kPuzzle5Start, 2, true}),
    [](const ::testing::TestParamInfo<Failure>& p) {
      std::string name;
      for (char c : std::string(p.param.row)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST_F(LoaderTest, WithNoControllerTheLoadStopsAfterTheBudgetAndTheSceneRunsOn) {
  engine.registerScene("LoaderOnly", [](engine::Engine& e) { e.createObject("LoadTextFile").addComponent<LoadTextFile>(); });
  serve("Beginner", 1, brokenBase());
  store().NameMode = "Beginner";
  store().levelcurrent = 1;
  engine.loadSceneNow("LoaderOnly");
  frames(5);
  const LoadTextFile& l = loader();
  EXPECT_EQ(l.filetext, "levels/Beginner/1");
  EXPECT_EQ(l.maxMove, 9);
  EXPECT_TRUE(l.listTarget.empty());
  EXPECT_TRUE(l.listmap.empty());
  EXPECT_EQ(l.tempCountTarget, 0);
  EXPECT_TRUE(placed().empty());
  EXPECT_EQ(log.count("exception in onStart of 'LoadTextFile'"), 1);
  EXPECT_TRUE(log.contains("GameController"));
  EXPECT_EQ(engine.time().frameCount, 5);
}

}  // namespace
}  // namespace board_test
