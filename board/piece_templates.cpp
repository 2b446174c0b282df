// The seven board piece templates.
#include "board/piece_templates.h"

#include "board/target.h"
#include "engine/engine.h"
#include "engine/layers.h"
#include "engine/physics/collider.h"
#include "engine/templates.h"
#include "engine/ui/animator.h"
#include "engine/ui/line_renderer.h"
#include "engine/ui/sprite.h"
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

// --- looks (drawing only; the rules never read these)

namespace look {
constexpr engine::Color kWall{0.36f, 0.43f, 0.53f, 1.0f};
constexpr engine::Color kWallTop{0.45f, 0.52f, 0.62f, 1.0f};
constexpr engine::Color kBlock{0.96f, 0.58f, 0.2f, 1.0f};
constexpr engine::Color kBlockTop{1.0f, 0.7f, 0.34f, 1.0f};
constexpr engine::Color kTargetOpen{1.0f, 0.8f, 0.26f, 1.0f};
constexpr engine::Color kTargetCovered{0.27f, 0.82f, 0.47f, 1.0f};
// The covered mark: a dark ring on the block, told by its shape and lightness, not by hue.
constexpr engine::Color kCoveredMark{0.1f, 0.1f, 0.13f, 1.0f};
constexpr engine::Color kPusher{0.22f, 0.52f, 0.96f, 1.0f};
constexpr engine::Color kArrow{1.0f, 1.0f, 1.0f, 0.95f};
constexpr engine::Color kArmNear{0.62f, 0.7f, 0.82f, 1.0f};
constexpr engine::Color kArmFar{0.86f, 0.9f, 0.96f, 1.0f};
constexpr engine::Color kTipPlate{0.9f, 0.94f, 1.0f, 1.0f};
// Drawing orders: floor < targets < walls and arms < blocks and tips < pushers < their arrows.
constexpr int kTargetOrder = 0;
constexpr int kWallOrder = 1;
constexpr int kBlockOrder = 2;
constexpr int kPusherOrder = 3;
}  // namespace look

engine::Sprite& addSprite(engine::GameObject& o, engine::Sprite::Shape shape, engine::Vec2 size, engine::Color color,
                          int order) {
  auto& s = o.addComponent<engine::Sprite>();
  s.shape = shape;
  s.size = size;
  s.color = color;
  s.sortingOrder = order;
  return s;
}

// A target shows an amber ring while open; once covered, a green pad under its block and a dark
// ring on the block, so that a covered target is seen without telling green from orange.
class TargetLook : public engine::Component {
public:
  // The frame handler reads its target (the object's first, found once; while there is none, a
  // target added moves the draw counter), the four sprites (set as the piece is made, before any
  // frame), the target's state (its every change told to the engine as a resting change) and the
  // sprites' enabled fields, which it writes (a change of one moves the draw counter). While the
  // draw counter and the resting changes stand, it stores what is there already.
  TargetLook() { frameRestsBetweenChanges(); }
  void onFrame() override {
    if (!target) findTarget();
    if (!target || !ring || !dot || !pad || !mark) return;
    ring->enabled = dot->enabled = !target->isfinish();
    pad->enabled = mark->enabled = target->isfinish();
  }
  engine::Sprite* ring = nullptr;
  engine::Sprite* dot = nullptr;
  engine::Sprite* pad = nullptr;
  engine::Sprite* mark = nullptr;

private:
  // Components are never taken off an object, so the first one found stays the first. Kept out of
  // the frame handler, which then has nothing to save for a call.
  [[gnu::noinline]] void findTarget() { target = gameObject().getComponent<Target>(); }
  const Target* target = nullptr;
};

// The arm's line shows only while the arm is out or on its way: an idle arm lies under its body,
// and its line's ends are not placed until the first physics step.
class ArmLook : public engine::Component {
public:
  void onFrame() override {
    if (!arm || !line) findParts();
    if (arm && line) line->enabled = arm->ispush || arm->pushing || arm->pushed || arm->machineReturn;
  }

private:
  // Components are never taken off an object, so the first ones found stay the first. Kept out of
  // the frame handler, which then has nothing to save for a call.
  [[gnu::noinline]] void findParts() {
    if (!arm) arm = gameObject().getComponent<DrawLine>();
    if (!line) line = gameObject().getComponent<engine::LineRenderer>();
  }
  const DrawLine* arm = nullptr;
  engine::LineRenderer* line = nullptr;
};

void lookOfTarget(engine::GameObject& root) {
  auto& lookComponent = root.addComponent<TargetLook>();
  lookComponent.pad = &addSprite(root, engine::Sprite::Shape::RoundedRect, {0.98f, 0.98f}, look::kTargetCovered,
                                 look::kTargetOrder);
  lookComponent.pad->enabled = false;
  lookComponent.ring =
      &addSprite(root, engine::Sprite::Shape::Circle, {0.64f, 0.64f}, look::kTargetOpen, look::kTargetOrder);
  lookComponent.ring->outline = 0.08f;
  lookComponent.dot =
      &addSprite(root, engine::Sprite::Shape::Circle, {0.18f, 0.18f}, look::kTargetOpen, look::kTargetOrder);
  lookComponent.mark =
      &addSprite(root, engine::Sprite::Shape::Circle, {0.4f, 0.4f}, look::kCoveredMark, look::kBlockOrder + 1);
  lookComponent.mark->outline = 0.07f;
  lookComponent.mark->enabled = false;
}

void lookOfWall(engine::GameObject& root) {
  addSprite(root, engine::Sprite::Shape::RoundedRect, {0.96f, 0.96f}, look::kWall, look::kWallOrder).cornerRadius =
      0.12f;
  addSprite(root, engine::Sprite::Shape::RoundedRect, {0.7f, 0.7f}, look::kWallTop, look::kWallOrder).cornerRadius =
      0.1f;
}

void lookOfBlock(engine::GameObject& root) {
  addSprite(root, engine::Sprite::Shape::RoundedRect, {0.84f, 0.84f}, look::kBlock, look::kBlockOrder).cornerRadius =
      0.18f;
  auto& top = addSprite(root, engine::Sprite::Shape::RoundedRect, {0.56f, 0.56f}, look::kBlockTop, look::kBlockOrder);
  top.cornerRadius = 0.2f;
}

// The body, an arrow that turns with the arm's start point to show the facing, the arm's colours
// and a plate on the tip.
void lookOfPusher(engine::GameObject& root, engine::GameObject& origin, engine::GameObject& tip,
                  engine::LineRenderer& line, DrawLine::TypeMachine type) {
  addSprite(root, engine::Sprite::Shape::RoundedRect, {0.84f, 0.84f}, look::kPusher, look::kPusherOrder)
      .cornerRadius = 0.24f;
  auto& arrow = addSprite(origin, engine::Sprite::Shape::Triangle, {0.3f, 0.38f}, look::kArrow, look::kPusherOrder + 1);
  arrow.offset = {0.1f, 0.0f};
  line.startColor = look::kArmNear;
  line.endColor = look::kArmFar;
  const bool across = type == DrawLine::TypeMachine::Left || type == DrawLine::TypeMachine::Right;
  auto& plate = addSprite(tip, engine::Sprite::Shape::RoundedRect, across ? engine::Vec2{0.16f, 0.62f}
                                                                          : engine::Vec2{0.62f, 0.16f},
                          look::kTipPlate, look::kBlockOrder);
  plate.cornerRadius = 0.4f;
  plate.followsAnimator = false;
  tip.addComponent<ArmLook>();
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
  lookOfPusher(root, *origin, tip, line, type);
}

}  // namespace

void registerPieceTemplates(engine::Templates& templates) {
  templates.add("other/Target 1", [](engine::GameObject& root) {
    root.setTag("Target");
    root.setLayer(engine::layerIndex("Target"));
    addBox(root, kTargetSize);
    root.addComponent<Target>();
    lookOfTarget(root);
  });
  // Tagged "WALL" so that clearing the board removes it; the permanent border is "WALL_OUTSIZE".
  templates.add("other/Wall_outsize 1", [](engine::GameObject& root) {
    root.setTag("WALL");
    addBox(root, kWallSize);
    lookOfWall(root);
  });
  templates.add("other/Block 1", [](engine::GameObject& root) {
    root.setTag("BLOCK");
    addBox(root, kWallSize);
    auto& block = root.addComponent<ControlBlock>();
    addProbes(root, block);
    root.addComponent<push>();
    lookOfBlock(root);
  });
  templates.add("machine/PushDown 1", [](engine::GameObject& r) { buildPusher(r, DrawLine::TypeMachine::Down); });
  templates.add("machine/PushRight 1", [](engine::GameObject& r) { buildPusher(r, DrawLine::TypeMachine::Right); });
  templates.add("machine/PushLeft 1", [](engine::GameObject& r) { buildPusher(r, DrawLine::TypeMachine::Left); });
  templates.add("machine/PushUp 1", [](engine::GameObject& r) { buildPusher(r, DrawLine::TypeMachine::Up); });
}

}  // namespace board
