// Frames in which nothing that draws changed are not recorded, and every change is still drawn:
// the real screens in the game's looks, drawn on SDL's software renderer by two renderers at
// once, one that skips what it can (recording, sending, areas that did not change, what lies below
// an overlay, pictures made in earlier frames) and one that draws every frame whole, straight to
// its output. After each change
// their pictures must be the same at every frame, the change must be recorded, and the screen must
// come back to frames that are not recorded at all.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/frontend/font_lookup.h"
#include "engine/frontend/picture_book.h"
#include "engine/frontend/scene_renderer.h"
#include "engine/frontend/state_looks.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "mechanics/shovable_piece.h"
#include "menus/tests/menu_fixture.h"
#include "tests/real_screens.h"

namespace {

using engine::frontend::DrawStats;
using menus_test::the;
using engine::frontend::Letterbox;
using engine::frontend::SceneRenderer;

constexpr int kWidth = 270, kHeight = 480;

// A software renderer on a surface of its own.
struct Screen {
  Screen(const engine::frontend::PictureBook& book, const engine::frontend::StateLooks& looks) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    scene = std::make_unique<SceneRenderer>(renderer, engine::frontend::findFonts(), book, looks);
  }
  ~Screen() {
    scene.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  DrawStats draw(engine::Engine& e, bool force) {
    const DrawStats s = scene->draw(e, Letterbox::fit({1080, 1920}, {kWidth, kHeight}), force);
    SDL_RenderFlush(renderer);
    return s;
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SceneRenderer> scene;
};

bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
  for (int y = 0; y < kHeight; ++y)
    if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                    static_cast<const char*>(b->pixels) + y * b->pitch, static_cast<std::size_t>(kWidth) * 4) != 0)
      return false;
  return true;
}

class StillFrames : public menus_test::MenuFixture {
public:
  // For the cases' changes.
  using MenuFixture::at;
  using MenuFixture::engine;

protected:
  StillFrames() {
    real_screens::prepare(engine, book, looks);
    kept = std::make_unique<Screen>(book, looks);
    whole = std::make_unique<Screen>(book, looks);
    whole->scene->retain = false;  // every frame drawn whole straight to the output
  }

  void openPuzzle() { real_screens::openFirstPuzzle(engine); }

  // One engine frame, drawn by both; the pictures must agree.
  DrawStats frame(const std::string& what) {
    frames();
    const DrawStats s = kept->draw(engine, false);
    whole->draw(engine, true);
    EXPECT_TRUE(samePixels(kept->surface, whole->surface)) << what << ": frame " << engine.time().frameCount
                                                           << " differs from the frame drawn whole";
    return s;
  }
  // Frames until three in a row are not recorded; the frames recorded on the way (-1: never still).
  int settle(const std::string& what, int limit = 600) {
    int recorded = 0;
    for (int still = 0, n = 0; n < limit; ++n) {
      if (frame(what).recorded) {
        ++recorded;
        still = 0;
      } else if (++still == 3) {
        return recorded;
      }
    }
    ADD_FAILURE() << what << ": the screen never stood still";
    return -1;
  }

  engine::frontend::PictureBook book;
  engine::frontend::StateLooks looks;
  std::unique_ptr<Screen> kept, whole;
};

TEST_F(StillFrames, AStillScreenIsNotRecordedAndLooksTheSame) {
  // (The start screen is never still: its demonstration plays on.)
  for (const char* screen : {"selection", "puzzle"}) {
    if (std::string(screen) == "selection") openSelection(true);
    else openPuzzle();
    ASSERT_GE(settle(screen), 0);
    for (int i = 0; i < 30; ++i) {
      const DrawStats s = frame(screen);
      EXPECT_FALSE(s.recorded) << screen << ": a still frame " << i << " was recorded";
      EXPECT_FALSE(s.drawn) << screen;
    }
  }
}

// Each change on a still puzzle screen: drawn at once, equal to the whole redraw at every frame
// until the screen is still again.
TEST_F(StillFrames, EveryKindOfChangeOnThePuzzleScreenIsDrawn) {
  struct Case {
    const char* name;
    std::function<void(StillFrames&)> change;
    int atLeastRecorded;  // frames that must be recorded before it stands still (time-driven ones)
  };
  const std::vector<Case> cases = {
      {"a text changes", [](StillFrames& t) { the<engine::Text>(t.at("Canvas/txtNamelevel")).text = "Practice"; }, 1},
      {"a button is held down", [](StillFrames& t) { the<engine::Button>(t.at("Canvas/btnRestart")).pressed = true; },
       1},
      {"the keyboard's focus ring", [](StillFrames& t) { the<engine::Button>(t.at("Canvas/btnHint")).focused = true; },
       1},
      {"a dialog appears", [](StillFrames& t) { t.at("Canvas/SoundPanel").setActive(true); }, 1},
      {"a star fills", [](StillFrames& t) {
         t.at("Canvas/WinPanel").setActive(true);
         the<engine::Image>(t.at("Canvas/WinPanel/StarOK1")).setFillAmount(0.4f);
       }, 1},
      {"a block moves", [](StillFrames& t) {
         for (ShovablePiece* piece : t.engine.findObjectsOfType<ShovablePiece>()) {
           engine::GameObject& block = piece->gameObject();
           block.setPosition(block.position() + engine::Vec3{0.3f, 0.0f, 0.0f});
           break;
         }
       }, 1},
      {"an arm's pose settles by itself", [](StillFrames& t) {
         t.engine.findObjectsOfType<engine::Animator>().front()->setTrigger("rotate");
       }, 20},
      {"the transition fades out by itself", [](StillFrames& t) { t.at("Canvas/FateOut").setActive(true); }, 15},
      {"the background", [](StillFrames& t) {
         if (engine::Camera* camera = engine::Camera::main(t.engine))
           camera->background = engine::Color{0.3f, 0.2f, 0.1f, 1.0f};
       }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openPuzzle();
    ASSERT_GE(settle(c.name), 0);
    c.change(*this);
    const DrawStats first = frame(c.name);
    EXPECT_TRUE(first.recorded && first.drawn) << c.name << ": the change was not drawn";
    const int recorded = settle(c.name);
    EXPECT_GE(recorded + 1, c.atLeastRecorded) << c.name << ": drawn in too few frames";
  }
}

// The pictures a frame copies are made again when they went (a budget of nothing lets every one
// go at each frame): the skipping renderer's frames still equal the frames drawn whole.
TEST_F(StillFrames, ShapesMadeAgainAfterTheirTexturesWentLookTheSame) {
  kept->scene->shapeBudget = 0;
  for (const char* screen : {"selection", "puzzle"}) {
    if (std::string(screen) == "selection") openSelection(true);
    else openPuzzle();
    ASSERT_GE(settle(screen), 0);
  }
  auto& block = engine.findObjectsOfType<ShovablePiece>().front()->gameObject();
  block.setPosition(block.position() + engine::Vec3{0.3f, 0.0f, 0.0f});
  ASSERT_GE(settle("a block moves"), 0);
}

TEST_F(StillFrames, TheSelectionPagesScrollAndStandStill) {
  openSelection(true);
  ASSERT_GE(settle("selection"), 0);
  auto& scroll = menus_test::findThe<engine::ScrollRect>(engine);
  scroll.setHorizontalNormalizedPosition(0.3f);
  const DrawStats first = frame("scroll");
  EXPECT_TRUE(first.recorded && first.drawn) << "the scroll was not drawn";
  ASSERT_GE(settle("scroll"), 0);
  // Swiped: the list eases onto a page by itself, each step drawn, then stands still.
  inFrame.push_back([&scroll] { scroll.beginDrag({700.0f, 900.0f}); });
  frame("swipe");
  inFrame.push_back([&scroll] { scroll.drag({500.0f, 900.0f}); });
  frame("swipe");
  inFrame.push_back([&scroll] { scroll.endDrag(); });
  EXPECT_GT(settle("swipe"), 5);
}

}  // namespace
