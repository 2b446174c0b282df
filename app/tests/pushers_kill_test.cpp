// A kill campaign on the real window: the game (under xvfb-run, from ctest) plays "Beginner" in
// challenge mode on one data folder and is SIGKILLed again and again at a random moment of a
// randomly chosen stage: the start screen, the selection screens, the loading panel, the middle
// of a puzzle, the win panel, or just after the win panel's OK. After every kill the store file
// passes SQLite's integrity check; the next start succeeds on the same folder without setting the
// file aside; and every win the game confirmed (its win panel shown) before the kill is still
// recorded as solved, with its stars; and the gold is exactly that of the first solves recorded.
//
// Arguments: the pushers binary, then optionally the number of kills (default 20) and the seed
// (default 17).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/game_driver.h"

namespace {

using namespace game_driver;
using namespace std::chrono_literals;

std::string gPushers;
int gKills = 20;
unsigned gSeed = 17;

const fs::path kRoot = fs::path(PUSHERS_BINARY_DIR) / "pushers-kill";
const fs::path kData = kRoot / "data";
const fs::path kServices = kRoot / "services.json";
constexpr int kFirstSolveGold = 250;

// --- the store file, read as it lies after a kill

struct StoreFile {
  std::string integrity;
  std::map<std::string, std::int64_t> numbers;
  std::int64_t number(const std::string& key) const {
    const auto found = numbers.find(key);
    return found == numbers.end() ? 0 : found->second;
  }
};

StoreFile readStore(const fs::path& file) {
  StoreFile out;
  sqlite3* db = nullptr;
  // Read only: the file and its log stay as the kill left them, for the next start to recover.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
    return out;
  }
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
  while (sqlite3_step(statement) == SQLITE_ROW)
    out.integrity += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  sqlite3_finalize(statement);
  sqlite3_prepare_v2(db, "SELECT key, value FROM store WHERE typeof(value) = 'integer'", -1, &statement, nullptr);
  while (sqlite3_step(statement) == SQLITE_ROW)
    out.numbers[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] = sqlite3_column_int64(statement, 1);
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return out;
}

std::string solvedKey(int n) { return "Beginner_" + std::to_string(n) + "_status"; }
std::string starKey(int n) { return "Beginner_" + std::to_string(n) + "level_Star"; }
std::string unlockKey(int n) { return "Beginner" + std::to_string(n) + "isunlock"; }

// The puzzle to play next: the lowest unlocked one not yet solved (puzzle 1 when all are).
int nextPuzzle(const StoreFile& store) {
  for (int n = 1; n <= 75; ++n)
    if (store.number(unlockKey(n)) != 0 && store.number(solvedKey(n)) != 1) return n;
  return 1;
}

bool setAside() {
  for (const auto& f : fs::directory_iterator(kData))
    if (f.path().filename().string().find(".damaged-") != std::string::npos) return true;
  return false;
}

// --- the stages a kill may come in

enum class Stage { Start, Selection, Loading, Play, WinPanel, AfterOk };
const char* const kStageNames[] = {"start screen", "selection", "loading", "play", "win panel", "after OK"};

// Plays puzzle `n` from the start screen up to `stage`; true when the game confirmed the win on
// the way (its win panel shown).
bool playUpTo(Game& game, Stage stage, int n, const StoredLevel& level) {
  const json start = game.waitFor("start", [](const json& d) {
    return d["scene"] == "StartScene" && shown(d, "Canvas/btnChallenger");
  });
  if (start.empty() || stage == Stage::Start) return false;
  json difficulties;
  const json sets = openBeginnerSets(game, "kill", &difficulties);
  if (sets.empty()) return false;
  const json puzzles = openFirstSet(game, "kill", sets);
  const json* button = buttonShowing(puzzles, "txtLevel", std::to_string(n));
  if (!button || stage == Stage::Selection) return false;
  game.click(button, "puzzle " + std::to_string(n));
  if (stage == Stage::Loading) return false;

  json board = game.waitFor("puzzle", [](const json& d) {
    return d["scene"] == "GameScene" && hidden(d, "Canvas/FateOut") && hidden(d, "Canvas/WinPanel");
  });
  if (shown(board, "Canvas/ExitPanel/btnClose")) {
    game.click(element(board, "Canvas/ExitPanel/btnClose"), "the help's Play");
    board = game.waitFor("puzzle", [](const json& d) { return hidden(d, "Canvas/ExitPanel") && d["timeScale"] == 1.0; });
  }
  board = game.waitFor("board", [](const json&) { return true; }, boardPose);
  std::uniform_int_distribution<std::size_t> cut(0, level.solution.size() - 1);
  static std::mt19937 random(gSeed);
  const std::size_t taps = stage == Stage::Play ? cut(random) : level.solution.size();
  for (std::size_t i = 0; i < taps; ++i) {
    const json* pusher = pusherOn(board, level.solution[i]);
    if (!pusher) {
      ADD_FAILURE() << "no pusher for tap " << i + 1 << " of puzzle " << n;
      return false;
    }
    game.click((*pusher)["window"][0].get<double>(), (*pusher)["window"][1].get<double>());
    if (i + 1 == level.solution.size()) break;
    const std::string moves = "Moves:" + std::to_string(i + 1);
    board = game.waitFor("tap", [&](const json& d) { return textOf(d, "Canvas/txtMoves") == moves; }, boardPose);
  }
  if (stage == Stage::Play) return false;
  const json win = game.waitFor("win", [](const json& d) { return shown(d, "Canvas/WinPanel/btnOK"); });
  if (win.empty()) return false;
  if (stage == Stage::AfterOk) game.click(element(win, "Canvas/WinPanel/btnOK"), "the win panel's OK");
  return true;
}

TEST(PushersKill, KillsAtRandomMomentsLoseNoConfirmedWinAndDamageNothing) {
  fs::remove_all(kRoot);
  fs::create_directories(kData);
  writeServiceSettings(kServices, fs::path(PUSHERS_ASSET_DIR) / "services/config/products.json");
  std::mt19937 random(gSeed);
  std::set<int> confirmed;  // puzzles whose win the game showed before a kill
  std::map<Stage, int> kills;

  for (int round = 0; round <= gKills && !HasFailure(); ++round) {
    const StoreFile before = fs::exists(kData / "progress.db") ? readStore(kData / "progress.db") : StoreFile{};
    const int n = nextPuzzle(before);
    const StoredLevel level = readLevel(fs::path(PUSHERS_ASSET_DIR) / "levels" / "Beginner" / (std::to_string(n) + ".txt"));
    ASSERT_FALSE(level.solution.empty());

    Game game(gPushers, {"--window", "540x960", "--no-sound", "--services", kServices.string()}, kData);
    ASSERT_TRUE(game.started());
    if (round == gKills) {
      // The last start only shows that the game still opens.
      EXPECT_FALSE(game.waitFor("start", [](const json& d) { return d["scene"] == "StartScene"; }).empty());
      EXPECT_EQ(game.terminate(), 0);
      break;
    }
    const auto stage = static_cast<Stage>(std::uniform_int_distribution<int>(0, 5)(random));
    if (playUpTo(game, stage, n, level)) confirmed.insert(n);
    ASSERT_FALSE(HasFailure()) << "round " << round << " (" << kStageNames[static_cast<int>(stage)] << ", puzzle " << n
                               << "); log:\n" << slurp(kData / "pushers.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 400)(random)));
    ASSERT_FALSE(game.exited()) << "the game ended by itself with status " << game.status();
    game.killNow();
    ++kills[stage];

    const StoreFile after = readStore(kData / "progress.db");
    ASSERT_EQ(after.integrity, "ok") << "after a kill in round " << round;
    ASSERT_FALSE(setAside()) << "the store was set aside as damaged after round " << round;
    for (int p : confirmed) {
      EXPECT_EQ(after.number(solvedKey(p)), 1) << "the confirmed win of puzzle " << p << " is lost after round " << round;
      EXPECT_EQ(after.number(starKey(p)), 3) << "puzzle " << p << " lost its stars after round " << round;
    }
    // A win's gold and solved mark reach the file together: the gold is always that of the first
    // solves, whichever of them the kill let through.
    int solved = 0;
    for (int p = 1; p <= 75; ++p) solved += after.number(solvedKey(p)) == 1;
    EXPECT_EQ(after.number("Gold"), kFirstSolveGold * static_cast<std::int64_t>(solved))
        << solved << " puzzles solved after round " << round;
  }

  std::printf("kill: seed %u, %d kills, %zu confirmed wins kept\n", gSeed, gKills, confirmed.size());
  for (const auto& [stage, count] : kills) std::printf("kill: %3d in %s\n", count, kStageNames[static_cast<int>(stage)]);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: pushers_kill_test PUSHERS-BINARY [KILLS [SEED]]\n");
    return 2;
  }
  gPushers = argv[1];
  if (argc > 2) gKills = std::atoi(argv[2]);
  if (argc > 3) gSeed = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
  return RUN_ALL_TESTS();
}
