// Watching the solution: on a puzzle already solved or skipped, the "Solution" control plays the
// optimal solution stored in the level file through the real scene from the start, tap by tap at
// a pace a person can follow, each tap marked before it lands. It stores nothing: no win is
// declared on that board until it is next loaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "mechanics/rules/tap.h"

class GameController;

namespace engine {
class GameObject;
}

namespace board {

class PuzzleUndo;
class TapReplay;

class SolutionWatch : public engine::Component {
public:
  engine::GameObject* button = nullptr;  // the "Solution" control; set by the scene
  GameController* controller = nullptr;
  PuzzleUndo* undo = nullptr;
  TapReplay* replay = nullptr;

  void SolutionClick();
  void onFrame() override;

  // True while a watched solution plays, and after it until the board is loaded again.
  bool suppressesWins() const;
  // The solution stored in the current puzzle's file; empty when it has none.
  std::vector<rules::Tap> storedSolution() const;

private:
  bool offered() const;
  bool watching_ = false;
  std::uint64_t loadsAtWatch_ = 0;
  std::string offeredFor_;  // the puzzle the control's visibility was decided for
  bool offer_ = false;
};

}  // namespace board
