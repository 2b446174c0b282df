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

void spriteTriangles(Triangles& out, const Sprite& sprite, const WorldView& view, const StateLooks& looks);
void lineTriangles(Triangles& out, const LineRenderer& line, const WorldView& view);

}  // namespace engine::frontend
