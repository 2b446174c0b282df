// The pusher's arm: a line from a start point on the pusher to a tip that extends, settles against
// what stopped it, lays an arm body along itself, and glides back when called back. Driven by
// boolean flags that the touch handler, the pusher and the blocks set and read.
//
// States (ispush, pushing, pushed, machineReturn): Idle (0,0,0,0), Requested (1,0,0,0),
// Extending (1,1,0,0), Stopping (0,1,1,0), Extended (0,0,1,0), Returning (0,0,1,1).
//
// A request waits until the board is still (no arm extending, stopping or returning, no piece
// riding, for a few steps), then starts only if the gate of its way is still set, else it is
// withdrawn. The gate holds back the start and the extension only: an arm whose way closes while
// it extends stops there, and stopping, settling and returning go on whatever the gate says.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"

class BoardMotion;

namespace engine {
class Animator;
class GameObject;
class LineRenderer;
}  // namespace engine

class DrawLine : public engine::Component {
public:
  enum class TypeMachine { Left = 0, Right = 1, Up = 2, Down = 3 };

  int id = 0;                                  // the owning machine's id, copied at its start
  engine::GameObject* origin = nullptr;        // start point of the line, turned to the direction
  engine::GameObject* Destination = nullptr;   // the arm tip: this component's own object
  bool isSubThisObj = false;                   // the tip has settled in this activation
  bool ispush = false;                         // extension requested or under way
  bool CanControl = true;                      // master switch of the step logic
  bool pushing = false;                        // the tip is extending
  bool ispushinged = false;                    // the tip has moved since the last reset
  bool pushed = false;                         // the arm has stopped extended
  bool machineReturn = false;                  // retraction requested
  bool isAddCollider = false;                  // the arm body exists
  bool CanpushUp = true;                       // per-direction gates, kept by the machine
  bool CanpushDown = true;
  bool CanpushLeft = true;
  bool CanpushRight = true;
  bool Canmove = true;                         // the tip may move
  float speed = 1.0f;                          // tip speed, world units per second of physics time
  TypeMachine MachineType = TypeMachine::Right;
  engine::Animator* _AnimRotate = nullptr;     // receives "rotate" and "return"
  engine::ObjectRef CurrentTarget;             // what the tip settles against; none when freed

  void onStart() override;
  void onPhysicsStep() override;
  void onContactBegin(engine::GameObject& other) override;

  void SubThisObjUp();
  void SubThisObjDown();
  void SubThisObjLeft();
  void SubThisObjRight();
  // Settles the tip for direction `type` (one of the four above).
  void SubThisObj(TypeMachine type);
  void StopPush();
  void ResetMachine();

  // The gate of the arm's own direction.
  bool gateOfOwnDirection() const;
  engine::Vec3 restPoint() const { return DesStartPos; }

private:
  void OnEventUpdate();
  void MoveLeft();
  void MoveRight();
  void MoveUp();
  void MoveDown();
  void ReturnMachine();
  void addColliderToLine(TypeMachine type);
  void DestroyCollider();

  // The world positions that every step reads (the tip's, the start point's), worked out again only
  // when the physics world's edit count has moved since: an idle arm on a board at rest costs
  // almost nothing.
  void keepPlaces();
  // Turns `origin` to the arm's facing, unless nothing can have changed since it was last turned.
  void faceOrigin();

  engine::LineRenderer* lineRenderer = nullptr;
  engine::Vec3 DesStartPos;
  BoardMotion* motion_ = nullptr;  // the scene's stillness watch, when it has one
  struct Places {
    std::uint64_t edits = 0;  // the edit count they were worked out at; 0: not yet
    engine::GameObject* origin = nullptr;
    engine::Vec3 tip;
    engine::Vec3 start;  // origin's position
  };
  Places places_;
  // The last turn of `origin`: which object, to which facing, and the edit count right after it.
  // While the count stands there, turning it to the same facing again would change nothing.
  struct Turn {
    std::uint64_t edits = 0;
    engine::GameObject* origin = nullptr;
    TypeMachine facing = TypeMachine::Right;
  };
  Turn turned_;
  // The edit count, start point and facing with which the last step of an idle arm set the rest
  // point from the kept places, which, like the start point's turn, were good for them then;
  // 0: the last step did not.
  struct Rest {
    std::uint64_t edits = 0;
    engine::GameObject* origin = nullptr;
    TypeMachine facing = TypeMachine::Right;
  };
  Rest rested_;
  // The draw counter right after a step at rest set the line's points; 0: not since the arm's
  // last other step.
  std::uint64_t linePlacedAt_ = 0;
  bool idle() const { return !ispush && !pushing && !pushed && !machineReturn; }
  // True when this step of an idle arm would only set the line's points again: the places, the
  // turn of the start point and the rest point are as the last idle step left them. Only a step
  // that is not at rest works out the places or turns the start point again, and it forgets the
  // rest first.
  bool stillAtRest(std::uint64_t edits) const {
    return rested_.edits == edits && rested_.origin == origin && rested_.facing == MachineType && idle();
  }
  void placeLineEnds();
};

// The direction along which an arm of this type moves, as a unit vector.
inline engine::Vec2 axisOf(DrawLine::TypeMachine type) {
  switch (type) {
    case DrawLine::TypeMachine::Left: return {-1.0f, 0.0f};
    case DrawLine::TypeMachine::Right: return {1.0f, 0.0f};
    case DrawLine::TypeMachine::Up: return {0.0f, 1.0f};
    case DrawLine::TypeMachine::Down: return {0.0f, -1.0f};
  }
  return {};
}
// Angle about z of the start point for this type: Left pi, Right 0, Up pi/2, Down -pi/2.
float originAngleOf(DrawLine::TypeMachine type);
