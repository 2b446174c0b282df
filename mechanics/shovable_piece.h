// What pushers and blocks share as pieces that an arm can shove: their shove flags, probe points,
// ride flags and probe length, and the scan that ends a ride when the way ahead closes.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "mechanics/ride_rules.h"

class BoardMotion;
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

  mechanics::RideSlot slot(mechanics::Direction d);
  // True while the piece rides or waits for its ride's release.
  bool riding() const;

protected:
  // Creation set-up shared by both pieces: free in every direction, no ride; finds the scene's
  // stillness watch.
  void resetFlags();
  // Tells the watch when the piece rides or waits for its ride's release; at every check.
  void reportMotion();
  // Casts the four probes in their order; `seen[d]` is the object met towards direction d.
  void castProbes(engine::GameObject* (&seen)[4]) const;
  // Ends the ride in the first direction (Right, Left, Up, Down) whose way has closed (for a piece
  // that `needsCarrier`, only while a carrying arm is known), calling `stop(d)` after the piece has
  // dropped onto its cell; otherwise releases an ended ride once the carrying arm's extension is
  // over, whether or not the way is still shut. Returns true when a ride ended.
  template <class Stop>
  bool endRides(bool needsCarrier, Stop stop);

  DrawLine* CurrentPushing = nullptr;  // the arm whose tip last touched the piece

private:
  engine::GameObject* pointOf(mechanics::Direction d) const;
  BoardMotion* motion_ = nullptr;
};

template <class Stop>
bool ShovablePiece::endRides(bool needsCarrier, Stop stop) {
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
