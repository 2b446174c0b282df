// The body of a pusher: keeps its own shove flags and its arm's gates from four probes every
// physics step, and rides on (or stops) another pusher's extending arm tip that touches it.
#pragma once

#include "mechanics/shovable_piece.h"

class ControlBlock;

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

  // What each probe met, as what the flags of its direction do, worked out again only when the
  // probes' answers or the components anywhere changed.
  struct Way {
    enum class Rule : unsigned char {
      kFree,   // nothing met: the flag follows the arm's rest, the gate opens
      kShut,   // something met that shuts the way, unless it is the machine's own (`id`)
      kLeave,  // the flags stay as they are
    };
    Rule rule = Rule::kLeave;
    const int* id = nullptr;     // the number of the tip's or pusher's machine met; nullptr: none
    const bool* gate = nullptr;  // what a facing, idle arm's gate copies then; nullptr: it stays
  };
  struct Neighbours {
    std::uint64_t probes = 0;      // the probes' version they were found at; 0: not yet
    std::uint64_t components = 0;  // the engine's count of components added
    Way way[4];
  };
private:
  const Neighbours& neighbours(const Probes& probes) {
    if (neighbours_.probes == probes.version && neighbours_.components == engine().componentsAdded())
      return neighbours_;
    return findNeighbours(probes);
  }
  const Neighbours& findNeighbours(const Probes& probes);
  Neighbours neighbours_;

  void keepFlags();
  bool& gateOf(mechanics::Direction d);
  void stopAgainstThis(DrawLine& arm);
};
