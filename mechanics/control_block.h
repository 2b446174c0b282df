// A block: keeps its shove flags from four probes every physics step, rides on an extending arm
// tip that touches it in line while its way is free, and drops onto the nearest cell (stopping
// the arm) when its way ahead closes.
#pragma once

#include "mechanics/shovable_piece.h"

class ControlBlock : public ShovablePiece {
public:
  ControlBlock() : ShovablePiece(0.75f) {}

  void onStart() override;
  // The block checks in every physics step: a riding block must see what stands ahead at the
  // tip's own pace, or several steps in one slow frame would carry it through.
  void onPhysicsStep() override;
  void onContactBegin(engine::GameObject& other) override;
};
