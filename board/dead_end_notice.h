// The dead-end notice: each time the board comes to rest in a new position, the solver looks at
// it off the frame; when no win is possible from there any more, a small message says so and
// offers Undo and Restart. Nothing shows while the solver thinks, and the message goes with the
// next change of the board.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/component.h"

namespace engine {
class GameObject;
}

namespace board {

class HintRequest;
class PuzzleUndo;

class DeadEndNotice : public engine::Component {
public:
  engine::GameObject* panel = nullptr;  // the message with its Undo and Restart controls; set by the scene
  PuzzleUndo* undo = nullptr;

  void onFrame() override;
  DeadEndNotice();
  ~DeadEndNotice() override;

  // Whether the notice is up: the board in play was found to be a dead end.
  bool shown() const;
  // Whether the solver's answer for the board in play is in.
  bool decided() const;

private:
  std::unique_ptr<HintRequest> request_;
  std::uint64_t askedFor_ = 0;
  std::optional<std::uint64_t> checked_;  // the board version whose answer is known
  std::optional<std::uint64_t> shownFor_;
};

}  // namespace board
