// Flat 2D geometry for drawing.
#include "engine/frontend/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::frontend {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
Vec2 perpendicular(Vec2 v) { return {v.y, -v.x}; }
// A zero vector comes back as zero instead of dividing by zero; offsetPolygon tests for that.
Vec2 normalised(Vec2 v) {
  const float l = v.length();
  return l > 0.0f ? v * (1.0f / l) : Vec2{};
}

Color lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color transparent(Color c) { return {c.r, c.g, c.b, 0.0f}; }

// The shoelace sum, positive for points going clockwise on a y-down screen. The square (0,0),
// (2,0), (2,2), (0,2) sums to 8 and gives 4.
float signedArea(const std::vector<Vec2>& p) {
  float s = 0.0f;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % p.size()];
    s += a.x * b.y - b.x * a.y;
  }
  return s * 0.5f;
}

// Each point moved `distance` pixels outwards (negative: inwards), edges kept parallel; sharp
// corners are limited so that a thin spike does not shoot far out.
std::vector<Vec2> offsetPolygon(const std::vector<Vec2>& p, float distance) {
  const std::size_t n = p.size();
  // Flips the normals for outlines going the other way round, so a positive distance means
  // outwards for either direction.
  const float orientation = signedArea(p) >= 0.0f ? 1.0f : -1.0f;
  std::vector<Vec2> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 prev = p[(i + n - 1) % n], cur = p[i], next = p[(i + 1) % n];
    // The outward normal of an edge: for points going round with positive area (clockwise on a
    // y-down screen), the edge direction (x, y) turned to (y, -x).
    const Vec2 n1 = normalised(perpendicular(cur - prev)) * orientation;
    const Vec2 n2 = normalised(perpendicular(next - cur)) * orientation;
    Vec2 m = normalised(n1 + n2);
    // The two normals cancel when the outline folds straight back on itself; the first one then
    // gives the direction.
    if (m.length() == 0.0f) m = n1;
    // Moving a corner along the bisector by distance / cos(half the turn) shifts both edges by
    // `distance`. At a square corner the cosine is 0.71, so the corner moves 1.41 times the
    // distance; the floor of 0.35 caps that at about 2.86 times.
    const float cosHalf = std::max(dot(m, n1), 0.35f);
    out[i] = cur + m * (distance / cosHalf);
  }
  return out;
}

// The plain average of the corners. It needs at least one point; fillPolygon calls it only with
// three or more.
Vec2 centroid(const std::vector<Vec2>& p) {
  Vec2 c;
  for (Vec2 v : p) c = c + v;
  return c * (1.0f / static_cast<float>(p.size()));
}

void triangle(Triangles& out, Vertex a, Vertex b, Vertex c) {
  out.push_back(a);
  out.push_back(b);
  out.push_back(c);
}

// A band between two closed outlines of the same point count.
void band(Triangles& out, const std::vector<Vec2>& a, const std::vector<Color>& ca, const std::vector<Vec2>& b,
          const std::vector<Color>& cb) {
  const std::size_t n = a.size();
  // Each pair of matching edges forms a quad, split into two triangles; `j` wraps to 0 to close
  // the ring. All four lists must be equally long, since only the size of `a` is read.
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    triangle(out, {a[i], ca[i]}, {a[j], ca[j]}, {b[j], cb[j]});
    triangle(out, {a[i], ca[i]}, {b[j], cb[j]}, {b[i], cb[i]});
  }
}

// Both ends are included, so `segments` steps add segments + 1 points.
void arc(std::vector<Vec2>& out, Vec2 centre, Vec2 radius, float from, float to, int segments) {
  for (int k = 0; k <= segments; ++k) {
    const float t = from + (to - from) * static_cast<float>(k) / static_cast<float>(segments);
    out.push_back({centre.x + radius.x * std::cos(t), centre.y + radius.y * std::sin(t)});
  }
}

}  // namespace

int segmentsFor(float radius) {
  // Grows with the square root of the radius, so large curves get more steps without the count
  // running away: radius 16 gives 4, radius 400 would give 18 and is held at 12. Zero and negative
  // radii give 1.
  return std::clamp(static_cast<int>(std::ceil(std::sqrt(std::max(radius, 0.0f)) * 0.9f)), 1, 12);
}

// Points are centred on the origin, so callers shift them into place. They run clockwise on a
// y-down screen, and the first is not repeated at the end.
std::vector<Vec2> shapeOutline(ShapeKind shape, Vec2 size, float cornerRadius, int segments) {
  const Vec2 h = size * 0.5f;
  segments = std::max(segments, 1);
  std::vector<Vec2> p;
  switch (shape) {
    case ShapeKind::Rect:
      return {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    case ShapeKind::RoundedRect: {
      // Limited to half the shorter side so that opposite corners cannot cross: a 40 by 20 box
      // asked for radius 15 gets 10.
      const float r = std::clamp(cornerRadius, 0.0f, std::min(h.x, h.y));
      if (r <= 0.0f) return shapeOutline(ShapeKind::Rect, size);
      // Corners in clockwise order on a y-down screen: top-left, top-right, bottom-right, bottom-left.
      arc(p, {-h.x + r, -h.y + r}, {r, r}, kPi, 1.5f * kPi, segments);
      arc(p, {h.x - r, -h.y + r}, {r, r}, 1.5f * kPi, 2.0f * kPi, segments);
      arc(p, {h.x - r, h.y - r}, {r, r}, 0.0f, 0.5f * kPi, segments);
      arc(p, {-h.x + r, h.y - r}, {r, r}, 0.5f * kPi, kPi, segments);
      return p;
    }
    case ShapeKind::Circle: {
      // `segments` counts steps per quarter turn, so 3 gives 12 points. A size with unequal sides
      // gives an ellipse.
      const int n = 4 * segments;
      for (int k = 0; k < n; ++k) {
        const float t = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(n);
        p.push_back({h.x * std::cos(t), h.y * std::sin(t)});
      }
      return p;
    }
    case ShapeKind::Triangle:
      return {{h.x, 0.0f}, {-h.x, h.y}, {-h.x, -h.y}};
    case ShapeKind::Padlock:
    // These two have only a box as outline; symbolTriangles draws the picture itself.
    case ShapeKind::Check:
      return shapeOutline(ShapeKind::Rect, size);
    case ShapeKind::Star:
      // Ten points 36 degrees apart, starting at the top, alternate between the full radius and
      // 0.45 of it, which makes five tips.
      for (int k = 0; k < 10; ++k) {
        const float t = -0.5f * kPi + kPi * static_cast<float>(k) / 5.0f;
        const float r = k % 2 == 0 ? 1.0f : 0.45f;
        p.push_back({h.x * r * std::cos(t), h.y * r * std::sin(t)});
      }
      return p;
  }
  return p;
}

// Fills with a fan of triangles around the centroid, which takes the average of the corner
// colours. This suits outlines whose every edge is visible from the centroid, such as convex
// shapes and the star, but not arbitrary concave ones.
void fillPolygon(Triangles& out, const std::vector<Vec2>& points, const std::vector<Color>& colors, float feather) {
  const std::size_t n = points.size();
  if (n < 3 || colors.empty()) return;
  std::vector<Color> c(n);
  // Corner colours apply only when there is one per point; with any other count the first colour
  // fills the whole shape.
  for (std::size_t i = 0; i < n; ++i) c[i] = colors.size() == n ? colors[i] : colors.front();
  Color mid{0, 0, 0, 0};
  for (const Color& k : c) mid = {mid.r + k.r, mid.g + k.g, mid.b + k.b, mid.a + k.a};
  const float inv = 1.0f / static_cast<float>(n);
  mid = {mid.r * inv, mid.g * inv, mid.b * inv, mid.a * inv};
  const Vec2 centre = centroid(points);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    triangle(out, {centre, mid}, {points[i], c[i]}, {points[j], c[j]});
  }
  if (feather > 0.0f) {
    std::vector<Color> faded(n);
    // Only alpha drops to zero and the colour stays, so the fringe does not shift towards black as
    // it fades.
    for (std::size_t i = 0; i < n; ++i) faded[i] = transparent(c[i]);
    band(out, points, c, offsetPolygon(points, feather), faded);
  }
}

void softEdge(Triangles& out, const std::vector<Vec2>& points, Color color, float feather) {
  if (points.size() < 3 || feather <= 0.0f) return;
  band(out, points, std::vector<Color>(points.size(), color), offsetPolygon(points, feather),
       std::vector<Color>(points.size(), transparent(color)));
}

// The stroke lies inside the outline. With width 4 and feather 1 it is solid from the outline to 4
// pixels in, and fades out 1 pixel outside and 5 pixels inside.
void strokePolygon(Triangles& out, const std::vector<Vec2>& points, float width, Color color, float feather) {
  const std::size_t n = points.size();
  if (n < 3 || width <= 0.0f) return;
  const std::vector<Color> solid(n, color), faded(n, transparent(color));
  const std::vector<Vec2> inner = offsetPolygon(points, -width);
  band(out, points, solid, inner, solid);
  if (feather > 0.0f) {
    band(out, points, solid, offsetPolygon(points, feather), faded);
    band(out, inner, solid, offsetPolygon(points, -width - feather), faded);
  }
}

// Keeps the part of each triangle where a*x + b*y <= c. Cutting one triangle leaves at most four
// corners, so it yields no, one or two triangles; colours at the cut are interpolated.
Triangles clipToHalfPlane(const Triangles& in, float a, float b, float c) {
  Triangles out;
  out.reserve(in.size());
  std::vector<Vertex> poly;
  for (std::size_t t = 0; t + 2 < in.size(); t += 3) {
    poly.clear();
    for (int k = 0; k < 3; ++k) {
      const Vertex& p = in[t + static_cast<std::size_t>(k)];
      const Vertex& q = in[t + static_cast<std::size_t>((k + 1) % 3)];
      const float dp = a * p.position.x + b * p.position.y - c;
      const float dq = a * q.position.x + b * q.position.y - c;
      if (dp <= 0.0f) poly.push_back(p);
      // The strict signs leave out corners exactly on the line: the test above has already kept
      // them, and they would otherwise be added twice.
      if ((dp < 0.0f && dq > 0.0f) || (dp > 0.0f && dq < 0.0f)) {
        // The share of the edge before the crossing: distances -1 and 3 give -1 / -4 = 0.25.
        const float s = dp / (dp - dq);
        poly.push_back({p.position + (q.position - p.position) * s, lerp(p.color, q.color, s)});
      }
    }
    // A fan from the first corner; with fewer than three corners left it adds nothing.
    for (std::size_t k = 1; k + 1 < poly.size(); ++k) triangle(out, poly[0], poly[k], poly[k + 1]);
  }
  return out;
}

Triangles clipToFill(const Triangles& in, const Box& box, Image::FillMethod method, float amount) {
  if (amount >= 1.0f) return in;
  // Written as a negation so that NaN also counts as an empty fill.
  if (!(amount > 0.0f)) return {};
  switch (method) {
    case Image::FillMethod::Horizontal:
      // Fills from the left: a box starting at x = 10 and 200 wide, filled to 0.25, keeps x <= 60.
      return clipToHalfPlane(in, 1.0f, 0.0f, box.min.x + box.size.x * amount);
    case Image::FillMethod::Vertical:
      // From the bottom edge up: keep y >= bottom - h * amount, that is -y <= -(...).
      return clipToHalfPlane(in, 0.0f, -1.0f, -(box.max().y - box.size.y * amount));
    case Image::FillMethod::Radial: {
      // Clockwise from the top: the direction at angle t is (sin t, -cos t) on a y-down screen.
      // The sweep is cut into wedges of at most a quarter turn, each the meeting of two
      // half-planes through the centre.
      const Vec2 o = box.center();
      const float sweep = 2.0f * kPi * amount;
      Triangles out;
      // Two half-planes can meet in a wedge of at most half a turn, so a larger sweep needs
      // several. An amount of 0.6 sweeps 216 degrees and is drawn as 0-90, 90-180 and 180-216.
      for (float from = 0.0f; from < sweep; from += 0.5f * kPi) {
        const float to = std::min(from + 0.5f * kPi, sweep);
        // Beyond the start ray: dot(p - o, d(from + 90deg)) >= 0; before the end ray:
        // dot(p - o, d(to - 90deg)) >= 0. As a*x + b*y <= c: -(n . p) <= -(n . o).
        const Vec2 n1{std::sin(from + 0.5f * kPi), -std::cos(from + 0.5f * kPi)};
        const Vec2 n2{std::sin(to - 0.5f * kPi), -std::cos(to - 0.5f * kPi)};
        // For the first full quarter n1 is (1, 0) and n2 is (0, -1): the two cuts keep what lies
        // right of the centre and then above it, the top right quadrant. The second cut works on
        // the result of the first.
        Triangles part = clipToHalfPlane(in, -n1.x, -n1.y, -dot(n1, o));
        part = clipToHalfPlane(part, -n2.x, -n2.y, -dot(n2, o));
        out.insert(out.end(), part.begin(), part.end());
      }
      return out;
    }
  }
  return in;
}

// Needs at least one vertex, since the extent starts from the first one.
Extent extentOf(const Triangles& triangles) {
  Extent e{triangles.front().position, triangles.front().position};
  for (const Vertex& v : triangles) {
    e.min.x = std::min(e.min.x, v.position.x);
    e.max.x = std::max(e.max.x, v.position.x);
    e.min.y = std::min(e.min.y, v.position.y);
    e.max.y = std::max(e.max.y, v.position.y);
  }
  return e;
}

// The sum is signed, so triangles wound in opposite directions cancel each other. (0,0), (2,0),
// (2,2) counts as +2, and the reverse order as -2.
float area(const Triangles& triangles) {
  float s = 0.0f;
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const Vec2 a = triangles[t].position, b = triangles[t + 1].position, c = triangles[t + 2].position;
    s += ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return s;
}

// Draws only Padlock and Check; for other shapes nothing is added. Measures are fractions of the
// shorter side, so the symbol keeps its proportions in a box of any shape.
void symbolTriangles(Triangles& out, ShapeKind shape, Vec2 centre, Vec2 size, Color color) {
  const float side = std::min(size.x, size.y);
  const auto at = [&](float x, float y) { return centre + Vec2{x, y} * side; };  // in units of the side
  const float feather = std::max(0.5f, side * 0.02f);
  if (shape == ShapeKind::Padlock) {
    // The shackle: a rounded loop whose lower half the body covers.
    std::vector<Vec2> loop = shapeOutline(ShapeKind::RoundedRect, Vec2{0.5f, 0.62f} * side, 0.25f * side, 6);
    // at() already includes `centre`, so this one addition both places the origin-centred outline
    // and applies its offset.
    for (Vec2& p : loop) p = p + at(0.0f, -0.16f);
    strokePolygon(out, loop, 0.12f * side, color, feather);
    // The loop reaches from -0.47 to 0.15 of the side and the body from -0.04 to 0.48, so they
    // overlap. Later triangles paint over earlier ones, hence the order: loop, body, keyhole.
    std::vector<Vec2> body = shapeOutline(ShapeKind::RoundedRect, Vec2{0.8f, 0.52f} * side, 0.08f * side, 4);
    for (Vec2& p : body) p = p + at(0.0f, 0.22f);
    fillPolygon(out, body, {color}, feather);
    const Color hole{color.r * 0.25f, color.g * 0.25f, color.b * 0.25f, color.a};
    std::vector<Vec2> keyhole = shapeOutline(ShapeKind::Circle, Vec2{0.14f, 0.14f} * side, 0.0f, 3);
    for (Vec2& p : keyhole) p = p + at(0.0f, 0.2f);
    fillPolygon(out, keyhole, {hole}, feather);
  } else if (shape == ShapeKind::Check) {
    // Two strokes, each a quad: the short one down to the corner, the long one up and right.
    const auto stroke = [&](Vec2 a, Vec2 b) {
      const Vec2 d = b - a;
      // `n` is half the stroke's thickness, so a stroke is 0.18 of the side wide. The lower bound
      // on the length avoids dividing by zero when both ends coincide.
      const Vec2 n = Vec2{-d.y, d.x} * (0.09f * side / std::max(d.length(), 1e-6f));
      fillPolygon(out, {a + n, b + n, b - n, a - n}, {color}, feather);
    };
    const Vec2 corner = at(-0.1f, 0.25f);
    // The short stroke runs slightly past the corner, so the joint with the long one has no notch.
    stroke(at(-0.38f, -0.02f), corner + Vec2{0.04f, 0.04f} * side);
    stroke(corner, at(0.4f, -0.3f));
  }
}

}  // namespace engine::frontend
