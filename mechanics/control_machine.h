// The body of a pusher: keeps its own shove flags and its arm's gates from four probes every
// physics step, and rides on (or stops) another pusher's extending arm tip that touches it.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "mechanics/ride_rules.h"

class DrawLine;

class ControlMachine : public engine::Component {
public:
  int id = 0;                          // set by the level loader right after placing
  DrawLine* _DrawPush = nullptr;       // the machine's own arm
  bool CanUp = true;                   // the machine could be shoved one cell that way now
  bool CanLeft = true;
  bool CanRight = true;
  bool CanDown = true;
  engine::GameObject* PointUp = nullptr;  // probe points, children of the body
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
  float size = 0.55f;                  // probe ray length

  void onStart() override;
  void onPhysicsStep() override;
  void onContactBegin(engine::GameObject& other) override;

  // The machine's shove flag for the direction opposite to `type` (Left -> CanRight ...).
  bool canOpposite(DrawLine::TypeMachine type) const;
  mechanics::RideSlot slot(mechanics::Direction d);
  DrawLine* currentPushing() const { return CurrentPushing; }

private:
  void probeAndKeepFlags();
  bool endRides();
  engine::GameObject* pointOf(mechanics::Direction d) const;
  bool& gateOf(mechanics::Direction d);
  void stopAgainstThis(DrawLine& arm);

  DrawLine* CurrentPushing = nullptr;
};
