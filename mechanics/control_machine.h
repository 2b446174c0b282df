// The body of a pusher: keeps its own shove flags and its arm's gates from four probes every
// physics step, and rides on (or stops) another pusher's extending arm tip that touches it.
#pragma once

#include "mechanics/shovable_piece.h"

class ControlMachine : public ShovablePiece {
public:
  int id = 0;                          // set by the level loader right after placing
  DrawLine* _DrawPush = nullptr;       // the machine's own arm

  ControlMachine() : ShovablePiece(0.55f) {}

  void onStart() override;
  void onPhysicsStep() override;
  void onContactBegin(engine::GameObject& other) override;

  // The machine's shove flag for the direction opposite to `type` (Left -> CanRight ...).
  bool canOpposite(DrawLine::TypeMachine type) const;

private:
  void keepFlags();
  bool& gateOf(mechanics::Direction d);
  void stopAgainstThis(DrawLine& arm);
};
