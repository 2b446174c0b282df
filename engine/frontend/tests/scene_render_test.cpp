// Drawing a real scene with SDL's software renderer into memory (no window): the pixels show what
// the engine holds, in the documented order, with fills, looks, poses and texts.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/frontend/font_lookup.h"
#include "engine/frontend/picture_book.h"
#include "engine/frontend/scene_renderer.h"
#include "engine/frontend/screenshot.h"
#include "engine/frontend/state_looks.h"
#include "engine/frontend/tests/scene_builders.h"
#include "engine/log.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/line_renderer.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using namespace engine::frontend;

// Alpha is left out, since the checks compare colour only. The channels are signed ints, so the
// differences taken in near() can go below zero.
struct Rgb {
  int r, g, b;
};

// Exactly half of the 1080 x 1920 canvas given to Letterbox::fit, so the frame fits with no bars.
// The helpers and tests below write the centre 270, 480 and the scale 96 as plain numbers, so a
// new size means changing those too.
constexpr int kWidth = 540, kHeight = 960;

// A 540 x 960 target: canvas pixels are window pixels times two. The camera shows 10 world units
// from top to bottom, so one unit is 96 window pixels, and the world's origin is the centre.
class SceneRender : public ::testing::Test {
protected:
  // Each step needs the one before it: the SDL renderer draws into the surface, and the
  // SceneRenderer draws through the SDL renderer. Bars and camera background are both black, so a
  // pixel that nothing covers is expected to read 0,0,0.
  SceneRender() {
    engine::Log::setEchoToStderr(false);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    renderer = std::make_unique<SceneRenderer>(renderer_, findFonts(), pictures, looks);
    renderer->barColor = Color::black();
    GameObject& cam = e.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.setPosition({0, 0, -10});
    auto& camera = cam.addComponent<engine::Camera>();
    camera.orthographicSize = 5.0f;
    camera.background = Color::black();
  }
  // The SceneRenderer goes first because it was built on renderer_. Left to its unique_ptr it
  // would be destroyed after this body, when the SDL renderer is already gone. The surface goes
  // last, as the software renderer draws into it.
  ~SceneRender() override {
    renderer.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    engine::Log::setEchoToStderr(true);
  }

  engine::Sprite& sprite(const char* name, Vec3 at, Color color, int order = 0, Vec2 size = {1, 1}) {
    return engine::frontend::testing::addSprite(e, name, at, color, order, size);
  }
  GameObject& ui(const char* name, GameObject& parent, Vec2 at, Vec2 size) {
    return engine::addUiBox(e, parent, name, at, size);
  }
  // Forced by default, so a test can draw and then read pixels without caring whether the scene
  // changed; passing false lets the renderer skip an unchanged frame.
  DrawStats draw(bool force = true) {
    return renderer->draw(e, Letterbox::fit({1080, 1920}, {kWidth, kHeight}), force);
  }
  // RGBA32 names the order of bytes in memory, so p[0] is red whatever the machine's byte order.
  // The final 4 is the pitch of a row one pixel long.
  Rgb at(int x, int y) {
    Uint8 p[4] = {};
    const SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, p, 4);
    return {p[0], p[1], p[2]};
  }
  // The window pixel of a world point.
  Rgb world(float x, float y) { return at(static_cast<int>(270 + x * 96), static_cast<int>(480 - y * 96)); }
  // The window pixel of a canvas point given from the canvas centre, in units.
  Rgb canvas(float x, float y) { return at(static_cast<int>(270 + x / 2), static_cast<int>(480 - y / 2)); }

  engine::Engine e;
  PictureBook pictures;
  StateLooks looks;
  std::unique_ptr<SceneRenderer> renderer;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// The tolerance holds for each channel on its own and includes its ends: a wanted 249 accepts 243
// to 255. It leaves room for rounding in blends and scaling.
bool near(Rgb a, Rgb b, int tolerance = 6) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
// A macro, so that a failure names the line of the check. Each argument is evaluated once, into a
// local, and callers put Rgb{...} in parentheses because the commas inside its braces would
// otherwise split the arguments.
#define EXPECT_RGB(actual, expected)                                                                  \
  do {                                                                                                \
    const Rgb a_ = (actual), b_ = (expected);                                                         \
    EXPECT_TRUE(near(a_, b_)) << "got " << a_.r << "," << a_.g << "," << a_.b << " want " << b_.r << "," \
                              << b_.g << "," << b_.b;                                                 \
  } while (0)

TEST_F(SceneRender, SpritesAndLinesDrawInSortingOrderThroughTheCamera) {
  // Red covers x -0.5 to 0.5, blue 0 to 1 and green 0.1 to 1.1. Green is created last yet expected
  // lowest, so creation order alone cannot pass.
  sprite("Red", {0, 0, 0}, {1, 0, 0, 1}, 0);
  sprite("Blue", {0.5f, 0, 0}, {0, 0, 1, 1}, 1);
  sprite("Green", {0.6f, 0, 0}, {0, 1, 0, 1}, -1);  // below both
  sprite("Hidden", {-2, 0, 0}, {1, 1, 1, 1}).gameObject().setActive(false);
  sprite("Off", {-3.5f, 0, 0}, {1, 1, 1, 1}).enabled = false;
  GameObject& lineObject = e.createObject("Line");
  auto& line = lineObject.addComponent<engine::LineRenderer>();
  line.setPositions({{-2, 2, 0}, {2, 2, 0}});
  line.startColor = {1, 1, 1, 1};
  line.endColor = {0, 0, 0, 1};
  line.width = 0.2f;
  draw();
  EXPECT_RGB(world(-0.3f, 0), (Rgb{255, 0, 0}));
  EXPECT_RGB(world(0.3f, 0), (Rgb{0, 0, 255}));   // the later order on top
  EXPECT_RGB(world(0.9f, 0), (Rgb{0, 0, 255}));   // green lies under blue
  EXPECT_RGB(world(1.05f, 0), (Rgb{0, 255, 0}));  // only green reaches here
  EXPECT_RGB(world(-2, 0), (Rgb{0, 0, 0}));
  EXPECT_RGB(world(-3.5f, 0), (Rgb{0, 0, 0}));
  // The line blends from its start colour to its end colour.
  EXPECT_RGB(world(-1.9f, 2), (Rgb{249, 249, 249}));
  EXPECT_RGB(world(0, 2), (Rgb{128, 128, 128}));
  // The width is the full thickness: 0.2 about y 2 reaches from 1.9 to 2.1, which leaves 2.2
  // clear.
  EXPECT_RGB(world(0, 2.2f), (Rgb{0, 0, 0}));
}

TEST_F(SceneRender, SpritesTurnWithTheirObjectAndFollowTheirAnimatorsPose) {
  auto& arrow = sprite("Arrow", {-2, -2, 0}, {1, 1, 0, 1});
  arrow.shape = engine::Sprite::Shape::Triangle;
  // The tip now stands at the top middle of the unit box, with the base along its bottom. Near the
  // top only the middle is covered, so x -2.4 is clear at y -1.6 but filled at y -2.4.
  arrow.gameObject().setRotation(std::numbers::pi_v<float> / 2);  // points up
  draw();
  EXPECT_RGB(world(-2, -1.6f), (Rgb{255, 255, 0}));
  EXPECT_RGB(world(-2.4f, -1.6f), (Rgb{0, 0, 0}));
  EXPECT_RGB(world(-2.4f, -2.4f), (Rgb{255, 255, 0}));

  // Set after the renderer was built, so the renderer has to see later additions to looks. The
  // pose ignores its float argument, so the result does not depend on timing.
  looks.set("big", [](float) { return Pose{2.0f, 0.0f, 0.0f}; });
  auto& body = sprite("Body", {2, -2, 0}, {0, 1, 1, 1});
  auto& animator = body.gameObject().addComponent<engine::Animator>();
  draw();
  // One unit wide about x 2, the body ends at 2.5; at double size it ends at 3 and covers 2.8.
  // That point is pixel column 538, almost at the right edge of the 540.
  EXPECT_RGB(world(2.8f, -2), (Rgb{0, 0, 0}));
  animator.setTrigger("big");
  draw();
  EXPECT_RGB(world(2.8f, -2), (Rgb{0, 255, 255}));
}

TEST_F(SceneRender, ImagesShowTheirFillTheirButtonsLookAndHiddenPanelsNothing) {
  GameObject& root = e.createObject("Canvas");
  root.addComponent<engine::Canvas>();
  auto& bar = ui("Bar", root, {0, 600}, {400, 100}).addComponent<engine::Image>();
  bar.color = {1, 1, 0, 1};
  // The bar spans x -200 to 200, so half of it filled from the left ends at 0, between the two
  // points read.
  bar.setFillAmount(0.5f);
  GameObject& locked = ui("Locked", root, {0, 300}, {400, 100});
  locked.addComponent<engine::Image>();
  locked.addComponent<engine::Button>().interactable = false;
  GameObject& panel = ui("Panel", root, {0, -300}, {400, 100});
  panel.addComponent<engine::Image>().color = {1, 0, 1, 1};
  panel.setActive(false);
  draw();
  EXPECT_RGB(canvas(-100, 600), (Rgb{255, 255, 0}));
  EXPECT_RGB(canvas(100, 600), (Rgb{0, 0, 0}));
  // Disabled look: white x (0.78, 0.78, 0.78, 0.5) over black.
  EXPECT_RGB(canvas(0, 300), (Rgb{99, 99, 99}));
  EXPECT_RGB(canvas(0, -300), (Rgb{0, 0, 0}));
  // The bar spans y 550 to 650, so half of it filled from the bottom ends at 600. Both points use
  // x 100, which was dark under the sideways fill.
  bar.fillMethod = engine::Image::FillMethod::Vertical;
  draw();
  EXPECT_RGB(canvas(100, 580), (Rgb{255, 255, 0}));
  EXPECT_RGB(canvas(100, 620), (Rgb{0, 0, 0}));
}

// A big white label in the middle of the canvas, and how many pixels of its box are lit.
class SceneRenderText : public SceneRender {
protected:
  SceneRenderText() {
    GameObject& root = e.createObject("Canvas");
    root.addComponent<engine::Canvas>();
    label = &ui("Label", root, {0, 0}, {800, 200}).addComponent<engine::Text>();
    label->text = "Moves:12";
    label->color = Color::white();
    label->fontSize = 120;
  }
  // The label's 800 x 200 canvas units are 400 x 100 window pixels, which is the range scanned.
  // Steps of 2 both ways take one pixel in four, 10,000 samples in all, and faint glyph edges at
  // 128 or below are not counted.
  int litPixels() {
    int lit = 0;
    for (int y = 430; y < 530; y += 2)
      for (int x = 70; x < 470; x += 2)
        if (at(x, y).r > 128) ++lit;
    return lit;
  }
  engine::Text* label = nullptr;
};

TEST_F(SceneRenderText, TextsAreDrawnInsideTheirBoxWhenEnabled) {
  draw();
  // Stops here on a machine without fonts, so the cause is reported instead of a puzzling count of
  // zero.
  ASSERT_FALSE(findFonts().regular.empty()) << "no font: scripts/setup installs fonts-dejavu-core";
  EXPECT_GT(litPixels(), 200);
  label->enabled = false;
  draw();
  EXPECT_EQ(litPixels(), 0);
}

// The font is read from its file once and opened from memory: a file that is missing, empty or
// not a font leaves the texts undrawn, with one warning, and the rest of the frame drawn.
TEST_F(SceneRenderText, AFontFileThatCannotBeReadDrawsNoTextAndWarnsOnce) {
  const auto dir = std::filesystem::temp_directory_path() / ("pushers-font-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "empty.ttf").flush();
  std::ofstream(dir / "garbage.ttf") << std::string(4096, 'x');
  // World y 4 is window row 96, well above the rows litPixels() scans, so the sprite shows that
  // the frame was drawn without adding to the count.
  sprite("Red", {0, 4, 0}, {1, 0, 0, 1});
  for (const char* name : {"missing.ttf", "empty.ttf", "garbage.ttf"}) {
    SCOPED_TRACE(name);
    const std::string file = (dir / name).string();
    engine::LogCapture log;
    // A new renderer for each file, because the single warning is expected once per renderer. Both
    // font entries name the same bad file, and two draws follow, so a warning per entry or per
    // frame would push the count past one.
    renderer = std::make_unique<SceneRenderer>(renderer_, FontFiles{file, file}, pictures, looks);
    renderer->barColor = Color::black();
    draw();
    draw();
    EXPECT_EQ(litPixels(), 0);
    EXPECT_RGB(at(270, 96), (Rgb{255, 0, 0}));
    EXPECT_EQ(log.count("cannot open font"), 1);
  }
  std::filesystem::remove_all(dir);
}

TEST_F(SceneRender, AnUnchangedFrameIsNotSentAgain) {
  auto& s = sprite("Red", {0, 0, 0}, {1, 0, 0, 1});
  EXPECT_TRUE(draw(false).drawn);
  EXPECT_FALSE(draw(false).drawn);
  EXPECT_TRUE(draw(true).drawn);
  // Nothing tells the renderer about this change or the move below; it has to find them by itself
  // when asked to draw unforced.
  s.color = {0, 1, 0, 1};
  EXPECT_TRUE(draw(false).drawn);
  s.gameObject().setPosition({1, 0, 0});
  EXPECT_TRUE(draw(false).drawn);
}

TEST_F(SceneRender, AScreenshotHoldsTheDrawnPixels) {
  sprite("Red", {0, 0, 0}, {1, 0, 0, 1});
  draw();
  const auto path = std::filesystem::temp_directory_path() / ("pushers-shot-" + std::to_string(getpid()) + ".png");
  saveScreenshot(renderer_, path);
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // The loader picks its own pixel format, so the picture is converted before bytes are read by
  // position.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  EXPECT_EQ(rgba->w, kWidth);
  EXPECT_EQ(rgba->h, kHeight);
  // Rows are stepped by pitch, since a row may be padded beyond its pixels. Row 480, column 270 is
  // the centre of the red square, far from its edges, and PNG is lossless, so exact values can be
  // expected.
  const auto* px = static_cast<const Uint8*>(rgba->pixels) + 480 * rgba->pitch + 270 * 4;
  EXPECT_EQ(px[0], 255);
  EXPECT_EQ(px[1], 0);
  const auto* corner = static_cast<const Uint8*>(rgba->pixels);
  EXPECT_EQ(corner[0], 0);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);
  std::filesystem::remove(path);
}

}  // namespace
