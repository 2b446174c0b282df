// World-space drawing as triangles.
#include "engine/frontend/world_drawing.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/frontend/hash.h"
#include "engine/ui/line_renderer.h"
#include "engine/ui/sprite.h"

namespace engine::frontend {
namespace {

// Turns scene sprites and lines into window-space triangles. collectWorld picks and sorts what is
// visible; a sprite then becomes an outline with colour and stroke, which is filled or stroked in
// a separate step, while a line goes straight to one quad per segment. WorldView supplies both the
// point mapping and the pixel scale, and a scale of 0 makes sprites and lines yield nothing.
constexpr float kFeather = 1.0f;  // pixels of soft edge

Vec2 rotate(Vec2 v, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Color brightened(Color c, float amount) {
  return {c.r + (1.0f - c.r) * amount, c.g + (1.0f - c.g) * amount, c.b + (1.0f - c.b) * amount, c.a};
}

ShapeKind kindOf(Sprite::Shape s) {
  switch (s) {
    case Sprite::Shape::Rect: return ShapeKind::Rect;
    case Sprite::Shape::RoundedRect: return ShapeKind::RoundedRect;
    case Sprite::Shape::Circle: return ShapeKind::Circle;
    case Sprite::Shape::Triangle: return ShapeKind::Triangle;
  }
  return ShapeKind::Rect;
}

}  // namespace

Vec2 WorldView::toWindow(Vec3 world) const { return camera ? box.toWindow(camera->worldToScreen(world)) : Vec2{}; }

// orthographicSize is half the visible height in world units. With a screen height of 1000, a size
// of 5 and a box scale of 0.5, one unit is 50 pixels. The guard also prevents a division by zero.
float WorldView::pixelsPerUnit() const {
  if (!camera || camera->orthographicSize <= 0.0f) return 0.0f;
  return camera->engine().screenHeight() * 0.5f / camera->orthographicSize * box.scale;
}

std::vector<WorldItem> collectWorld(Engine& engine) {
  std::vector<WorldItem> items;
  for (GameObject* o : engine.objects()) {
    if (!o->activeInHierarchy()) continue;
    for (const auto& c : o->components()) {
      // Fully transparent sprites are dropped here, so they cost no outline later.
      if (const auto* s = dynamic_cast<const Sprite*>(c.get()); s && s->enabled && s->color.a > 0.0f)
        items.push_back({s, nullptr, s->sortingOrder});
      else if (const auto* l = dynamic_cast<const LineRenderer*>(c.get()); l && l->enabled && l->positionCount() >= 2)
        items.push_back({nullptr, l, l->sortingOrder});
    }
  }
  // Must be stable: equal orders keep the object and component order in which they were collected.
  std::stable_sort(items.begin(), items.end(),
                   [](const WorldItem& a, const WorldItem& b) { return a.sortingOrder < b.sortingOrder; });
  return items;
}

SpriteShape spriteShape(const Sprite& sprite, const WorldView& view, const StateLooks& looks) {
  SpriteShape shape;
  const GameObject& o = sprite.gameObject();
  const GameObject* owner = nullptr;
  // The pose comes from an animator found from this object upwards, and owner receives the object
  // it turns and scales about.
  const Pose pose = sprite.followsAnimator ? looks.pose(StateLooks::animatorAbove(o, &owner)) : Pose{};
  if (!sprite.followsAnimator) owner = nullptr;
  const Vec3 scale = o.lossyScale();
  const float turn = sprite.rotateWithObject ? o.rotation() : 0.0f;
  const Vec3 p = o.position();
  // The offset uses the signed scale while the size below uses its absolute value, so a negative
  // scale moves the offset to the other side without giving a negative size.
  Vec2 centre = p.xy() + rotate({sprite.offset.x * scale.x, sprite.offset.y * scale.y}, turn);
  if (owner) {
    const Vec2 pivot = owner->position().xy();
    // Moves the centre around the owner as well, so the parts of one animated object stay
    // together. With the pivot at the origin, a centre of (1, 0), a quarter turn and scale 2 give
    // (0, 2).
    centre = pivot + rotate(centre - pivot, pose.angle) * pose.scale;
  }
  const Vec2 size{sprite.size.x * std::abs(scale.x) * pose.scale, sprite.size.y * std::abs(scale.y) * pose.scale};
  const float ppu = view.pixelsPerUnit();
  if (ppu <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) return shape;
  // cornerRadius is a fraction of the shorter side: 0.25 on a 4 by 2 sprite gives 0.5 units.
  const float radius = sprite.cornerRadius * std::min(size.x, size.y);
  // Picks the radius that decides the number of segments, in pixels once multiplied by ppu, so the
  // outline's detail follows its size on screen.
  const float curve = sprite.shape == Sprite::Shape::Circle ? std::max(size.x, size.y) * 0.5f : radius;
  shape.points = shapeOutline(kindOf(sprite.shape), size, radius, segmentsFor(curve * ppu));
  for (Vec2& q : shape.points) {
    // The outline is built around the origin, so it is turned by object and pose together before
    // being moved to the centre.
    const Vec2 w = centre + rotate(q, turn + pose.angle);
    q = view.toWindow({w.x, w.y, 0.0f});
  }
  shape.color = brightened(sprite.color, pose.brighten);
  shape.stroke = sprite.outline > 0.0f ? sprite.outline * ppu : 0.0f;
  return shape;
}

// Hashes the points as they stand, so the same shape at two places gets equal hashes only after
// settle() has removed the position.
std::uint64_t SpriteShape::name() const {
  std::uint64_t h = kHashSeed;
  mixBytes(h, points.data(), points.size() * sizeof(Vec2));
  mixBytes(h, &color, sizeof color);
  mixBytes(h, &stroke, sizeof stroke);
  return h;
}

// With the lowest x at 10.3, a point at 20.8 becomes 10.5 and the returned x is 10. Rounding to
// 64ths absorbs small float differences between places.
Vec2 SpriteShape::settle() {
  if (points.empty()) return {};
  Vec2 lo = points.front();
  for (const Vec2& p : points) lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
  for (Vec2& p : points) p = {std::round((p.x - lo.x) * 64.0f) / 64.0f, std::round((p.y - lo.y) * 64.0f) / 64.0f};
  return {std::round(lo.x), std::round(lo.y)};
}

void shapeTriangles(Triangles& out, const SpriteShape& shape) {
  if (shape.points.empty()) return;
  if (shape.stroke > 0.0f)
    strokePolygon(out, shape.points, shape.stroke, shape.color, kFeather);
  else
    fillPolygon(out, shape.points, {shape.color}, kFeather);
}

void spriteTriangles(Triangles& out, const Sprite& sprite, const WorldView& view, const StateLooks& looks) {
  shapeTriangles(out, spriteShape(sprite, view, looks));
}

void lineTriangles(Triangles& out, const LineRenderer& line, const WorldView& view) {
  const auto& pts = line.positions();
  const float half = line.width * view.pixelsPerUnit() * 0.5f;
  if (pts.size() < 2 || half <= 0.0f) return;
  // The length is measured in world units over all segments, so the colour runs evenly along the
  // whole line and does not restart at each point.
  float total = 0.0f;
  for (std::size_t i = 1; i < pts.size(); ++i) total += distance(pts[i - 1], pts[i]);
  const auto colorAt = [&](float along) {
    const float t = total > 0.0f ? along / total : 0.0f;
    const Color a = line.startColor, b = line.endColor;
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  };
  float along = 0.0f;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    const float length = distance(pts[i - 1], pts[i]);
    const Vec2 a = view.toWindow(pts[i - 1]), b = view.toWindow(pts[i]);
    const Vec2 d = b - a;
    const float l = d.length();
    // Two points can fall on one window point; skipping them avoids dividing by zero below. Their
    // world length is still added, so later colours stay in step.
    if (l <= 0.0f) {
      along += length;
      continue;
    }
    // A perpendicular of length half: for d = (10, 0) and half = 2 it is (0, 2), giving a quad 4
    // pixels wide.
    const Vec2 n = Vec2{-d.y, d.x} * (half / l);
    const Color ca = colorAt(along), cb = colorAt(along + length);
    // The colours follow the corner order: ca for both corners at a, cb for both at b.
    fillPolygon(out, {a + n, b + n, b - n, a - n}, {ca, cb, cb, ca}, kFeather);
    along += length;
  }
}

}  // namespace engine::frontend
