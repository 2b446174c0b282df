// The puzzle scene's hint: once the board is at rest, the solver runs on it off the frame and the
// next tap of an optimal solution is marked on the board, until the board changes. In challenge
// mode a hint costs kHintPrice gold, paid as a skip pays (a short balance shows the
// not-enough-gold panel instead); in relaxed mode it is free. A hint writes no record, and a
// board with no win left costs nothing (the dead-end notice says why).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/component.h"

class GameController;

namespace board {

class HintRequest;
class PuzzleUndo;
class TapMarker;
class TapReplay;

class HintControl : public engine::Component {
public:
  static constexpr int kHintPrice = 25;

  GameController* controller = nullptr;  // set by the scene
  PuzzleUndo* undo = nullptr;
  TapReplay* replay = nullptr;
  TapMarker* marker = nullptr;

  // The hint control and the H key.
  void HintClick();
  void onFrame() override;
  HintControl();
  ~HintControl() override;

  // A hint is asked for and not answered yet.
  bool pending() const { return pending_; }

private:
  bool playAllowed() const;
  void answer(const HintRequest& request);
  std::unique_ptr<HintRequest> request_;
  std::uint64_t askedFor_ = 0;                // the board version the request looks at
  bool pending_ = false;
  std::optional<std::uint64_t> markedFor_;    // the board version the shown mark belongs to
};

}  // namespace board
