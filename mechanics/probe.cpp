// Shared helpers of the board pieces' movement rules.
#include "mechanics/probe.h"

#include "engine/engine.h"
#include "engine/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace mechanics {

engine::Vec2 unitVector(Direction d) {
  switch (d) {
    case Direction::Up: return {0.0f, 1.0f};
    case Direction::Down: return {0.0f, -1.0f};
    case Direction::Left: return {-1.0f, 0.0f};
    case Direction::Right: return {1.0f, 0.0f};
  }
  return {};
}

engine::GameObject* probe(engine::GameObject& from, Direction d, float length) {
  // Looked up by name on the first call only; later probes reuse the mask.
  static const engine::LayerMask pieces = engine::LayerMask::of("Default");
  const auto hit = from.engine().physics().raycast(from.position().xy(), unitVector(d), length, pieces);
  return hit ? &hit->collider->gameObject() : nullptr;
}

void snapToCell(engine::GameObject& piece) {
  const engine::Vec3 p = piece.position();
  // Halves go to the even cell: 2.5 lands on 2, but 3.5 on 4.
  piece.setPosition({engine::roundHalfToEven(p.x), engine::roundHalfToEven(p.y), 0.0f});
}

int truncatedCell(float coordinate) { return static_cast<int>(coordinate); }

Met metOf(const engine::GameObject* object) {
  // Tested before the tag is read, so the result of probe() can be passed in directly, a miss
  // included.
  if (!object) return Met::Nothing;
  const std::string_view t = object->tag();
  if (isWallTag(t)) return Met::Wall;
  if (t == "PLUM") return Met::ArmBody;
  if (t == "BLOCK") return Met::Block;
  if (t == "PUSH") return Met::Tip;
  if (t == "MACHINE") return Met::Machine;
  return Met::Other;
}

}  // namespace mechanics
