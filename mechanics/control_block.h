// A block: keeps its shove flags from four probes every physics step, rides on an extending arm
// tip that touches it in line while its way is free, and drops onto the nearest cell (stopping
// the arm) when its way ahead closes.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "mechanics/ride_rules.h"

class DrawLine;

class ControlBlock : public engine::Component {
public:
  bool CanUp = true;                   // the block could be shoved one cell that way now
  bool CanLeft = true;
  bool CanRight = true;
  bool CanDown = true;
  engine::GameObject* PointUp = nullptr;  // probe points, children of the block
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
  float size = 0.75f;                  // probe ray length

  void onStart() override;
  // The block checks in every physics step: a riding block must see what stands ahead at the
  // tip's own pace, or several steps in one slow frame would carry it through.
  void onPhysicsStep() override;
  void onContactBegin(engine::GameObject& other) override;

  mechanics::RideSlot slot(mechanics::Direction d);
  DrawLine* currentPushing() const { return CurrentPushing; }

private:
  engine::GameObject* pointOf(mechanics::Direction d) const;

  DrawLine* CurrentPushing = nullptr;
};
