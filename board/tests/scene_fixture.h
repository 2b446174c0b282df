// The puzzle scene under test: a fresh engine with the piece templates, "GameScene" and empty
// "SelectMap" and "StartScene" scenes; level files served from pictures or from the fixture folder;
// taps on cells run to rest; clicks on the scene's controls made inside a frame, where the front
// end makes them; recording doubles of the advertising manager and the analytics poster.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/difficulty_table.h"
#include "board/game_controller.h"
#include "board/game_scene.h"
#include "board/load_text_file.h"
#include "board/piece_templates.h"
#include "board/puzzle_session.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/sound.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/keyboard.h"
#include "mechanics/control_block.h"
#include "mechanics/control_machine.h"
#include "mechanics/draw_line.h"
#include "mechanics/shovable_piece.h"
#include "progress/storage_local.h"
#include "services/ads_manager.h"
#include "services/analytics_init.h"

namespace board_test {

using board::Cell;

inline constexpr float kFrame = 1.0f / 60.0f;
// Positions set from whole numbers and fixed offsets come out within this.
inline constexpr float kNear = 1e-4f;

// ---------------------------------------------------------------- level files

// One row of the map layer: the board row y and its tokens as a level file writes them.
struct Row {
  int y;
  std::string tokens;
};

// A level file: the budget, the map rows given (every other row empty) and target cells.
inline std::string levelText(int budget, const std::vector<Row>& map, const std::vector<Cell>& targets = {}) {
  std::array<std::string, 8> mapRows;
  mapRows.fill(". . . . . .");
  for (const Row& r : map) mapRows[static_cast<std::size_t>(r.y)] = r.tokens;
  std::array<std::array<char, 6>, 8> targetCells{};
  for (auto& row : targetCells) row.fill('.');
  for (Cell c : targets) targetCells[static_cast<std::size_t>(c.y)][static_cast<std::size_t>(c.x)] = 'T';

  std::string text = std::to_string(budget) + "\ntest board\n";
  for (int y = 7; y >= 0; --y) {
    for (int x = 0; x < 6; ++x) {
      if (x) text += ' ';
      text += targetCells[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    }
    text += '\n';
  }
  text += "test board\n";
  for (int y = 7; y >= 0; --y) text += mapRows[static_cast<std::size_t>(y)] + "\n";
  return text;
}

// The board most controller tests play: a tap on (1,4) shoves the block from (2,4) onto the one
// target (3,4), against the wall at (4,4), and wins. The pusher at (0,0) faces the border: a tap
// on it counts a move and moves nothing, so any move count can be reached before the win.
inline constexpr Cell kWinningTap{1, 4};
inline constexpr Cell kIdleTap{0, 0};
inline std::string oneTapWin(int budget = 3) {
  return levelText(budget, {{4, ". > T . @ ."}, {0, "< . . . . ."}}, {{3, 4}});
}

// The text of board/tests/levels/<name>.txt.
inline std::string fixtureLevel(std::string_view name) {
  const std::string path = std::string(PUSHERS_SOURCE_DIR) + "/board/tests/levels/" + std::string(name) + ".txt";
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("no fixture level " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// ---------------------------------------------------------------- recording doubles

class RecordingAds : public AdsManager {
public:
  void ShowInsterAd() override { ++interstitials; }
  void ShowRewardVideoAds(std::function<void(bool)> action) override {
    ++videos;
    pending = std::move(action);
  }
  // Ends the rewarded video asked for last, granting the reward or not.
  void finishVideo(bool granted) {
    if (auto done = std::exchange(pending, {})) done(granted);
  }

  int interstitials = 0;
  int videos = 0;
  std::function<void(bool)> pending;
};

class RecordingAnalytics : public AnalyticsInit {
public:
  struct Event {
    std::string name;
    std::string parameter;
    double value;
  };
  using AnalyticsInit::LogEventParams;
  void LogEventParams(std::string_view EventName, std::string_view parameterName, double parameterValue) override {
    events.push_back({std::string(EventName), std::string(parameterName), parameterValue});
  }

  std::vector<Event> events;
};

// ---------------------------------------------------------------- the scene

// How the selection scene left the store when it opened the puzzle scene.
struct Opening {
  std::string difficulty = "Beginner";
  int puzzle = 1;
  bool challenge = true;
  int highestUnlocked = 0;  // puzzles of the set unlocked up to this one (at least the opened one)
  bool helpSeen = true;     // false: the first visit, with its help panel
  bool ads = false;         // a recording advertising manager exists
  bool analytics = false;   // a recording analytics poster exists
};

class SceneTest : public ::testing::Test {
protected:
  SceneTest() {
    StorageLocal::resetForTesting();
    engine::Log::setEchoToStderr(false);
    board::registerPieceTemplates(engine.templates());
    board::registerGameScene(engine);
    engine.registerScene("SelectMap", [](engine::Engine&) {});
    engine.registerScene("StartScene", [](engine::Engine&) {});
    engine.addFrameHook([this] {
      if (auto action = std::exchange(inFrame_, {})) action();
    });
    engine::KeyboardControl::install(engine);  // as the front end does: dialogs' and controls' keys
  }
  ~SceneTest() override {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  // Serves puzzle `puzzle` of `difficulty` from `text`.
  void serve(std::string_view difficulty, int puzzle, const std::string& text) {
    if (folder_.empty()) {
      static int made = 0;
      folder_ = std::filesystem::temp_directory_path() /
                ("pushers-board-test-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
      std::filesystem::create_directories(folder_);
    }
    const std::string path = "levels/" + std::string(difficulty) + "/" + std::to_string(puzzle);
    const auto file = folder_ / (std::string(difficulty) + "-" + std::to_string(puzzle) + "-" + std::to_string(++files_) + ".txt");
    std::ofstream(file, std::ios::binary) << text;
    engine.resources().mapFile(path, file.string());
  }

  // Sets the store as the selection scene does and opens the puzzle scene; runs its first frames.
  void open(const Opening& o = {}) {
    StorageLocal& s = store();
    s.isChalengerMode = o.challenge;
    s.NameMode = o.difficulty;
    s.levelcurrent = o.puzzle;
    s.MinLevel = 1 + board::kSetSize * ((o.puzzle - 1) / board::kSetSize);
    s.MaxLevelInMode = board::puzzleCount(o.difficulty);
    s.MaxLevel = std::min(s.MinLevel + board::kSetSize - 1, s.MaxLevelInMode);
    for (int n = s.MinLevel; n <= std::max(o.puzzle, o.highestUnlocked); ++n) s.setLockLevelinMode(o.difficulty, n, 1);
    if (o.helpSeen) s.setInstantHelpPanel(1);
    // The doubles come first and live on, as service objects left by an earlier scene do: the
    // scene's own advertising manager and analytics poster then give way to them.
    if (o.ads && !ads) ads = &engine.createObject("Ads").addComponent<RecordingAds>();
    if (o.analytics && !analytics) {
      analytics = &engine.createObject("Analytics").addComponent<RecordingAnalytics>();
      engine.keepAcrossSceneLoads(analytics->gameObject());
    }
    engine.loadSceneNow("GameScene");
    frame();
    runSteps(3);
  }

  // --- the loop
  void frame(float seconds = kFrame) { engine.tick(seconds); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Runs frames until `steps` more physics steps have run (none while play is paused).
  void runSteps(int steps) {
    const std::int64_t until = engine.time().physicsStepCount + steps;
    for (int guard = 0; guard < 1000 && engine.time().timeScale > 0.0f && engine.time().physicsStepCount < until; ++guard)
      frame();
  }

  // --- taps
  // Queues a pointer-down on the cell's centre (or on a world point) for the next frame.
  void pointerDown(Cell c) { pointerDownAt({static_cast<float>(c.x), static_cast<float>(c.y), 0.0f}); }
  void pointerDownAt(engine::Vec3 world) {
    engine::Camera* camera = engine::Camera::main(engine);
    ASSERT_NE(camera, nullptr);
    dynamic_cast<engine::ScriptedInput&>(engine.inputSource()).tap(camera->worldToScreen(world));
  }
  // Taps the cell and runs the board to rest; true when the tap counted a move.
  bool tap(Cell c) {
    const int before = moves();
    pointerDown(c);
    frame();
    settle();
    return moves() > before;
  }
  void taps(Cell c, int n) {
    for (int i = 0; i < n; ++i) tap(c);
  }
  // Plays the board of oneTapWin to its win in exactly `m` moves.
  void winIn(int m) {
    taps(kIdleTap, m - 1);
    EXPECT_TRUE(tap(kWinningTap));
    EXPECT_TRUE(controller().isWin) << "no win after " << m << " moves";
  }
  // No arm requested, extending, stopping or returning, and no piece riding or waiting for the
  // release of its ride.
  bool atRest() const {
    for (const DrawLine* arm : engine.findObjectsOfType<DrawLine>())
      if (arm->ispush || arm->pushing || arm->machineReturn) return false;
    for (const ShovablePiece* piece : engine.findObjectsOfType<ShovablePiece>())
      if (piece->riding()) return false;
    return true;
  }
  // Runs frames until the board is at rest (at most 30 s of game time), then a few physics steps
  // so that rides are released and probes see the board as it now stands.
  void settle() {
    const double start = engine.time().time;
    while (!atRest()) {
      if (engine.time().time - start > 30.0 || engine.time().timeScale == 0.0f) {
        ADD_FAILURE() << "the board did not come to rest";
        return;
      }
      frame(frameTime);
    }
    runSteps(3);
  }

  // --- controls
  // Clicks the control at `path` below the canvas ("btnNext", "WinPanel/btnOK") in the next
  // frame's UI phase; false when the control did not take the click (hidden).
  bool click(std::string_view path) {
    bool found = false, clicked = false;
    inFrame_ = [&] {
      engine::GameObject* canvas = engine.findObject("Canvas");
      engine::GameObject* control = canvas ? canvas->find(path) : nullptr;
      if (!control) return;
      found = true;
      if (auto* button = control->getComponent<engine::Button>()) clicked = button->click();
    };
    frame();
    if (!found) ADD_FAILURE() << "no control " << path;
    return clicked;
  }
  // Presses a key (with Ctrl when asked) in the next frame.
  void press(engine::Key key, bool ctrl = false) {
    dynamic_cast<engine::ScriptedInput&>(engine.inputSource()).press(key, ctrl);
    frame();
  }
  // Holds the back key for one frame.
  void holdBack() {
    dynamic_cast<engine::ScriptedInput&>(engine.inputSource()).holdBack();
    frame();
  }

  // --- the scene's parts
  StorageLocal& store() { return *StorageLocal::Instance(); }
  GameController& controller() {
    auto* c = engine.findObjectOfType<GameController>();
    if (!c) throw std::runtime_error("no GameController");
    return *c;
  }
  LoadTextFile& loader() {
    auto* l = engine.findObjectOfType<LoadTextFile>();
    if (!l) throw std::runtime_error("no LoadTextFile");
    return *l;
  }
  engine::RecordingSoundPlayer& sounds() { return dynamic_cast<engine::RecordingSoundPlayer&>(engine.sound()); }
  int moves() { return store().Moves(); }
  bool shown(const engine::GameObject* o) const { return o && o->activeInHierarchy(); }
  float timeScale() const { return engine.time().timeScale; }

  // The live object tagged `tag` that stands on the cell's centre, or nullptr.
  engine::GameObject* pieceAt(std::string_view tag, Cell c) const {
    for (engine::GameObject* o : engine.findObjectsWithTag(tag)) {
      const engine::Vec3 p = o->position();
      if (std::abs(p.x - static_cast<float>(c.x)) < kNear && std::abs(p.y - static_cast<float>(c.y)) < kNear) return o;
    }
    return nullptr;
  }
  // The component T of the object; throws when either is missing.
  template <class T>
  static T& part(const engine::GameObject* o) {
    T* c = o ? o->getComponent<T>() : nullptr;
    if (!c) throw std::runtime_error("no such component");
    return *c;
  }
  // The arm of the pusher standing on the cell.
  DrawLine& armAt(Cell c) {
    engine::GameObject* body = pieceAt("MACHINE", c);
    DrawLine* arm = body ? body->getComponentInChildren<DrawLine>() : nullptr;
    if (!arm) throw std::runtime_error("no pusher at " + std::to_string(c.x) + "," + std::to_string(c.y));
    return *arm;
  }
  // The cells of the live objects tagged `tag`, sorted by row, then column; a piece that does not
  // stand on a cell's centre is reported at (-100, -100).
  std::vector<Cell> cellsOf(std::string_view tag) const {
    std::vector<Cell> out;
    for (engine::GameObject* o : engine.findObjectsWithTag(tag)) {
      const engine::Vec3 p = o->position();
      const float x = std::round(p.x), y = std::round(p.y);
      const bool onCell = std::abs(p.x - x) < kNear && std::abs(p.y - y) < kNear;
      out.push_back(onCell ? Cell{static_cast<int>(x), static_cast<int>(y)} : Cell{-100, -100});
    }
    std::sort(out.begin(), out.end(), [](Cell a, Cell b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return out;
  }

  engine::LogCapture log;
  engine::Engine engine;
  float frameTime = kFrame;  // game time per frame while the board runs to rest
  RecordingAds* ads = nullptr;
  RecordingAnalytics* analytics = nullptr;

private:
  std::function<void()> inFrame_;
  std::filesystem::path folder_;
  int files_ = 0;
};

}  // namespace board_test

namespace board {
// Cells print as "(x,y)" in failure messages (found by argument-dependent lookup).
inline std::ostream& operator<<(std::ostream& out, Cell c) { return out << "(" << c.x << "," << c.y << ")"; }
}  // namespace board
