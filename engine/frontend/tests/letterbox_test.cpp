// Letterboxing: the canvas keeps its shape and is centred in any window, and pointer positions
// map back to the canvas pixel under them.
#include <gtest/gtest.h>

#include "engine/frontend/letterbox.h"

namespace {

using engine::Vec2;
using engine::frontend::Letterbox;

constexpr Vec2 kCanvas{1080.0f, 1920.0f};

TEST(Letterbox, FitsTheCanvasCentredAtTheLargestScale) {
  struct Case {
    const char* what;
    Vec2 window;
    float scale;
    Vec2 offset;
  };
  const Case cases[] = {
      {"same size", {1080, 1920}, 1.0f, {0, 0}},
      {"half size", {540, 960}, 0.5f, {0, 0}},
      {"landscape: bars left and right", {1920, 1080}, 0.5625f, {(1920 - 607.5f) / 2, 0}},
      {"too tall: bars above and below", {1080, 2400}, 1.0f, {0, 240}},
      {"retina drawable, twice the points", {2160, 3840}, 2.0f, {0, 0}},
      {"square", {1000, 1000}, 1000.0f / 1920.0f, {(1000 - 1080 * 1000.0f / 1920.0f) / 2, 0}},
  };
  for (const Case& c : cases) {
    const Letterbox box = Letterbox::fit(kCanvas, c.window);
    EXPECT_FLOAT_EQ(box.scale, c.scale) << c.what;
    EXPECT_NEAR(box.offset.x, c.offset.x, 1e-3) << c.what;
    EXPECT_NEAR(box.offset.y, c.offset.y, 1e-3) << c.what;
    // The canvas touches two opposite edges and stays inside the window.
    const auto area = box.canvasArea(kCanvas);
    EXPECT_GE(area.min.x, -1e-3f) << c.what;
    EXPECT_GE(area.min.y, -1e-3f) << c.what;
    EXPECT_LE(area.max().x, c.window.x + 1e-3f) << c.what;
    EXPECT_LE(area.max().y, c.window.y + 1e-3f) << c.what;
    EXPECT_TRUE(std::abs(area.size.x - c.window.x) < 1e-2f || std::abs(area.size.y - c.window.y) < 1e-2f) << c.what;
  }
}

TEST(Letterbox, MapsWindowPositionsToCanvasPixelsAndBack) {
  const Letterbox box = Letterbox::fit(kCanvas, {1920, 1080});
  // The window's centre is the canvas's centre; the canvas's corners land on the bars' edges.
  EXPECT_EQ(box.toCanvas({960, 540}), (Vec2{540, 960}));
  EXPECT_NEAR(box.toWindow({0, 0}).x, 656.25f, 1e-3);
  EXPECT_NEAR(box.toWindow({1080, 1920}).y, 1080.0f, 1e-3);
  for (Vec2 p : {Vec2{0, 0}, Vec2{12.5f, 1900}, Vec2{1080, 1920}, Vec2{-40, 30}}) {
    const Vec2 back = box.toCanvas(box.toWindow(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
  }
  // A click in the left bar lies left of the canvas.
  EXPECT_LT(box.toCanvas({100, 500}).x, 0.0f);
}

TEST(Letterbox, AnEmptyWindowMapsNothing) {
  const Letterbox box = Letterbox::fit(kCanvas, {0, 600});
  EXPECT_EQ(box.scale, 0.0f);
  EXPECT_EQ(box.toCanvas({10, 10}), (Vec2{0, 0}));
}

TEST(Letterbox, CanvasUnitsAreUpsideDownCanvasPixels) {
  using engine::frontend::pixelsToUnits;
  using engine::frontend::unitsToPixels;
  EXPECT_EQ(unitsToPixels({0, 0}), (Vec2{0, 1920}));
  EXPECT_EQ(unitsToPixels({1080, 1920}), (Vec2{1080, 0}));
  EXPECT_EQ(pixelsToUnits(unitsToPixels({300, 700})), (Vec2{300, 700}));
  // A box in units: its top-left corner in the window comes from its upper edge.
  const Letterbox half = Letterbox::fit(kCanvas, {540, 960});
  const auto w = engine::frontend::unitsBoxToWindow({{100, 1720}, {200, 100}}, half);
  EXPECT_EQ(w.min, (Vec2{50, 50}));
  EXPECT_EQ(w.size, (Vec2{100, 50}));
}

}  // namespace
