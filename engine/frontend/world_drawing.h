// World-space drawing as triangles: the sprites and lines of the scene, through the main camera,
// in their drawing order.
//
// Order: rising sortingOrder (Sprite and LineRenderer share one scale); equal orders by the
// creation order of their objects, then the order of the components on an object.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/frontend/geometry.h"
#include "engine/frontend/letterbox.h"
#include "engine/frontend/state_looks.h"

namespace engine {
class Camera;
class Engine;
class LineRenderer;
class Sprite;
}  // namespace engine

namespace engine::frontend {

// Maps world points to window pixels through a camera and a letterbox.
struct WorldView {
  const Camera* camera = nullptr;
  Letterbox box;
  Vec2 toWindow(Vec3 world) const;
  float pixelsPerUnit() const;
};

struct WorldItem {
  const Sprite* sprite = nullptr;  // one of the two is set
  const LineRenderer* line = nullptr;
  int sortingOrder = 0;
};

// The shown, enabled sprites and lines, in drawing order.
std::vector<WorldItem> collectWorld(Engine& engine);

// A sprite as it lands in the window: its outline in window pixels, its colour, and the width of
// its stroke (0: filled). Cheap to make; its triangles cost more, so a frame reuses those of a
// shape seen before (name()).
struct SpriteShape {
  std::vector<Vec2> points;  // empty: nothing to draw
  Color color;
  float stroke = 0.0f;       // window pixels
  // A hash of everything the triangles depend on.
  std::uint64_t name() const;
  // Moves the points so that the corner of the box around them is at the origin (each point to a
  // 64th of a pixel, so that the same shape anywhere has the same points), and returns the whole
  // pixel nearest to where that corner was: the shape drawn about there.
  Vec2 settle();
};

SpriteShape spriteShape(const Sprite& sprite, const WorldView& view, const StateLooks& looks);
void shapeTriangles(Triangles& out, const SpriteShape& shape);
void spriteTriangles(Triangles& out, const Sprite& sprite, const WorldView& view, const StateLooks& looks);
void lineTriangles(Triangles& out, const LineRenderer& line, const WorldView& view);

}  // namespace engine::frontend
