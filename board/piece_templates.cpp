// The seven board piece templates.
#include "board/piece_templates.h"

#include "board/target.h"
#include "engine/engine.h"
#include "engine/layers.h"
#include "engine/physics/collider.h"
#include "engine/templates.h"
#include "engine/ui/animator.h"
#include "engine/ui/line_renderer.h"
#include "mechanics/control_block.h"
#include "mechanics/control_machine.h"
#include "mechanics/draw_line.h"
#include "mechanics/push.h"

namespace board {
namespace {

engine::Collider& addBox(engine::GameObject& o, float size, int sortingOrder = 0) {
  auto& c = o.addComponent<engine::Collider>();
  c.size = {size, size};
  c.isTrigger = true;
  c.sortingOrder = sortingOrder;
  return c;
}

engine::GameObject* point(engine::GameObject& parent, const char* name, float x, float y) {
  engine::GameObject& p = parent.engine().createObject(name, &parent);
  p.setLocalPosition({x, y, 0.0f});
  return &p;
}

template <class Piece>
void addProbes(engine::GameObject& root, Piece& piece) {
  piece.PointUp = point(root, "PointUp", 0.0f, kProbeOffset);
  piece.PointDown = point(root, "PointDown", 0.0f, -kProbeOffset);
  piece.PointLeft = point(root, "PointLeft", -kProbeOffset, 0.0f);
  piece.PointRight = point(root, "PointRight", kProbeOffset, 0.0f);
  piece.size = kProbeLength;
}

void buildPusher(engine::GameObject& root, DrawLine::TypeMachine type) {
  root.setTag("MACHINE");
  addBox(root, kMachineSize, kMachineSortingOrder);
  auto& machine = root.addComponent<ControlMachine>();
  addProbes(root, machine);
  auto& animator = root.addComponent<engine::Animator>();

  engine::GameObject* origin = point(root, "origin", 0.0f, 0.0f);
  const engine::Vec2 axis = axisOf(type);
  engine::GameObject& tip = root.engine().createObject("tip", &root);
  tip.setTag("PUSH");
  tip.setLocalPosition({axis.x * kTipRest, axis.y * kTipRest, 0.0f});
  addBox(tip, kTipSize);
  auto& line = tip.addComponent<engine::LineRenderer>();
  line.width = 0.3f;
  auto& arm = tip.addComponent<DrawLine>();
  arm.MachineType = type;
  arm.speed = kArmSpeed;
  arm.origin = origin;
  arm.Destination = &tip;
  arm._AnimRotate = &animator;
  machine._DrawPush = &arm;
}

}  // namespace

void registerPieceTemplates(engine::Templates& templates) {
  templates.add("other/Target 1", [](engine::GameObject& root) {
    root.setTag("Target");
    root.setLayer(engine::layerIndex("Target"));
    addBox(root, kTargetSize);
    root.addComponent<Target>();
  });
  // Tagged "WALL" so that clearing the board removes it; the permanent border is "WALL_OUTSIZE".
  templates.add("other/Wall_outsize 1", [](engine::GameObject& root) {
    root.setTag("WALL");
    addBox(root, kWallSize);
  });
  templates.add("other/Block 1", [](engine::GameObject& root) {
    root.setTag("BLOCK");
    addBox(root, kWallSize);
    auto& block = root.addComponent<ControlBlock>();
    addProbes(root, block);
    root.addComponent<push>();
  });
  templates.add("machine/PushDown 1", [](engine::GameObject& r) { buildPusher(r, DrawLine::TypeMachine::Down); });
  templates.add("machine/PushRight 1", [](engine::GameObject& r) { buildPusher(r, DrawLine::TypeMachine::Right); });
  templates.add("machine/PushLeft 1", [](engine::GameObject& r) { buildPusher(r, DrawLine::TypeMachine::Left); });
  templates.add("machine/PushUp 1", [](engine::GameObject& r) { buildPusher(r, DrawLine::TypeMachine::Up); });
}

}  // namespace board
