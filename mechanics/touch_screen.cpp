// Turns the player's taps into pusher activations.
#include "mechanics/touch_screen.h"

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/sound.h"
#include "mechanics/board_motion.h"
#include "mechanics/draw_line.h"
#include "progress/storage_local.h"

void TouchScreen::onFrame() {
  engine::Engine& e = engine();
  if (!pointerTaps || !e.input().pointerWentDown() || e.time().timeScale != 1.0f) return;
  engine::Camera* camera = engine::Camera::main(e);
  if (!camera) return;
  const engine::Vec3 world = camera->screenToWorld(e.input().pointerPosition());
  engine::Collider* hit = e.physics().overlapPoint(world.xy());
  if (!hit || !hit->gameObject().compareTag("MACHINE")) return;
  TapMachine(hit->gameObject());
}

bool TouchScreen::TapMachine(engine::GameObject& machine, bool withSound) {
  engine::Engine& e = engine();
  DrawLine* arm = machine.getComponentInChildren<DrawLine>();
  if (!arm) return false;
  bool requestWaiting = false;  // another arm's extension is asked for and has not started
  for (engine::GameObject* other : e.findObjectsWithTag("MACHINE")) {
    const DrawLine* otherArm = other->getComponentInChildren<DrawLine>();
    if (!otherArm || otherArm->id == arm->id) continue;
    if (otherArm->pushing) return false;
    requestWaiting = requestWaiting || otherArm->ispush;
  }
  if (arm->ispush) return false;

  auto& store = *StorageLocal::Instance();
  const bool sound = withSound && store.getOffSound() == 0;
  if (arm->pushed || arm->machineReturn) {
    if (!(arm->pushed && !arm->machineReturn && !arm->pushing)) return false;
    if (sound) e.sound().play("machine_sound2");
    store.setMoves(store.Moves() + 1);
    arm->machineReturn = true;
    // The retraction begins at the arm's next step, which may come after a waiting request's.
    if (BoardMotion* watch = BoardMotion::of(e)) watch->moving();
  } else {
    // One extension at a time, counting one that waits for the board to come to rest.
    if (requestWaiting) return false;
    if (sound) e.sound().play("machine_sound");
    store.setMoves(store.Moves() + 1);
    // While pieces move the gate may not have seen them yet: the request then waits for a still
    // board, where the arm reads its gate afresh and withdraws the request if its way is shut.
    const BoardMotion* motion = BoardMotion::of(e);
    if (arm->gateOfOwnDirection() || (motion && !motion->still())) arm->ispush = true;
  }
  ++acceptedTaps;
  lastAcceptedAt = machine.position();
  return true;
}
