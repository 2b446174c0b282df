// Shapes, soft edges and fill clipping: the shown part of a filled image has the area the fill
// amount says, on the side the fill method says.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/frontend/geometry.h"

namespace {

using engine::Color;
using engine::Image;
using engine::Vec2;
using namespace engine::frontend;

constexpr float kPi = std::numbers::pi_v<float>;

// A 100 x 100 square filled solid, at (200, 300) .. (300, 400) on a y-down screen.
Triangles square() {
  Triangles t;
  fillPolygon(t, {{200, 300}, {300, 300}, {300, 400}, {200, 400}}, {Color::white()}, 0.0f);
  return t;
}
const engine::Box kBox{{200, 300}, {100, 100}};

bool allInside(const Triangles& t, float x0, float y0, float x1, float y1) {
  for (const Vertex& v : t)
    if (v.position.x < x0 - 1e-3f || v.position.x > x1 + 1e-3f || v.position.y < y0 - 1e-3f ||
        v.position.y > y1 + 1e-3f)
      return false;
  return true;
}

TEST(FillClip, ShowsTheFilledShareOnTheFilledSide) {
  struct Case {
    Image::FillMethod method;
    float amount;
    float area;                  // of the 10000 px square
    float x0, y0, x1, y1;        // where every kept point lies
  };
  const Case cases[] = {
      {Image::FillMethod::Horizontal, 0.3f, 3000, 200, 300, 230, 400},  // from the left edge
      {Image::FillMethod::Vertical, 0.3f, 3000, 200, 370, 300, 400},    // from the bottom edge up
      {Image::FillMethod::Radial, 0.25f, 2500, 250, 300, 300, 350},     // top to right: upper-right quarter
      {Image::FillMethod::Radial, 0.125f, 1250, 250, 300, 300, 350},    // to the top-right corner
      {Image::FillMethod::Radial, 0.5f, 5000, 250, 300, 300, 400},      // the right half
      {Image::FillMethod::Radial, 0.75f, 7500, 200, 300, 300, 400},
      {Image::FillMethod::Horizontal, 1.0f, 10000, 200, 300, 300, 400},
      {Image::FillMethod::Radial, 0.0f, 0, 200, 300, 300, 400},
  };
  for (const Case& c : cases) {
    const Triangles kept = clipToFill(square(), kBox, c.method, c.amount);
    EXPECT_NEAR(std::abs(area(kept)), c.area, 0.5f) << static_cast<int>(c.method) << " at " << c.amount;
    EXPECT_TRUE(allInside(kept, c.x0, c.y0, c.x1, c.y1)) << static_cast<int>(c.method) << " at " << c.amount;
  }
}

TEST(FillClip, RadialFillGrowsClockwiseFromTheTop) {
  // The first eighth of a turn covers points just right of the top centre, not just left of it.
  const Triangles kept = clipToFill(square(), kBox, Image::FillMethod::Radial, 0.1f);
  bool rightOfTop = false;
  for (const Vertex& v : kept) {
    EXPECT_GE(v.position.x, 250.0f - 1e-3f);
    if (v.position.x > 260.0f && v.position.y < 305.0f) rightOfTop = true;
  }
  EXPECT_TRUE(rightOfTop);
}

TEST(FillClip, InterpolatesColoursAtTheCut) {
  Triangles t;
  fillPolygon(t, {{0, 0}, {100, 0}, {100, 100}, {0, 100}},
              {Color{0, 0, 0, 1}, Color{1, 1, 1, 1}, Color{1, 1, 1, 1}, Color{0, 0, 0, 1}}, 0.0f);
  const Triangles kept = clipToHalfPlane(t, 1.0f, 0.0f, 50.0f);  // x <= 50
  for (const Vertex& v : kept) {
    if (std::abs(v.position.x - 50.0f) < 1e-3f && (v.position.y == 0.0f || v.position.y == 100.0f)) {
      EXPECT_NEAR(v.color.r, 0.5f, 1e-3f);
    }
  }
  EXPECT_NEAR(std::abs(area(kept)), 5000.0f, 0.5f);
}

TEST(Shapes, OutlinesEncloseTheirShapesArea) {
  struct Case {
    ShapeKind shape;
    Vec2 size;
    float radius;
    float expected;
    float tolerance;
  };
  const float r = 20.0f;
  const Case cases[] = {
      {ShapeKind::Rect, {100, 60}, 0, 6000, 0.5f},
      {ShapeKind::Circle, {100, 100}, 0, kPi * 50 * 50, 60.0f},
      {ShapeKind::RoundedRect, {100, 60}, r, 6000 - (4 - kPi) * r * r, 20.0f},
      {ShapeKind::Triangle, {100, 60}, 0, 3000, 0.5f},
  };
  for (const Case& c : cases) {
    Triangles t;
    fillPolygon(t, shapeOutline(c.shape, c.size, c.radius, 12), {Color::white()}, 0.0f);
    EXPECT_NEAR(std::abs(area(t)), c.expected, c.tolerance) << static_cast<int>(c.shape);
  }
  // A triangle points along +x: its tip is the one point at the far right.
  const auto tri = shapeOutline(ShapeKind::Triangle, {100, 60});
  EXPECT_EQ(tri[0], (Vec2{50, 0}));
}

TEST(Shapes, ASoftEdgeFadesOutsideTheShapeOnly) {
  Triangles t;
  fillPolygon(t, shapeOutline(ShapeKind::Rect, {100, 100}), {Color{1, 0, 0, 1}}, 1.0f);
  for (const Vertex& v : t) {
    const bool outside = std::abs(v.position.x) > 50.0f + 1e-3f || std::abs(v.position.y) > 50.0f + 1e-3f;
    EXPECT_EQ(v.color.a, outside ? 0.0f : 1.0f) << v.position.x << "," << v.position.y;
    EXPECT_LE(std::abs(v.position.x), 51.5f);
  }
}

TEST(Shapes, AStrokeCoversOnlyABandInsideTheEdge) {
  Triangles t;
  strokePolygon(t, shapeOutline(ShapeKind::Rect, {100, 100}), 10.0f, Color::white(), 0.0f);
  EXPECT_NEAR(std::abs(area(t)), 100 * 100 - 80 * 80, 0.5f);
  EXPECT_EQ(segmentsFor(0.0f), 1);
  EXPECT_GT(segmentsFor(100.0f), segmentsFor(4.0f));
}

}  // namespace

namespace {

// True when `p` lies inside a solid (fully opaque) triangle of `t`; `color` gets the colour of the
// last such triangle, the one drawn on top.
bool solidAt(const Triangles& t, Vec2 p, Color* color = nullptr) {
  bool found = false;
  const auto cross = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vertex &a = t[i], &b = t[i + 1], &c = t[i + 2];
    if (a.color.a < 1.0f || b.color.a < 1.0f || c.color.a < 1.0f) continue;
    const float d1 = cross(a.position, b.position, p), d2 = cross(b.position, c.position, p),
                d3 = cross(c.position, a.position, p);
    if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) {
      if (color) *color = a.color;
      found = true;
    }
  }
  return found;
}

// The lock and the solved mark are drawn as what they mean, not as squares: the padlock's shackle
// is open inside and its body has a keyhole; the check mark leaves its corners bare.
TEST(Symbols, APadlockAndACheckMarkAreTheirShapesNotSquares) {
  const Color green{0.2f, 0.7f, 0.35f, 1.0f};
  Triangles lock;
  symbolTriangles(lock, ShapeKind::Padlock, {0, 0}, {100, 100}, green);
  Color seen;
  EXPECT_TRUE(solidAt(lock, {-30, 30}, &seen)) << "no body";
  EXPECT_NEAR(seen.g, green.g, 1e-4f);
  EXPECT_TRUE(solidAt(lock, {0, -44})) << "no shackle over the body";
  EXPECT_FALSE(solidAt(lock, {0, -20})) << "the shackle is filled in";
  EXPECT_FALSE(solidAt(lock, {-45, -45})) << "the corner is filled: a square";
  ASSERT_TRUE(solidAt(lock, {0, 20}, &seen));
  EXPECT_LT(seen.g, green.g * 0.5f) << "no keyhole";

  Triangles check;
  symbolTriangles(check, ShapeKind::Check, {0, 0}, {100, 100}, green);
  EXPECT_TRUE(solidAt(check, {-25, 11})) << "no short stroke";
  EXPECT_TRUE(solidAt(check, {15, -2})) << "no long stroke";
  for (Vec2 bare : {Vec2{-40, -40}, Vec2{40, 40}, Vec2{-40, 40}, Vec2{-10, -20}})
    EXPECT_FALSE(solidAt(check, bare)) << bare.x << "," << bare.y;

  Triangles none;
  symbolTriangles(none, ShapeKind::Rect, {0, 0}, {100, 100}, green);
  EXPECT_TRUE(none.empty());
}

}  // namespace
