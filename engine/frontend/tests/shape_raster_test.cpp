// Shapes drawn once into pictures of their own: every pixel centre inside a shape is covered once
// (no seam where its triangles meet, none outside), later triangles blend over earlier ones, and
// the picture keeps straight colours that a blended copy puts back as drawn. The painter reuses one
// texture for a shape wherever it stands and lets pictures go beyond its budget.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/frontend/geometry.h"
#include "engine/frontend/painter.h"
#include "engine/frontend/shape_raster.h"

namespace {

using engine::Color;
using engine::Vec2;
using namespace engine::frontend;

Triangles quad(Vec2 lo, Vec2 hi, Color c) {
  Triangles t;
  fillPolygon(t, {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}, {c}, 0.0f);
  return t;
}

std::uint32_t at(const ShapePicture& p, int x, int y) {
  return p.pixels[static_cast<std::size_t>((y - p.y) * p.width + (x - p.x))];
}

TEST(ShapeRaster, EveryPixelCentreInsideIsCoveredOnceAndNoneOutside) {
  // A fan of four triangles about the centre, half transparent: a pixel blended twice on a shared
  // edge would come out more opaque, one missed would stay clear.
  const ShapePicture p = rasterise(quad({0.4f, 1.6f}, {10.6f, 7.4f}, {1.0f, 0.0f, 0.0f, 0.5f}));
  ASSERT_FALSE(p.pixels.empty());
  int inside = 0;
  for (int y = p.y; y < p.y + p.height; ++y)
    for (int x = p.x; x < p.x + p.width; ++x) {
      const bool centreIn = x + 0.5f > 0.4f && x + 0.5f < 10.6f && y + 0.5f > 1.6f && y + 0.5f < 7.4f;
      EXPECT_EQ(at(p, x, y), centreIn ? 0x80ff0000u : 0u) << x << "," << y;
      inside += centreIn ? 1 : 0;
    }
  EXPECT_EQ(inside, 11 * 5);
}

// Each byte of `got` within one of `want`'s (a blend's rounding).
::testing::AssertionResult nearPixel(std::uint32_t got, std::uint32_t want) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int g = static_cast<int>((got >> shift) & 0xffu), w = static_cast<int>((want >> shift) & 0xffu);
    if (g < w - 1 || g > w + 1) return ::testing::AssertionFailure() << std::hex << got << " is not " << want;
  }
  return ::testing::AssertionSuccess();
}

TEST(ShapeRaster, LaterTrianglesBlendOverEarlierOnesInStraightColours) {
  Triangles t = quad({0, 0}, {4, 2}, {1.0f, 0.0f, 0.0f, 1.0f});         // opaque red
  const Triangles over = quad({2, 0}, {6, 2}, {0.0f, 0.0f, 1.0f, 0.5f});  // half blue, half over it
  t.insert(t.end(), over.begin(), over.end());
  const ShapePicture p = rasterise(t);
  EXPECT_EQ(at(p, 0, 0), 0xffff0000u);              // red alone
  EXPECT_TRUE(nearPixel(at(p, 3, 1), 0xff800080u));  // blue at half over red
  EXPECT_EQ(at(p, 5, 0), 0x800000ffu);              // blue alone, half transparent, its colour whole
}

TEST(ShapeRaster, OneSeeThroughPixelAmongOpaqueOnesKeepsItsStraightColour) {
  // A long opaque row with a half blue pixel in it, and a tail past whole runs of pixels: the
  // opaque ones stay as stored, the blue one alone comes back from premultiplied.
  Triangles t = quad({0, 0}, {9, 1}, {1.0f, 0.0f, 0.0f, 1.0f});
  for (const Triangles& q :
       {quad({9, 0}, {10, 1}, {0.0f, 0.0f, 1.0f, 0.5f}), quad({10, 0}, {21, 1}, {1.0f, 0.0f, 0.0f, 1.0f})})
    t.insert(t.end(), q.begin(), q.end());
  const ShapePicture p = rasterise(t);
  ASSERT_EQ(p.width, 21);
  for (int x = 0; x < 21; ++x) EXPECT_EQ(at(p, x, 0), x == 9 ? 0x800000ffu : 0xffff0000u) << x;
}

TEST(ShapeRaster, ColoursFollowTheirVerticesAcrossATriangle) {
  Triangles t;
  fillPolygon(t, {{0, 0}, {8, 0}, {8, 1}, {0, 1}},
              {Color{0, 0, 0, 1}, Color{1, 1, 1, 1}, Color{1, 1, 1, 1}, Color{0, 0, 0, 1}}, 0.0f);
  const ShapePicture p = rasterise(t);
  for (int x = 1; x < 8; ++x) EXPECT_GT(at(p, x, 0) & 0xffu, at(p, x - 1, 0) & 0xffu) << x;
}

// A software renderer on a surface of its own, for the painter.
struct Surface {
  Surface() : surface(SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_RGB888)),
              renderer(SDL_CreateSoftwareRenderer(surface)) {}
  ~Surface() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  std::uint32_t pixel(int x, int y) const {
    return static_cast<const std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xffffffu;
  }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

TEST(ShapeTextures, AShapeIsMadeOnceWhereverItStandsAndCopiedAsDrawn) {
  Surface s;
  Painter painter(s.renderer);
  const Triangles shape = quad({0, 0}, {8, 8}, {0.0f, 1.0f, 0.0f, 0.5f});
  painter.begin({0, 0, 0, 1});
  EXPECT_FALSE(painter.addShape(7, 4, 4));
  painter.addShape(shape, 7, 4, 4);
  EXPECT_TRUE(painter.addShape(7, 30, 40));
  const std::int64_t kept = painter.shapePixels();
  EXPECT_GE(kept, 64);
  painter.submit();
  SDL_RenderFlush(s.renderer);
  EXPECT_EQ(painter.shapePixels(), kept);
  for (const auto& [x, y] : {std::pair{4, 4}, {11, 11}, {30, 40}, {37, 47}}) {
    EXPECT_EQ(s.pixel(x, y) & 0xff00ffu, 0u) << x << "," << y;
    EXPECT_NEAR(static_cast<int>(s.pixel(x, y) >> 8), 128, 1) << x << "," << y;
  }
  for (const auto& [x, y] : {std::pair{3, 4}, {12, 11}, {29, 40}, {38, 47}}) EXPECT_EQ(s.pixel(x, y), 0u);
}

TEST(ShapeTextures, ABigPlainMiddleFilledAndItsBandsCopiedMakeTheWholePicture) {
  // 100 x 100 in plain opaque red inside a half see-through band whose colour changes from corner
  // to corner, of another width on each side (or none): the middle is filled, the bands around it
  // copied from textures of their own, and every pixel comes out as the picture says, wherever the
  // shape stands.
  const struct {
    Vec2 lo, hi;  // the red middle
  } cases[] = {{{2, 2}, {98, 98}},   {{3, 11}, {80, 99}}, {{0, 5}, {100, 90}},
               {{7, 0}, {93, 100}}, {{0, 0}, {100, 100}}};
  for (const auto& c : cases) {
    Surface s;
    Painter painter(s.renderer);
    Triangles shape;
    fillPolygon(shape, {{0, 0}, {100, 0}, {100, 100}, {0, 100}},
                {{0.0f, 0.0f, 1.0f, 0.5f}, {0.0f, 1.0f, 0.0f, 0.5f}, {1.0f, 1.0f, 1.0f, 0.5f}, {1.0f, 0.0f, 0.5f, 0.5f}},
                0.0f);
    const Triangles middle = quad(c.lo, c.hi, {1.0f, 0.0f, 0.0f, 1.0f});
    shape.insert(shape.end(), middle.begin(), middle.end());
    const ShapePicture picture = rasterise(shape);
    const int ox = 9, oy = 14;
    painter.begin({0, 0, 0, 1});
    painter.addShape(shape, 1, ox, oy);
    painter.submit();
    SDL_RenderFlush(s.renderer);
    const auto whole = [](float v) { return std::to_string(static_cast<int>(v)); };
    const std::string name = "middle " + whole(c.lo.x) + "," + whole(c.lo.y) + " to " + whole(c.hi.x) + "," + whole(c.hi.y);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const std::uint32_t want = at(picture, x, y), got = s.pixel(x + ox, y + oy);
        if ((want >> 24) == 0xffu) {
          ASSERT_EQ(got, want & 0xffffffu) << name << ", at " << x << "," << y;
          continue;
        }
        // Blended over black.
        for (const int shift : {0, 8, 16}) {
          const int straight = static_cast<int>((want >> shift) & 0xffu), alpha = static_cast<int>(want >> 24);
          ASSERT_NEAR(static_cast<int>((got >> shift) & 0xffu), straight * alpha / 255, 1)
              << name << ", at " << x << "," << y << ", bits " << shift;
        }
      }
    EXPECT_EQ(s.pixel(ox - 1, oy + 50), 0u) << name;
    EXPECT_EQ(s.pixel(ox + 100, oy + 50), 0u) << name;
  }
}

// A see-through shade (a dialog's backdrop) under a picture with a plain opaque middle is not
// drawn where the middle paints over it, and still everywhere else; over the picture it is.
TEST(ShapeTextures, AShadeShowsWhereNoOpaqueMiddleLaterPaintsOverIt) {
  const Triangles red = quad({0, 0}, {100, 100}, {1.0f, 0.0f, 0.0f, 1.0f});
  const Color dim{0.0f, 0.0f, 1.0f, 0.5f};
  for (const bool shadeFirst : {true, false}) {
    SCOPED_TRACE(shadeFirst ? "the shade below the picture" : "the shade over the picture");
    Surface s;
    Painter painter(s.renderer);
    painter.begin({0, 0, 0, 1});
    const Triangles dot = quad({0, 0}, {2, 2}, Color::white());  // so that the shade blends
    painter.add(dot);
    if (shadeFirst) painter.shade({0, 0, 128, 128}, dim);
    painter.addShape(red, 1, 10, 10);
    if (!shadeFirst) painter.shade({0, 0, 128, 128}, dim);
    painter.submit();
    SDL_RenderFlush(s.renderer);
    for (const auto& [x, y] : {std::pair{2, 50}, {9, 50}, {110, 50}, {127, 50}, {50, 2}, {50, 9}, {50, 110}, {50, 127},
                               {127, 127}, {2, 127}, {127, 2}}) {
      EXPECT_EQ(s.pixel(x, y) & 0xffff00u, 0u) << x << "," << y;
      EXPECT_NEAR(static_cast<int>(s.pixel(x, y) & 0xffu), 128, 1) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{10, 10}, {50, 50}, {109, 109}, {10, 109}}) {
      const std::uint32_t p = s.pixel(x, y);
      if (shadeFirst) {
        EXPECT_EQ(p, 0xff0000u) << x << "," << y;
      } else {
        EXPECT_NEAR(static_cast<int>(p >> 16), 128, 1) << x << "," << y;
        EXPECT_NEAR(static_cast<int>(p & 0xffu), 128, 1) << x << "," << y;
      }
    }
  }
}

TEST(ShapeTextures, PicturesNotDrawnLastGoBeyondTheBudget) {
  Surface s;
  Painter painter(s.renderer);
  painter.shapeBudget = 200;  // pixels: room for two 10 x 10 shapes
  for (std::uint64_t name = 1; name <= 6; ++name) {
    painter.begin({0, 0, 0, 1});
    // The first shape is drawn in every frame, the others once each.
    for (const std::uint64_t n : {std::uint64_t{1}, name})
      if (!painter.addShape(n, 0, 0)) painter.addShape(quad({0, 0}, {10, 10}, Color::white()), n, 0, 0);
    painter.submit();
  }
  painter.begin({0, 0, 0, 1});
  EXPECT_LE(painter.shapePixels(), 200);
  EXPECT_TRUE(painter.addShape(1, 0, 0)) << "the shape drawn in every frame went";
  EXPECT_FALSE(painter.addShape(2, 0, 0)) << "a shape drawn once long ago stayed";
}

}  // namespace
