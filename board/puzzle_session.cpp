// A puzzle played headless through the real puzzle scene.
#include "board/puzzle_session.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "board/dead_end_notice.h"
#include "board/difficulty_table.h"
#include "board/game_controller.h"
#include "board/game_scene.h"
#include "board/load_text_file.h"
#include "board/piece_templates.h"
#include "board/puzzle_undo.h"
#include "board/scene_board.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/physics/collider.h"
#include "engine/resources.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/button.h"
#include "mechanics/control_machine.h"
#include "mechanics/draw_line.h"
#include "progress/storage_local.h"

namespace board {
namespace {

// Drives the real puzzle scene frame by frame and reads the outcome back from it. The constructor
// puts the level file in a puzzle's place, writes the choice to the store, loads the scene and
// lets it settle. After that, tap() and undo() act through the scene's own input and undo, then
// run frames until the board rests. snapshot(), moves() and won() read the live scene and store,
// so after a bare press() they may show a board still in motion.
Cell sessionCell(engine::Vec3 p) {
  const rules::Cell c = board::cellOf(p);
  return {c.x, c.y};
}

bool onBoard(Cell c) { return c.x >= 0 && c.x < 6 && c.y >= 0 && c.y < 8; }

const char* pusherToken(DrawLine::TypeMachine type) {
  switch (type) {
    case DrawLine::TypeMachine::Left: return "<";
    case DrawLine::TypeMachine::Right: return ">";
    case DrawLine::TypeMachine::Up: return "^";
    case DrawLine::TypeMachine::Down: return "v";
  }
  return "?";
}

}  // namespace

std::vector<std::string> BoardSnapshot::lines() const {
  std::vector<std::string> out;
  // Rows are indexed from the bottom, so the first line out is y = 7, in the top-down order of a
  // level file.
  for (int y = 7; y >= 0; --y) {
    std::string line;
    for (int x = 0; x < 6; ++x) {
      if (x) line += ' ';
      line += rows[y][x];
    }
    out.push_back(line);
  }
  return out;
}

LevelFilePlay prepareLevelFile(engine::Engine& engine, const std::string& levelFile, bool challenge) {
  // A file at levels/<difficulty>/<n>.txt plays as that puzzle; any other as Beginner 1.
  const std::filesystem::path path(levelFile);
  LevelFilePlay play;
  const std::string folder = path.parent_path().filename().string();
  const std::string stem = path.stem().string();
  // The length test comes before stoi, so at most five digits are converted and the number cannot
  // overflow. 12.txt in a known difficulty's folder plays as puzzle 12, while 12a.txt, 0.txt and
  // 123456.txt keep the defaults.
  if (puzzleCount(folder) > 0 && !stem.empty() && std::all_of(stem.begin(), stem.end(), ::isdigit) &&
      stem.size() < 6 && std::stoi(stem) >= 1) {
    play.difficulty = folder;
    play.puzzle = std::stoi(stem);
  }
  // This must be the same path that LoadMap() builds from the difficulty and number, or the loader
  // would read another file.
  engine.resources().mapFile("levels/" + play.difficulty + "/" + std::to_string(play.puzzle), levelFile);

  StorageLocal& s = *StorageLocal::Instance();
  s.isChalengerMode = challenge;
  s.NameMode = play.difficulty;
  s.levelcurrent = play.puzzle;
  // Integer division finds the first puzzle of the set: if a set held 10, puzzle 12 would give 1 +
  // 10 * (11 / 10) = 11.
  s.MinLevel = 1 + kSetSize * ((play.puzzle - 1) / kSetSize);
  // A file numbered past the difficulty's count raises the upper end, so the puzzle played stays
  // within the range.
  s.MaxLevelInMode = std::max(puzzleCount(play.difficulty), play.puzzle);
  s.MaxLevel = std::min(s.MinLevel + kSetSize - 1, s.MaxLevelInMode);
  s.setLockLevelinMode(play.difficulty, play.puzzle, 1);
  return play;
}

PuzzleSession::PuzzleSession(const std::string& levelFile, std::unique_ptr<engine::KeyValueStore> store,
                             SessionOptions options)
    : options_(std::move(options)) {
  engine::EngineSettings settings;
  settings.assetRoot = options_.assetRoot;
  engine_ = std::make_unique<engine::Engine>(settings);
  engine_->setStore(std::move(store));
  // Runs the action left by undo() inside a frame. The exchange empties the slot before the call,
  // so an action runs once.
  engine_->addFrameHook([this] {
    if (auto action = std::exchange(inFrame_, {})) action();
  });
  registerPieceTemplates(engine_->templates());
  registerGameScene(*engine_);

  // Must come before the scene loads, because LoadTextFile::onStart() copies the puzzle choice
  // from the store.
  const LevelFilePlay play = prepareLevelFile(*engine_, levelFile, options_.challenge);
  difficulty_ = play.difficulty;
  puzzle_ = play.puzzle;

  engine_->loadSceneNow("GameScene");
  runFrames(1);
  auto* controller = engine_->findObjectOfType<GameController>();
  auto* loader = engine_->findObjectOfType<LoadTextFile>();
  if (!controller || !loader || loader->tempCountTarget != 48)
    throw std::runtime_error("the level did not load: " + levelFile);
  if (!options_.deadEndNotice)
    if (auto* notice = engine_->findObjectOfType<DeadEndNotice>()) notice->undo = nullptr;  // it then does nothing
  // A fresh data folder shows the first-visit help, which pauses play: close it as a player would.
  if (controller->ExitPanel && controller->ExitPanel->activeInHierarchy())
    if (auto* close = controller->ExitPanel->getComponentInChildren<engine::Button>()) close->click();
  // Counts physics steps rather than frames, since the number of steps in a frame depends on
  // frameTime.
  const std::int64_t steps = engine_->time().physicsStepCount;
  while (engine_->time().physicsStepCount < steps + kSettleSteps) runFrames(1);
}

PuzzleSession::~PuzzleSession() = default;

void PuzzleSession::runFrames(int frames) { engine_->run(frames, options_.frameTime); }

bool PuzzleSession::atRest() const { return boardAtRest(*engine_); }

// Waits for rest even when the tap was refused; the answer is the one press() gave before the
// wait.
bool PuzzleSession::tap(Cell cell) {
  const bool accepted = press(cell);
  runToRest("the tap on " + std::to_string(cell.x) + "," + std::to_string(cell.y));
  return accepted;
}

// A tap counts as accepted if the move counter has risen after one frame; the board may still be
// moving on return. The engine's input source must be a ScriptedInput, otherwise the cast throws
// std::bad_cast.
bool PuzzleSession::press(Cell cell) {
  engine::Camera* camera = engine::Camera::main(*engine_);
  if (!camera) throw std::logic_error("the puzzle scene has no camera");
  const int before = moves();
  auto& input = dynamic_cast<engine::ScriptedInput&>(engine_->inputSource());
  input.tap(camera->worldToScreen({static_cast<float>(cell.x), static_cast<float>(cell.y), 0.0f}));
  runFrames(1);
  return moves() > before;
}

void PuzzleSession::runToRest(const std::string& what) {
  const double start = engine_->time().time;
  while (!atRest()) {
    if (engine_->time().time - start > static_cast<double>(options_.restCap))
      throw std::runtime_error("the board did not come to rest within " + std::to_string(options_.restCap) +
                               " s after " + what);
    // A paused board makes no progress towards rest, so this fails at once instead of running on
    // to the cap.
    if (engine_->time().timeScale == 0.0f) throw std::runtime_error("play is paused; the board cannot come to rest");
    runFrames(1);
  }
  // A few more physics steps let the board settle (see kSettleSteps).
  const std::int64_t steps = engine_->time().physicsStepCount;
  while (engine_->time().physicsStepCount < steps + kSettleSteps) runFrames(1);
}

bool PuzzleSession::undo() {
  auto* undo = engine_->findObjectOfType<PuzzleUndo>();
  if (!undo) throw std::logic_error("the puzzle scene has no undo");
  // The undo waits for the board to have settled as the scene sees it.
  for (int guard = 0; guard < 100 && !undo->settled(); ++guard) runFrames(1);
  // The wait above ends after 100 frames at most; from there canUndo() alone decides, and false
  // means that no undo was started.
  if (!undo->canUndo()) return false;
  // Taken before the undo because it scales the time limit: a history of 4 entries allows 5 times
  // restCap.
  const std::size_t before = undo->history().size();
  // Only stored here; the frame hook calls it during the next runFrames(1), so restoring() is
  // first read after Undo() has been called.
  inFrame_ = [undo] { undo->Undo(); };
  runFrames(1);
  const double start = engine_->time().time;
  while (undo->restoring()) {
    if (engine_->time().time - start > static_cast<double>(options_.restCap) * static_cast<double>(before + 1))
      throw std::runtime_error("the undo did not bring the board back");
    runFrames(1);
  }
  runToRest("an undo");
  return true;
}

std::optional<rules::Board> PuzzleSession::rulesBoard() const { return readBoard(*engine_); }

// Later marks overwrite earlier ones, so the order of the passes matters: arm bodies, tips, walls,
// blocks, then pushers. A pusher's own cell therefore shows its token even where an arm body
// covers it.
BoardSnapshot PuzzleSession::snapshot() const {
  BoardSnapshot snap;
  for (auto& row : snap.rows)
    for (auto& cell : row) cell = ".";
  const auto put = [&](Cell c, const char* token) {
    // Drops cells off the board, which the arm scan below produces freely by looking eight cells
    // each way.
    if (onBoard(c)) snap.rows[c.y][c.x] = token;
  };
  for (engine::GameObject* o : engine_->findObjectsWithTag("PLUM")) {
    // An arm body covers the cells whose centres lie inside it.
    const auto* box = o->getComponent<engine::Collider>();
    if (!box) continue;
    const engine::Vec3 c = o->position();
    // The cosine is near 1 or -1 for an arm along x and near 0 for one along y, so 0.5 separates
    // them despite rounding.
    const bool horizontal = std::abs(std::cos(o->rotation())) > 0.5f;
    const float half = box->size.x / 2.0f;
    for (int k = -8; k <= 8; ++k) {
      const Cell cell = horizontal ? Cell{static_cast<int>(std::lround(c.x)) + k, static_cast<int>(std::lround(c.y))}
                                   : Cell{static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y)) + k};
      const float along = horizontal ? static_cast<float>(cell.x) - c.x : static_cast<float>(cell.y) - c.y;
      // The test is strict, so a centre exactly on the body's end is not covered. A body 2 long
      // centred at x = 2.5 marks cells 2 and 3 (0.5 away) but not 1 or 4 (1.5 away).
      if (std::abs(along) < half) put(cell, "=");
    }
  }
  for (const DrawLine* arm : engine_->findObjectsOfType<DrawLine>()) {
    if (!arm->pushed) continue;
    const Cell pusher = sessionCell(arm->gameObject().parent()->position());
    const rules::Cell tipCell = tipCellOf(*arm);
    const Cell tip{tipCell.x, tipCell.y};
    // A tip still in its pusher's cell gets no mark, yet the arm is listed in arms all the same.
    if (!(tip == pusher)) put(tip, "=");
    snap.arms.push_back({pusher, tip});
  }
  for (engine::GameObject* o : engine_->findObjectsWithTag("WALL")) put(sessionCell(o->position()), "@");
  for (engine::GameObject* o : engine_->findObjectsWithTag("BLOCK")) put(sessionCell(o->position()), "T");
  for (const ControlMachine* m : engine_->findObjectsOfType<ControlMachine>())
    if (m->_DrawPush) put(sessionCell(m->gameObject().position()), pusherToken(m->_DrawPush->MachineType));
  // Ordering by the pusher's row, then column, keeps the list independent of the order in which
  // the engine finds the arms.
  std::sort(snap.arms.begin(), snap.arms.end(), [](const ArmState& a, const ArmState& b) {
    return std::tie(a.pusher.y, a.pusher.x) < std::tie(b.pusher.y, b.pusher.x);
  });
  return snap;
}

int PuzzleSession::moves() const { return StorageLocal::Instance()->Moves(); }

int PuzzleSession::budget() const {
  const auto* loader = engine_->findObjectOfType<LoadTextFile>();
  return loader ? loader->maxMove : 0;
}

bool PuzzleSession::won() const {
  const auto* controller = engine_->findObjectOfType<GameController>();
  return controller && controller->isWin;
}

int PuzzleSession::gold() const { return StorageLocal::Instance()->GetGold(); }

// The store given to the session may already hold stars for this puzzle, so they are read only
// after a win here; relaxed play gives 0.
int PuzzleSession::stars() const {
  if (!won() || !options_.challenge) return 0;
  return StorageLocal::Instance()->getStarInLevel(difficulty_, puzzle_);
}

}  // namespace board
