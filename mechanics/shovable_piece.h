// What pushers and blocks share as pieces that an arm can shove: their shove flags, probe points,
// ride flags and probe length, and the scan that ends a ride when the way ahead closes.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/physics_world.h"
#include "mechanics/board_motion.h"
#include "mechanics/ride_rules.h"

class DrawLine;

class ShovablePiece : public engine::Component {
public:
  bool CanUp = true;                   // the piece could be shoved one cell that way now
  bool CanLeft = true;
  bool CanRight = true;
  bool CanDown = true;
  engine::GameObject* PointUp = nullptr;  // probe points, children of the piece
  engine::GameObject* PointDown = nullptr;
  engine::GameObject* PointLeft = nullptr;
  engine::GameObject* PointRight = nullptr;
  bool pushingRight = false;           // riding on a tip moving right
  bool pushingRighted = false;         // that ride ended and waits to be released
  bool pushingLeft = false;
  bool pushingLefted = false;
  bool pushingUp = false;
  bool pushingUped = false;
  bool pushingdown = false;
  bool pushingdowned = false;
  float size;                          // probe ray length

  explicit ShovablePiece(float probeLength) : size(probeLength) {}

  mechanics::RideSlot slot(mechanics::Direction d) {
    switch (d) {
      case mechanics::Direction::Up: return {CanUp, pushingUp, pushingUped};
      case mechanics::Direction::Down: return {CanDown, pushingdown, pushingdowned};
      case mechanics::Direction::Left: return {CanLeft, pushingLeft, pushingLefted};
      case mechanics::Direction::Right: break;
    }
    return {CanRight, pushingRight, pushingRighted};
  }
  // The shove flag of direction d (slot(d).can).
  bool& canOf(mechanics::Direction d) {
    switch (d) {
      case mechanics::Direction::Up: return CanUp;
      case mechanics::Direction::Down: return CanDown;
      case mechanics::Direction::Left: return CanLeft;
      case mechanics::Direction::Right: break;
    }
    return CanRight;
  }
  // True while the piece rides or waits for its ride's release.
  bool riding() const {
    return pushingRight || pushingRighted || pushingLeft || pushingLefted || pushingUp || pushingUped ||
           pushingdown || pushingdowned;
  }
  // The shove flags by direction, as members: `this->*kCan[d]` is canOf(d).
  static constexpr bool ShovablePiece::*kCan[4] = {&ShovablePiece::CanUp, &ShovablePiece::CanDown,
                                                   &ShovablePiece::CanLeft, &ShovablePiece::CanRight};

protected:
  // Creation set-up shared by both pieces: free in every direction, no ride; finds the scene's
  // stillness watch.
  void resetFlags();
  // Tells the watch when the piece rides or waits for its ride's release; at every check.
  void reportMotion() {
    if (motion_ && riding()) motion_->moving();
  }
  // The four probes' answers, indexed by direction: the object met and what it is by its tag.
  // `version` moves whenever an answer may have changed.
  struct Probes {
    engine::GameObject* hit[4] = {};
    mechanics::Met met[4] = {};
    std::uint64_t version = 0;
  };
  // Cast again only when the physics world's edit count moved (or the probe points or length
  // changed) since they were last cast, and told apart again only when a tag changed too: on a
  // board at rest a piece's probes cost nothing.
  const Probes& castProbes() {
    engine::Engine& e = engine();
    if (kept_.edits == e.physics().edits() && kept_.tagChanges == e.tagChanges() && kept_.length == size &&
        kept_.from[0] == PointUp && kept_.from[1] == PointDown && kept_.from[2] == PointLeft &&
        kept_.from[3] == PointRight)
      return probes_;
    return recastProbes();
  }
  // Ends the ride in the first direction (Right, Left, Up, Down) whose way has closed (for a piece
  // that `needsCarrier`, only while a carrying arm is known), calling `stop(d)` after the piece has
  // dropped onto its cell; otherwise releases an ended ride once the carrying arm's extension is
  // over, whether or not the way is still shut. Returns true when a ride ended.
  template <class Stop>
  bool endRides(bool needsCarrier, Stop stop);

  DrawLine* CurrentPushing = nullptr;  // the arm whose tip last touched the piece

private:
  const Probes& recastProbes();

  BoardMotion* motion_ = nullptr;
  // The probes as last cast: from which points, how long, at which edit count and tag change count.
  struct KeptProbes {
    std::uint64_t edits = 0;  // 0: never cast
    std::uint64_t tagChanges = 0;
    float length = 0.0f;
    engine::GameObject* from[4] = {};
  };
  KeptProbes kept_;
  Probes probes_;
};

template <class Stop>
bool ShovablePiece::endRides(bool needsCarrier, Stop stop) {
  // Both cases below need a ride or an ended one.
  if (!riding()) return false;
  for (mechanics::Direction d : mechanics::kRideOrder) {
    mechanics::RideSlot s = slot(d);
    if (!s.can && !s.ended && s.riding && (!needsCarrier || CurrentPushing)) {
      s.riding = false;
      s.ended = true;
      mechanics::dropOnCell(gameObject());
      stop(d);
      return true;
    }
    // The release does not wait for the way to stay shut: what stopped the piece may have been a
    // tip that has since moved on, and a kept "ended" flag would let the next ride run past
    // every obstacle.
    if (CurrentPushing && s.ended && !s.riding && !CurrentPushing->ispush) {
      s.ended = false;
      CurrentPushing = nullptr;
    }
  }
  return false;
}
