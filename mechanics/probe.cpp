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

// The ray starts at the object's centre, so `length` includes the object's own half width. The
// layer mask is looked up once, on the first call, and kept.
engine::GameObject* probe(engine::GameObject& from, Direction d, float length) {
  static const engine::LayerMask pieces = engine::LayerMask::of("Default");
  const auto hit = from.engine().physics().raycast(from.position().xy(), unitVector(d), length, pieces);
  return hit ? &hit->collider->gameObject() : nullptr;
}

// Halves go to the even cell: 2.5 lands on 2, 3.5 on 4.
void snapToCell(engine::GameObject& piece) {
  const engine::Vec3 p = piece.position();
  piece.setPosition({engine::roundHalfToEven(p.x), engine::roundHalfToEven(p.y), 0.0f});
}

// Drops the fraction without rounding: 2.9 gives 2, and both -0.4 and 0.4 give 0.
int truncatedCell(float coordinate) { return static_cast<int>(coordinate); }

// ControlBlock closes a direction only for these tags; a hit with another tag leaves its flag
// unchanged.
bool isSolidTag(const engine::GameObject& object) {
  const std::string_view t = object.tag();
  return isWallTag(t) || t == "BLOCK" || t == "MACHINE" || t == "PLUM" || t == "PUSH";
}

}  // namespace mechanics
