// Frames drawn again only where they changed, on SDL's software renderer in memory, must show
// what drawing the same frame whole shows: after a run of frames where a sprite moves, an arm
// grows, a text changes, a panel hides or a clipped list scrolls, every pixel of the kept frame
// equals (within 1 per channel) a whole drawing of the final frame on a renderer of its own.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/frontend/font_lookup.h"
#include "engine/frontend/picture_book.h"
#include "engine/frontend/scene_renderer.h"
#include "engine/frontend/state_looks.h"
#include "engine/frontend/tests/scene_builders.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/line_renderer.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using namespace engine::frontend;

constexpr int kWidth = 540, kHeight = 960;

// A software renderer on a surface of its own, with a scene renderer over it. The surface has the
// format of a window on a 24-bit display, as the kept frame has: blending rounds differently into
// other formats.
struct Output {
  Output(const PictureBook& pictures, const StateLooks& looks) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    scene = std::make_unique<SceneRenderer>(renderer, findFonts(), pictures, looks);
  }
  ~Output() {
    scene.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  std::vector<Uint8> pixels() const {
    std::vector<Uint8> p(std::size_t{kWidth} * kHeight * 4);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, p.data(), kWidth * 4);
    return p;
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SceneRenderer> scene;
};

// Where two frames differ by more than 1 in a channel: the count and the first such pixel.
std::string differences(const std::vector<Uint8>& a, const std::vector<Uint8>& b) {
  std::size_t count = 0, first = 0;
  for (std::size_t i = 0; i < a.size(); i += 4) {
    bool off = false;
    for (std::size_t c = 0; c < 3; ++c) off |= std::abs(int{a[i + c]} - int{b[i + c]}) > 1;
    if (off && count++ == 0) first = i;
  }
  if (count == 0) return "";
  const std::size_t px = first / 4;
  return std::to_string(count) + " pixels differ, the first at " + std::to_string(px % kWidth) + "," +
         std::to_string(px / kWidth) + ": " + std::to_string(a[first]) + "," + std::to_string(a[first + 1]) + "," +
         std::to_string(a[first + 2]) + " kept, " + std::to_string(b[first]) + "," + std::to_string(b[first + 1]) +
         "," + std::to_string(b[first + 2]) + " whole";
}

// A small board: a background, a grid of soft-edged tiles, outlined and round pieces, an arm (a
// line) and a UI canvas with a panel, labels and a scroll list. One world unit is 96 pixels.
class PartialRedraw : public ::testing::Test {
public:
  PartialRedraw() {
    engine::Log::setEchoToStderr(false);
    // As the game's window sets it: scaled texts are filtered.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    pictures.add("panel", panelPicture());
    GameObject& cam = e.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.setPosition({0, 0, -10});
    auto& camera = cam.addComponent<engine::Camera>();
    camera.orthographicSize = 5.0f;
    camera.background = {0.12f, 0.15f, 0.22f, 1.0f};
    for (int y = -3; y <= 3; ++y)
      for (int x = -2; x <= 2; ++x) {
        auto& tile = sprite("Tile", {x * 1.0f, y * 1.0f, 0}, {0.2f, 0.24f, 0.33f, 1.0f}, 0, {0.92f, 0.92f});
        tile.shape = engine::Sprite::Shape::RoundedRect;
        tile.cornerRadius = 0.15f;
      }
    block = &sprite("Block", {0.13f, 0.27f, 0}, {0.9f, 0.55f, 0.2f, 1.0f}, 2, {0.8f, 0.8f});
    block->shape = engine::Sprite::Shape::RoundedRect;
    block->cornerRadius = 0.2f;
    ring = &sprite("Target", {-1.0f, -1.0f, 0}, {0.4f, 0.9f, 0.5f, 0.8f}, 1, {0.7f, 0.7f});
    ring->shape = engine::Sprite::Shape::Circle;
    ring->outline = 0.06f;
    ghost = &sprite("Ghost", {1.0f, 1.0f, 0}, {1.0f, 1.0f, 1.0f, 0.35f}, 3, {0.6f, 0.6f});
    ghost->shape = engine::Sprite::Shape::Circle;
    GameObject& armObject = e.createObject("Arm");
    arm = &armObject.addComponent<engine::LineRenderer>();
    arm->setPositions({{-2, 2, 0}, {-1.5f, 2, 0}});
    arm->startColor = {0.95f, 0.85f, 0.3f, 1};
    arm->endColor = {0.95f, 0.5f, 0.2f, 1};
    arm->width = 0.3f;
    arm->sortingOrder = 2;

    GameObject& root = e.createObject("Canvas");
    root.addComponent<engine::Canvas>();
    GameObject& panelObject = ui("Panel", root, {0, 700}, {700, 220});
    panelObject.addComponent<engine::Image>().sprite = "panel";
    panel = &panelObject;
    score = &label(ui("Moves", root, {0, 820}, {600, 90}), "Moves: 1", 70);
    wide = &label(ui("Title", root, {0, -650}, {300, 80}), "A title far wider than its box", 70);
    wide->color = {1.0f, 0.9f, 0.5f, 1.0f};
    GameObject& view = ui("List", root, {0, -850}, {600, 160});
    list = &view.addComponent<engine::ScrollRect>();
    GameObject& content = ui("Content", view, {0, 0}, {1200, 160});
    list->content = &content;
    for (int i = 0; i < 6; ++i) {
      auto& item = ui("Item", content, {-500.0f + 200.0f * i, 0}, {170, 130}).addComponent<engine::Image>();
      item.color = {0.3f + 0.1f * i, 0.5f, 0.9f - 0.1f * i, 1.0f};
    }
  }
  ~PartialRedraw() override { engine::Log::setEchoToStderr(true); }

  static Picture panelPicture() {
    Picture p;
    p.shape = ShapeKind::RoundedRect;
    p.cornerRadius = 44.0f;
    p.tint = {0.18f, 0.2f, 0.3f, 0.9f};
    p.edgeColor = {1.0f, 1.0f, 1.0f, 0.3f};
    p.edgeWidth = 6.0f;
    return p;
  }
  engine::Sprite& sprite(const char* name, Vec3 at, Color color, int order, Vec2 size) {
    return engine::frontend::testing::addSprite(e, name, at, color, order, size);
  }
  GameObject& ui(const char* name, GameObject& parent, Vec2 at, Vec2 size) {
    return engine::addUiBox(e, parent, name, at, size);
  }
  engine::Text& label(GameObject& o, const char* text, float size) {
    auto& t = o.addComponent<engine::Text>();
    t.text = text;
    t.color = Color::white();
    t.fontSize = size;
    return t;
  }
  DrawStats draw(Output& out, bool force) {
    return out.scene->draw(e, Letterbox::fit({1080, 1920}, {kWidth, kHeight}), force);
  }

  engine::Engine e;
  PictureBook pictures;
  StateLooks looks;
  engine::Sprite* block = nullptr;
  engine::Sprite* ring = nullptr;
  engine::Sprite* ghost = nullptr;
  engine::LineRenderer* arm = nullptr;
  GameObject* panel = nullptr;
  engine::Text* score = nullptr;
  engine::Text* wide = nullptr;
  engine::ScrollRect* list = nullptr;
};

struct Change {
  const char* name;  // a test name
  int frames;
  std::function<void(PartialRedraw&, int frame)> apply;
};

// Cases show by name in test listings.
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class PartialRedrawAfter : public PartialRedraw, public ::testing::WithParamInterface<Change> {};

TEST_P(PartialRedrawAfter, TheKeptFrameEqualsTheFrameDrawnWhole) {
  ASSERT_FALSE(findFonts().regular.empty()) << "no font: scripts/setup installs fonts-dejavu-core";
  const Change& change = GetParam();
  Output kept(pictures, looks), whole(pictures, looks);
  whole.scene->retain = false;
  ASSERT_TRUE(draw(kept, true).drawn);
  int partial = 0;
  for (int f = 1; f <= change.frames; ++f) {
    change.apply(*this, f);
    const DrawStats s = draw(kept, false);
    ASSERT_TRUE(s.drawn) << "frame " << f << " changed nothing";
    partial += s.partial ? 1 : 0;
  }
  EXPECT_EQ(partial, change.frames) << "some frames were drawn whole: the case checks nothing there";
  draw(whole, true);
  EXPECT_EQ(differences(kept.pixels(), whole.pixels()), "");
}

const Change kChanges[] = {
    // Sub-pixel steps over other shapes: stale soft edges would stay behind.
    {"ABlockSlidesByFractionsOfAPixel", 12,
     [](PartialRedraw& t, int f) { t.block->gameObject().setPosition({0.13f + 0.043f * f, 0.27f, 0}); }},
    {"ASoftRingMovesAndItsOutlineThickens", 6,
     [](PartialRedraw& t, int f) {
       t.ring->gameObject().setPosition({-1.0f + 0.11f * f, -1.0f + 0.05f * f, 0});
       t.ring->outline = 0.06f + 0.01f * f;
     }},
    {"AnArmGrowsAndABlockRidesItsTip", 10,
     [](PartialRedraw& t, int f) {
       const float tip = -1.5f + 0.21f * f;
       t.arm->setPositions({{-2, 2, 0}, {tip, 2, 0}});
       t.block->gameObject().setPosition({tip + 0.5f, 2.0f, 0});
     }},
    // Only the drawing order changes: every step is found in both frames.
    {"ASeeThroughPieceGoesUnderThenOverTheBlock", 4,
     [](PartialRedraw& t, int f) {
       t.ghost->gameObject().setPosition({0.4f, 0.4f, 0});
       t.ghost->sortingOrder = f % 2 == 0 ? 1 : 3;
     }},
    {"TheMoveCounterGetsLongerThenShorter", 3,
     [](PartialRedraw& t, int f) {
       static const char* texts[] = {"", "Moves: 12", "Moves: 123456", "M"};
       t.score->text = texts[f];
     }},
    // A scaled copy cut by a clip would sample its texture differently.
    {"AShrunkTextMovesUnderAMovingBlock", 5,
     [](PartialRedraw& t, int f) {
       t.wide->gameObject().getComponent<engine::UiRect>()->setAnchoredPosition({7.0f * f, -650});
       t.block->gameObject().setPosition({0.1f * f, -3.35f, 0});
     }},
    {"ThePanelHides", 1, [](PartialRedraw& t, int) { t.panel->setActive(false); }},
    // Shapes that stay as they were are not made again; these come back to a look they had a
    // frame or two before, or change only in their fill or colour.
    {"ABlockStepsBackAndForth", 5,
     [](PartialRedraw& t, int f) { t.block->gameObject().setPosition({f % 2 == 0 ? 0.13f : 0.9f, 0.27f, 0}); }},
    {"ThePanelEmptiesAndFades", 4,
     [](PartialRedraw& t, int f) {
       auto* image = t.panel->getComponent<engine::Image>();
       image->setFillAmount(1.0f - 0.2f * static_cast<float>(f));
       image->color = engine::Color{1.0f, 1.0f, 1.0f, f == 4 ? 0.5f : 1.0f};
     }},
    {"AClippedListScrollsPastItsViewportsEdges", 8,
     [](PartialRedraw& t, int f) { t.list->setHorizontalNormalizedPosition(0.13f * f); }},
    // The list's last items lie outside its viewport, where the block is redrawn.
    {"APiecePassesBesideAClippedList", 6,
     [](PartialRedraw& t, int f) { t.block->gameObject().setPosition({1.6f + 0.1f * f, -4.43f, 0}); }},
};

INSTANTIATE_TEST_SUITE_P(Changes, PartialRedrawAfter, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& p) { return std::string(p.param.name); });

TEST_F(PartialRedraw, ASmallChangeRedrawsASmallArea) {
  Output out(pictures, looks);
  draw(out, true);
  block->gameObject().setPosition({0.2f, 0.27f, 0});
  const DrawStats s = draw(out, false);
  EXPECT_TRUE(s.partial);
  // The block is 77 pixels wide; its old and new places with their soft edges.
  EXPECT_GT(s.pixels, 77 * 77);
  EXPECT_LT(s.pixels, 100 * 100);
}

TEST_F(PartialRedraw, ForcedFramesAndFramesMostlyChangedAreDrawnWhole) {
  Output out(pictures, looks);
  draw(out, true);
  block->gameObject().setPosition({0.2f, 0.27f, 0});
  DrawStats s = draw(out, true);
  EXPECT_FALSE(s.partial);
  EXPECT_EQ(s.pixels, std::int64_t{kWidth} * kHeight);
  // A new background colour changes every pixel.
  engine::Camera::main(e)->background = {0.3f, 0.1f, 0.1f, 1.0f};
  s = draw(out, false);
  EXPECT_FALSE(s.partial);
  Output whole(pictures, looks);
  whole.scene->retain = false;
  draw(whole, true);
  EXPECT_EQ(differences(out.pixels(), whole.pixels()), "");
}

// A cover over the whole canvas (a plain opaque middle, soft rounded corners that let the frame
// below show) comes up as everything below it changes, something on it changes, it fades, a
// dialog with a backdrop comes over it (as something below changes) and goes, and it goes: after
// each frame the kept frame equals a whole drawing.
TEST_F(PartialRedraw, AFrameUnderAWholeCanvasCoverEqualsTheFrameDrawnWhole) {
  ASSERT_FALSE(findFonts().regular.empty()) << "no font: scripts/setup installs fonts-dejavu-core";
  Picture coverLook = panelPicture();
  coverLook.tint = {0.11f, 0.12f, 0.16f, 1.0f};
  coverLook.edgeColor = {1.0f, 1.0f, 1.0f, 0.08f};
  coverLook.edgeWidth = 3.0f;
  pictures.add("cover", coverLook);
  GameObject& canvas = *e.findObject("Canvas");
  GameObject& cover = ui("Cover", canvas, {0, 0}, {1080, 1920});
  auto& image = cover.addComponent<engine::Image>();
  image.sprite = "cover";
  engine::Text& caption = label(ui("Caption", cover, {0, 0}, {800, 120}), "Loading...", 72);
  cover.setActive(false);
  Picture dialogLook = panelPicture();
  dialogLook.modal = true;
  pictures.add("dialog", dialogLook);
  GameObject& dialog = ui("Dialog", canvas, {0, 100}, {700, 500});
  dialog.addComponent<engine::Image>().sprite = "dialog";
  engine::Text& question = label(ui("Question", dialog, {0, 0}, {600, 100}), "Buy?", 60);
  dialog.setActive(false);
  const struct {
    const char* name;
    std::function<void()> apply;
  } frames[] = {
      {"the cover comes up as the screen below it changes",
       [&] {
         cover.setActive(true);
         engine::Camera::main(e)->background = {0.3f, 0.1f, 0.1f, 1.0f};
         block->gameObject().setPosition({0.9f, 0.27f, 0});
       }},
      {"its caption changes", [&] { caption.text = "Loading... 50%"; }},
      {"the screen below changes again", [&] { engine::Camera::main(e)->background = {0.1f, 0.3f, 0.1f, 1.0f}; }},
      {"it fades", [&] { image.color = {1.0f, 1.0f, 1.0f, 0.6f}; }},
      {"a dialog comes over it as the caption below the dialog changes",
       [&] {
         dialog.setActive(true);
         caption.text = "Loading... 60%";
       }},
      {"the dialog's text changes", [&] { question.text = "Buy it?"; }},
      {"the dialog goes", [&] { dialog.setActive(false); }},
      {"it goes", [&] { cover.setActive(false); }},
  };
  Output kept(pictures, looks);
  draw(kept, true);
  for (const auto& f : frames) {
    f.apply();
    ASSERT_TRUE(draw(kept, false).drawn) << f.name;
    Output whole(pictures, looks);
    whole.scene->retain = false;
    draw(whole, true);
    EXPECT_EQ(differences(kept.pixels(), whole.pixels()), "") << f.name;
  }
}

// After a change of size the frame is prepared over several calls, each making at least one of
// its pictures and texts, however short its time, the last drawing its top half ahead; the frame
// drawn after them (only its rest) is right.
TEST_F(PartialRedraw, AFramePreparedAPictureAtATimeIsDrawnRight) {
  ASSERT_FALSE(findFonts().regular.empty()) << "no font: scripts/setup installs fonts-dejavu-core";
  Output kept(pictures, looks), whole(pictures, looks);
  whole.scene->retain = false;
  const Letterbox box = Letterbox::fit({1080, 1920}, {kWidth, kHeight});
  int calls = 1;
  for (; !kept.scene->prepare(e, box, 1e-9); ++calls) ASSERT_LT(calls, 1000) << "preparing never ends";
  EXPECT_GT(calls, 3) << "a call with no time left made more than one picture or text";
  EXPECT_TRUE(kept.scene->prepare(e, box, 1e-9)) << "a prepared frame has something left to make";
  ASSERT_TRUE(draw(kept, true).drawn);
  draw(whole, true);
  EXPECT_EQ(differences(kept.pixels(), whole.pixels()), "");
}

TEST_F(PartialRedraw, WithoutAKeptFrameEveryFrameIsDrawnWholeAndRight) {
  Output out(pictures, looks), whole(pictures, looks);
  out.scene->retain = false;
  whole.scene->retain = false;
  draw(out, true);
  for (int f = 1; f <= 4; ++f) {
    block->gameObject().setPosition({0.13f + 0.3f * f, 0.27f, 0});
    score->text = "Moves: " + std::to_string(f);
    const DrawStats s = draw(out, false);
    EXPECT_TRUE(s.drawn);
    EXPECT_FALSE(s.partial);
  }
  draw(whole, true);
  EXPECT_EQ(differences(out.pixels(), whole.pixels()), "");
  // Turned back on, the first frame is drawn whole (the kept frame holds nothing yet), then in part.
  out.scene->retain = true;
  block->gameObject().setPosition({0.0f, 0.0f, 0});
  EXPECT_FALSE(draw(out, false).partial);
  block->gameObject().setPosition({0.1f, 0.0f, 0});
  EXPECT_TRUE(draw(out, false).partial);
  draw(whole, true);
  EXPECT_EQ(differences(out.pixels(), whole.pixels()), "");
}

}  // namespace
