// Triangles rasterised into a picture in memory.
#include "engine/frontend/shape_raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace engine::frontend {
namespace {

// Pixels are kept premultiplied (0xAARRGGBB, each colour already multiplied by the alpha) while
// triangles blend over them, in bytes: a plain fill is then a store of the final pixel, which is
// most of a big shape.
std::uint32_t byteOf(float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The premultiplied pixel of a colour.
std::uint32_t premultiplied(float r, float g, float b, float a) {
  const float alpha = std::clamp(a, 0.0f, 1.0f);
  return (byteOf(alpha) << 24) | (byteOf(r * alpha) << 16) | (byteOf(g * alpha) << 8) | byteOf(b * alpha);
}

// `s` over `d`, both premultiplied: d * (255 - alpha of s) / 255, rounded, two channels at a time,
// plus s. (No channel passes 255: s's colours are at most its alpha.)
std::uint32_t over(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t keep = 255 - (s >> 24);
  const auto half = [keep](std::uint32_t pair) {
    std::uint32_t t = pair * keep + 0x00800080u;
    return ((t + ((t >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
  };
  return s + (half(d & 0x00ff00ffu) | (half((d >> 8) & 0x00ff00ffu) << 8));
}

// `count` pixels from `out` set to `pixel`, eight at a time where it can: the compiler leaves a
// plain fill loop storing one pixel a step, and an opaque fill is most of a big shape's pixels.
void fillRun(std::uint32_t* out, int count, std::uint32_t pixel) {
  std::array<std::uint32_t, 8> eight;
  eight.fill(pixel);
  for (; count >= 8; count -= 8, out += 8) std::memcpy(out, eight.data(), sizeof eight);
  for (; count > 0; --count) *out++ = pixel;
}

// x where the edge from p to q crosses the row at `y`. The points are taken in one order whichever
// way the edge is walked, so that two triangles sharing it find the same x.
float crossing(Vec2 p, Vec2 q, float y) {
  if (q.y < p.y || (q.y == p.y && q.x < p.x)) std::swap(p, q);
  if (q.y == p.y) return p.x;
  return p.x + (q.x - p.x) * ((y - p.y) / (q.y - p.y));
}

// The first pixel whose centre lies at or right of `v`: the half-open rule's edge.
int firstCentreFrom(float v) { return static_cast<int>(std::ceil(v - 0.5f)); }

void blendTriangle(const Vertex* v, ShapePicture& pic) {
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
  const std::uint32_t solid = premultiplied(c0.r, c0.g, c0.b, c0.a);
  if (uniform && (solid >> 24) == 0) return;
  const bool opaque = (solid >> 24) == 0xffu;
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
    if (from >= to) continue;
    std::uint32_t* out = pic.pixels.data() + static_cast<std::size_t>(row - pic.y) * static_cast<std::size_t>(pic.width) -
                         pic.x;
    if (uniform) {
      // One colour (most triangles: a shape's fan, a stroke's band): no planes to follow.
      if (opaque)
        fillRun(out + from, to - from, solid);
      else
        for (int col = from; col < to; ++col) out[col] = over(solid, out[col]);
      continue;
    }
    for (int col = from; col < to; ++col) {
      const float x = static_cast<float>(col) + 0.5f;
      const auto at = [&](const std::array<float, 3>& q) { return q[0] + q[1] * x + q[2] * y; };
      const std::uint32_t s = premultiplied(at(planes[0]), at(planes[1]), at(planes[2]), at(planes[3]));
      if ((s >> 24) != 0) out[col] = over(s, out[col]);
    }
  }
}

}  // namespace

ShapePicture rasterise(const Triangles& tris) {
  ShapePicture pic;
  if (tris.size() < 3) return pic;
  const Extent e = extentOf(tris);
  if (!std::isfinite(e.min.x + e.max.x + e.min.y + e.max.y)) return pic;
  pic.x = static_cast<int>(std::floor(e.min.x));
  pic.y = static_cast<int>(std::floor(e.min.y));
  pic.width = std::max(0, static_cast<int>(std::ceil(e.max.x)) - pic.x);
  pic.height = std::max(0, static_cast<int>(std::ceil(e.max.y)) - pic.y);
  if (pic.width == 0 || pic.height == 0) return pic;
  pic.pixels.assign(static_cast<std::size_t>(pic.width) * static_cast<std::size_t>(pic.height), 0u);
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) blendTriangle(tris.data() + i, pic);
  // Straight colours again where a pixel is neither clear nor opaque: times 255 / alpha, from a
  // table of those factors in 16.16 fixed point.
  static const std::array<std::uint32_t, 256> factor = [] {
    std::array<std::uint32_t, 256> f{};
    for (std::uint32_t a = 1; a < 256; ++a) f[a] = (255u * 65536u + a / 2) / a;
    return f;
  }();
  const auto unpremultiply = [&](std::uint32_t& px) {
    const std::uint32_t alpha = px >> 24;
    if (alpha == 0 || alpha == 0xffu) return;
    const std::uint32_t k = factor[alpha];
    const auto straight = [&](int shift) { return std::min(255u, (((px >> shift) & 0xffu) * k + 32768u) >> 16); };
    px = (alpha << 24) | (straight(16) << 16) | (straight(8) << 8) | straight(0);
  };
  // Eight pixels at a time pass untouched when all are opaque or all clear (most of a big shape).
  std::uint32_t* px = pic.pixels.data();
  const std::size_t count = pic.pixels.size(), blocks = count / 8 * 8;
  for (std::size_t i = 0; i < blocks; i += 8) {
    std::uint32_t all = 0xffffffffu, any = 0;
    for (std::size_t j = 0; j < 8; ++j) {
      all &= px[i + j];
      any |= px[i + j];
    }
    if ((all >> 24) == 0xffu || (any >> 24) == 0) continue;
    for (std::size_t j = 0; j < 8; ++j) unpremultiply(px[i + j]);
  }
  for (std::size_t i = blocks; i < count; ++i) unpremultiply(px[i]);
  return pic;
}

}  // namespace engine::frontend
