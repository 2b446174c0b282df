// Plays a list of taps through the real scene from the freshly loaded board: each tap goes to the
// pusher standing on its cell once the board has settled, through the touch handler's own tap
// (one extending arm at a time, the move counted). Quick play fast-forwards game time, silently,
// to bring the board back to a position (an undo); watchable play runs at normal speed with each
// tap marked on the board for a moment before it lands (a watched solution).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "mechanics/rules/tap.h"

class GameController;
class TouchScreen;

namespace board {

class TapMarker;

class TapReplay : public engine::Component {
public:
  enum class Pace { Quick, Watchable };

  // Game time that one frame of quick play covers (50 physics steps).
  static constexpr float kQuickSecondsPerFrame = 1.0f;
  // How long a tap of watchable play is marked before it lands, in game time.
  static constexpr float kMarkSeconds = 1.0f;

  GameController* controller = nullptr;  // set by the scene
  TouchScreen* touch = nullptr;
  TapMarker* marker = nullptr;

  // Loads the current puzzle again (the transition overlay shown, the board cleared as a restart
  // clears it) and starts playing `taps` on it. Player taps are off until the play ends.
  void start(std::vector<rules::Tap> taps, Pace pace);
  // Ends the play where it stands (the board was cleared under it, or the scene goes).
  void stop();
  bool busy() const { return busy_; }
  Pace pace() const { return pace_; }

  void onFrame() override;
  void onDestroy() override;

private:
  void keepQuickTime();
  std::vector<rules::Tap> taps_;
  std::size_t next_ = 0;
  Pace pace_ = Pace::Quick;
  bool busy_ = false;
  float ownTimeScale_ = 0.0f;   // the time scale quick play last set; 0 when it set none
  std::int64_t restSince_ = -1;  // physics step at which the board was first seen at rest
  double markedAt_ = -1.0;       // game time at which the next tap was marked; < 0 when not yet
};

}  // namespace board
