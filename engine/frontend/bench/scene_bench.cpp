// Drawing the puzzle scene on SDL's software renderer at 540 x 960, as the game draws it without
// a graphics card: a frame where one piece moves, and the frames of a real tap (an arm shoots out,
// a block rides it), each drawn whole or only where it changed; a still frame; and a picture over
// the whole window drawn for the first time.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/game_looks.h"
#include "board/puzzle_session.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/frontend/font_lookup.h"
#include "engine/frontend/geometry.h"
#include "engine/frontend/painter.h"
#include "engine/frontend/picture_book.h"
#include "engine/frontend/scene_renderer.h"
#include "engine/frontend/state_looks.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/store/memory_key_value_store.h"
#include "mechanics/shovable_piece.h"

namespace {

using namespace engine::frontend;

constexpr int kWidth = 540, kHeight = 960;

// Puzzle 1 of "Beginner" in the real puzzle scene, a software renderer on a window-like surface,
// and the game's rounded UI pictures.
struct PuzzleScreen {
  PuzzleScreen() {
    engine::Log::setEchoToStderr(false);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    board::SessionOptions options;
    options.assetRoot = PUSHERS_SOURCE_DIR;
    session = std::make_unique<board::PuzzleSession>(std::string(PUSHERS_SOURCE_DIR) + "/levels/Beginner/1.txt",
                                                     std::make_unique<engine::MemoryKeyValueStore>(), options);
    for (const char* name : {"button", "bar", "pill", "panel"}) {
      Picture p;
      p.shape = ShapeKind::RoundedRect;
      p.cornerRadius = 30.0f;
      pictures.add(name, p);
    }
    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    scene = std::make_unique<SceneRenderer>(renderer, findFonts(), pictures, looks);
  }
  ~PuzzleScreen() {
    scene.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  engine::Engine& engine() { return session->engine(); }
  DrawStats draw(bool force = false) {
    const DrawStats s = scene->draw(engine(), Letterbox::fit({1080, 1920}, {kWidth, kHeight}), force);
    SDL_RenderFlush(renderer);  // the software renderer rasterises here
    return s;
  }
  // The first pusher on the board, by its cell.
  board::Cell pusher() {
    const board::BoardSnapshot snap = session->snapshot();
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 6; ++x)
        if (std::string("<>^v").find(snap.rows[y][x]) != std::string::npos) return {x, y};
    throw std::runtime_error("no pusher on the board");
  }
  void tap(board::Cell c) {
    engine::Camera* camera = engine::Camera::main(engine());
    auto& input = dynamic_cast<engine::ScriptedInput&>(engine().inputSource());
    input.tap(camera->worldToScreen({static_cast<float>(c.x), static_cast<float>(c.y), 0.0f}));
  }

  std::unique_ptr<board::PuzzleSession> session;
  PictureBook pictures;
  StateLooks looks;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SceneRenderer> scene;
};

void report(benchmark::State& state, std::int64_t pixels, std::int64_t partial, std::int64_t frames) {
  state.counters["pixels/frame"] = static_cast<double>(pixels) / static_cast<double>(std::max<std::int64_t>(frames, 1));
  state.counters["partial%"] = 100.0 * static_cast<double>(partial) / static_cast<double>(std::max<std::int64_t>(frames, 1));
}

// One block moved a little each frame, nothing else changing; the frame recorded, compared and
// drawn (whole, or where it changed).
void BM_OnePieceMoves(benchmark::State& state) {
  PuzzleScreen screen;
  screen.scene->retain = state.range(0) != 0;
  auto pieces = screen.engine().findObjectsOfType<ShovablePiece>();
  if (pieces.empty()) {
    state.SkipWithError("no block on the board");
    return;
  }
  engine::GameObject& block = pieces.front()->gameObject();
  const engine::Vec3 home = block.position();
  screen.draw(true);
  std::int64_t pixels = 0, partial = 0, frames = 0, step = 0;
  for (auto _ : state) {
    block.setPosition({home.x + 0.02f * static_cast<float>(step++ % 40), home.y, home.z});
    const DrawStats s = screen.draw();
    pixels += s.pixels;
    partial += s.partial ? 1 : 0;
    ++frames;
  }
  report(state, pixels, partial, frames);
}
BENCHMARK(BM_OnePieceMoves)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The frames of real taps on a pusher (out, then back), each engine frame followed by its drawing;
// only the drawing is timed. Frames at rest are left out: they are not drawn at all.
void BM_TapFrames(benchmark::State& state) {
  PuzzleScreen screen;
  screen.scene->retain = state.range(0) != 0;
  const board::Cell pusher = screen.pusher();
  screen.draw(true);
  std::int64_t pixels = 0, partial = 0, frames = 0;
  for (auto _ : state) {
    DrawStats s;
    do {
      state.PauseTiming();
      if (screen.session->atRest()) screen.tap(pusher);
      screen.engine().run(1, 1.0f / 60.0f);
      state.ResumeTiming();
      s = screen.draw();
    } while (!s.drawn);
    pixels += s.pixels;
    partial += s.partial ? 1 : 0;
    ++frames;
  }
  report(state, pixels, partial, frames);
}
BENCHMARK(BM_TapFrames)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The frames of the transition after a board change: the overlay over the whole canvas fades out
// over the board at rest, in the game's own looks.
void BM_FadeFrames(benchmark::State& state) {
  PuzzleScreen screen;
  app::registerLooks(screen.pictures, screen.looks);
  engine::GameObject* fade = screen.engine().findObject("FateOut");
  if (!fade) {
    state.SkipWithError("no transition overlay");
    return;
  }
  screen.scene->retain = state.range(0) != 0;
  for (int i = 0; i < 60; ++i) {
    screen.engine().run(1, 1.0f / 60.0f);
    screen.draw();
  }
  std::int64_t pixels = 0, partial = 0, frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!fade->activeSelf()) fade->setActive(true);
    screen.engine().run(1, 1.0f / 60.0f);
    state.ResumeTiming();
    const DrawStats s = screen.draw();
    pixels += s.pixels;
    partial += s.partial ? 1 : 0;
    ++frames;
  }
  report(state, pixels, partial, frames);
}
BENCHMARK(BM_FadeFrames)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A frame of the puzzle at rest, nothing changing: the engine's frame and the drawing, which finds
// the draw counter as it was and records nothing (`recorded` = 1 when it had to record after all).
void BM_StillFrame(benchmark::State& state) {
  PuzzleScreen screen;
  for (int i = 0; i < 120; ++i) {
    screen.engine().run(1, 1.0f / 60.0f);
    screen.draw();
  }
  std::int64_t recorded = 0, frames = 0;
  for (auto _ : state) {
    screen.engine().run(1, 1.0f / 60.0f);
    recorded += screen.draw().recorded ? 1 : 0;
    ++frames;
  }
  state.counters["recorded"] = static_cast<double>(recorded) / static_cast<double>(std::max<std::int64_t>(frames, 1));
}
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMicrosecond);

// A picture over the whole window drawn for the first time (the selection screen's loading
// cover: the game's panel at 540 x 960): its raster, its texture and the frame's drawing.
void BM_FirstFullWindowPicture(benchmark::State& state) {
  engine::Log::setEchoToStderr(false);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  {
    Painter painter(renderer);
    const engine::Color cover{0.11f, 0.12f, 0.16f, 1.0f};
    const std::vector<engine::Vec2> outline =
        shapeOutline(ShapeKind::RoundedRect, {static_cast<float>(kWidth), static_cast<float>(kHeight)}, 22.0f);
    std::vector<engine::Vec2> placed = outline;
    for (engine::Vec2& p : placed) p = p + engine::Vec2{kWidth / 2.0f, kHeight / 2.0f};
    Triangles tris;
    fillPolygon(tris, placed, {cover}, 1.0f);
    strokePolygon(tris, placed, 1.5f, {1.0f, 1.0f, 1.0f, 0.08f}, 1.0f);
    std::uint64_t name = 0;
    for (auto _ : state) {
      painter.begin(cover);
      painter.addShape(tris, ++name, 0, 0);  // a new name: rasterised again
      painter.submit();
      SDL_RenderFlush(renderer);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_FirstFullWindowPicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
