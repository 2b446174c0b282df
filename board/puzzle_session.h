// A puzzle played headless through the real puzzle scene: the engine, the real physics and the
// real store, taps sent as pointer-downs at cells' screen positions, the board run to rest after
// each tap, and the board read back as cells. Used by pushers-sim, the cross-check and the
// replay of stored solutions.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "mechanics/rules/board.h"
#include "mechanics/rules/tap.h"

namespace engine {
class KeyValueStore;
}

namespace board {

struct Cell {
  int x = 0;
  int y = 0;
  friend bool operator==(Cell, Cell) = default;
};

// An extended arm: its pusher's cell and its tip's cell.
struct ArmState {
  Cell pusher;
  Cell tip;
  friend bool operator==(const ArmState&, const ArmState&) = default;
};

// The board at rest, as cells: rows[y][x] is "@" wall, "T" block, "v" ">" "<" "^" pusher, "="
// a cell covered by an extended arm's body or tip, "." anything else.
struct BoardSnapshot {
  std::string rows[8][6];
  std::vector<ArmState> arms;  // sorted by pusher cell
  // The board as 8 lines, top row first, tokens separated by one space.
  std::vector<std::string> lines() const;
};

struct SessionOptions {
  bool challenge = true;         // challenge mode, else relaxed
  float frameTime = 1.0f / 60.0f;
  float restCap = 30.0f;         // seconds of game time a tap may take to come to rest
  std::string assetRoot;         // shipped resources (level files); "" = current folder
  // The scene's dead-end notice searches every board at rest for a win on a worker thread; a
  // replay that only checks the outcome of known taps can leave it out.
  bool deadEndNotice = true;
};

// The puzzle a level file plays as, and the store set as the selection scene sets it before the
// puzzle scene opens: a file at <...>/levels/<difficulty>/<n>.txt plays as that puzzle, any other
// as puzzle 1 of "Beginner"; the file is served under that puzzle's resource path, and the puzzle
// is unlocked. Call it with `engine` current, before the puzzle scene loads.
struct LevelFilePlay {
  std::string difficulty = "Beginner";
  int puzzle = 1;
};
LevelFilePlay prepareLevelFile(engine::Engine& engine, const std::string& levelFile, bool challenge);

class PuzzleSession {
public:
  // Opens the puzzle scene on `levelFile` (a file path); the file is read through the engine's
  // text resources. When the file lies at <assets>/levels/<difficulty>/<n>.txt it plays as that
  // puzzle; otherwise as puzzle 1 of "Beginner". `store` is the persistent store to use.
  PuzzleSession(const std::string& levelFile, std::unique_ptr<engine::KeyValueStore> store, SessionOptions options = {});
  ~PuzzleSession();

  // Sends a tap on cell (x, y) and runs the board to rest. Returns whether it counted a move.
  // Throws when the board does not come to rest within the cap.
  bool tap(Cell cell);
  // Sends a tap on cell (x, y) and runs only the frame that reads it, whatever is moving.
  // Returns whether it counted a move.
  bool press(Cell cell);
  // Runs `frames` frames of the session's frame time.
  void runFrames(int frames);
  // Runs frames until the board is at rest, then a few physics steps more so that rides are
  // released and every probe and gate sees the board as it stands. Throws when the board does
  // not come to rest within the cap (`what` names the last tap in the message).
  void runToRest(const std::string& what = "the last tap");
  // Takes back the last accepted tap through the scene's undo and runs the board to rest again.
  // Returns false when there was no tap to take back.
  bool undo();
  // True when the board is at rest: no arm requested, extending, stopping or returning, and no
  // piece riding or waiting for its ride's release.
  bool atRest() const;
  // The board at rest as the grid rules see it (nullopt if its pieces form no such board).
  std::optional<rules::Board> rulesBoard() const;

  BoardSnapshot snapshot() const;
  int moves() const;
  int budget() const;
  bool won() const;
  int gold() const;
  // Stars stored for the puzzle (0 without a win or in relaxed mode).
  int stars() const;
  engine::Engine& engine() { return *engine_; }
  const std::string& difficulty() const { return difficulty_; }
  int puzzle() const { return puzzle_; }

private:
  std::function<void()> inFrame_;  // run in the next frame's UI phase, where controls are clicked
  std::unique_ptr<engine::Engine> engine_;
  SessionOptions options_;
  std::string difficulty_;
  int puzzle_ = 1;
};

}  // namespace board
