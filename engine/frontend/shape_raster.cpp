// Triangles rasterised into a picture in memory.
#include "engine/frontend/shape_raster.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::frontend {
namespace {

// A premultiplied colour.
struct Ink {
  float r = 0, g = 0, b = 0, a = 0;
};

// x where the edge from p to q crosses the row at `y`. The points are taken in one order whichever
// way the edge is walked, so that two triangles sharing it find the same x.
float crossing(Vec2 p, Vec2 q, float y) {
  if (q.y < p.y || (q.y == p.y && q.x < p.x)) std::swap(p, q);
  if (q.y == p.y) return p.x;
  return p.x + (q.x - p.x) * ((y - p.y) / (q.y - p.y));
}

// The first pixel whose centre lies at or right of `v`: the half-open rule's edge.
int firstCentreFrom(float v) { return static_cast<int>(std::ceil(v - 0.5f)); }

void blendTriangle(const Vertex* v, ShapePicture& pic, std::vector<Ink>& ink) {
  const Vec2 a = v[0].position, b = v[1].position, c = v[2].position;
  const float det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  if (det == 0.0f || !std::isfinite(det)) return;
  // Each channel as a plane over the triangle: value = base + dx * x + dy * y.
  const auto plane = [&](float va, float vb, float vc) {
    const float dx = ((vb - va) * (c.y - a.y) - (vc - va) * (b.y - a.y)) / det;
    const float dy = ((vc - va) * (b.x - a.x) - (vb - va) * (c.x - a.x)) / det;
    return std::array<float, 3>{va - dx * a.x - dy * a.y, dx, dy};
  };
  const std::array<std::array<float, 3>, 4> planes = {
      plane(v[0].color.r, v[1].color.r, v[2].color.r), plane(v[0].color.g, v[1].color.g, v[2].color.g),
      plane(v[0].color.b, v[1].color.b, v[2].color.b), plane(v[0].color.a, v[1].color.a, v[2].color.a)};
  const Color& c0 = v[0].color;
  // (A fan's centre takes the mean of its points' colours, which may differ from them in the last
  // bits: colours this close draw the same bytes.)
  const auto near = [](const Color& l, const Color& r) {
    constexpr float kSame = 1.0f / 1024.0f;
    return std::abs(l.r - r.r) < kSame && std::abs(l.g - r.g) < kSame && std::abs(l.b - r.b) < kSame &&
           std::abs(l.a - r.a) < kSame;
  };
  const bool uniform = near(c0, v[1].color) && near(c0, v[2].color);
  const float alpha0 = std::clamp(c0.a, 0.0f, 1.0f);
  if (uniform && alpha0 <= 0.0f) return;
  const bool opaque = alpha0 >= 1.0f;
  const float keep = 1.0f - alpha0;
  const Ink solid{std::clamp(c0.r, 0.0f, 1.0f) * alpha0, std::clamp(c0.g, 0.0f, 1.0f) * alpha0,
                  std::clamp(c0.b, 0.0f, 1.0f) * alpha0, alpha0};
  std::array<Vec2, 3> p = {a, b, c};
  std::sort(p.begin(), p.end(), [](Vec2 l, Vec2 r) { return l.y < r.y; });
  const int rowFrom = std::max(firstCentreFrom(p[0].y), pic.y);
  const int rowTo = std::min(firstCentreFrom(p[2].y), pic.y + pic.height);
  for (int row = rowFrom; row < rowTo; ++row) {
    const float y = static_cast<float>(row) + 0.5f;
    const float across = crossing(p[0], p[2], y);
    const float side = y < p[1].y ? crossing(p[0], p[1], y) : crossing(p[1], p[2], y);
    const int from = std::max(firstCentreFrom(std::min(across, side)), pic.x);
    const int to = std::min(firstCentreFrom(std::max(across, side)), pic.x + pic.width);
    Ink* out = ink.data() + static_cast<std::size_t>(row - pic.y) * static_cast<std::size_t>(pic.width);
    if (uniform) {
      // One colour (most triangles: a shape's fan, a stroke's band): no planes to follow.
      if (opaque)
        std::fill(out + (from - pic.x), out + (to - pic.x), solid);
      else
        for (Ink* d = out + (from - pic.x); d < out + (to - pic.x); ++d) {
          d->r = solid.r + d->r * keep;
          d->g = solid.g + d->g * keep;
          d->b = solid.b + d->b * keep;
          d->a = solid.a + d->a * keep;
        }
      continue;
    }
    for (int col = from; col < to; ++col) {
      const float x = static_cast<float>(col) + 0.5f;
      const auto at = [&](const std::array<float, 3>& q) { return std::clamp(q[0] + q[1] * x + q[2] * y, 0.0f, 1.0f); };
      const float alpha = at(planes[3]);
      if (alpha <= 0.0f) continue;
      Ink& d = out[col - pic.x];
      const float rest = 1.0f - alpha;
      d.r = at(planes[0]) * alpha + d.r * rest;
      d.g = at(planes[1]) * alpha + d.g * rest;
      d.b = at(planes[2]) * alpha + d.b * rest;
      d.a = alpha + d.a * rest;
    }
  }
}

std::uint32_t channel(float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

ShapePicture rasterise(const Triangles& tris) {
  ShapePicture pic;
  if (tris.size() < 3) return pic;
  float x0 = tris.front().position.x, y0 = tris.front().position.y, x1 = x0, y1 = y0;
  for (const Vertex& v : tris) {
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  if (!std::isfinite(x0 + x1 + y0 + y1)) return pic;
  pic.x = static_cast<int>(std::floor(x0));
  pic.y = static_cast<int>(std::floor(y0));
  pic.width = std::max(0, static_cast<int>(std::ceil(x1)) - pic.x);
  pic.height = std::max(0, static_cast<int>(std::ceil(y1)) - pic.y);
  if (pic.width == 0 || pic.height == 0) return pic;
  std::vector<Ink> ink(static_cast<std::size_t>(pic.width) * static_cast<std::size_t>(pic.height));
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) blendTriangle(tris.data() + i, pic, ink);
  pic.pixels.resize(ink.size());
  for (std::size_t i = 0; i < ink.size(); ++i) {
    const Ink& k = ink[i];
    if (k.a >= 1.0f) {
      pic.pixels[i] = 0xff000000u | (channel(k.r) << 16) | (channel(k.g) << 8) | channel(k.b);
      continue;
    }
    const std::uint32_t alpha = channel(k.a);
    if (alpha == 0) continue;
    const float straight = 1.0f / k.a;
    pic.pixels[i] = (alpha << 24) | (channel(k.r * straight) << 16) | (channel(k.g * straight) << 8) | channel(k.b * straight);
  }
  return pic;
}

}  // namespace engine::frontend
