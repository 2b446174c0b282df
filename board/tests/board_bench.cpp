// The puzzle scene's hot paths on the densest board (every cell a target, 36 pushers and 12
// blocks, the blocks' targets covered): a level load (parse and place), one frame with and without
// its physics step, and one whole push from the tap to rest on the same board with a free lane.
// The worked example's load is measured beside it for scale.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "board/game_controller.h"
#include "board/load_text_file.h"
#include "board/puzzle_session.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics/physics_world.h"
#include "engine/store/memory_key_value_store.h"
#include "progress/storage_local.h"

namespace {

std::string levelFile(const char* name) { return std::string(PUSHERS_SOURCE_DIR) + "/board/tests/levels/" + name + ".txt"; }

std::unique_ptr<board::PuzzleSession> openScene(const char* level) {
  engine::Log::setEchoToStderr(false);
  auto scene = std::make_unique<board::PuzzleSession>(levelFile(level), std::make_unique<engine::MemoryKeyValueStore>());
  // Settle the board: every piece started, every gate computed.
  scene->engine().run(10, 1.0f / 60.0f);
  return scene;
}

// Clears the board and loads it again, as a restart does.
void reload(engine::Engine& e) {
  e.findObjectOfType<GameController>()->DeleteAllObject();
  e.tick(e.time().fixedDeltaTime);  // frees the old pieces
  e.findObjectOfType<LoadTextFile>()->LoadMap();
}

void BM_Load(benchmark::State& state, const char* level) {
  auto scene = openScene(level);
  engine::Engine& e = scene->engine();
  auto* loader = e.findObjectOfType<LoadTextFile>();
  auto* controller = e.findObjectOfType<GameController>();
  for (auto _ : state) {
    state.PauseTiming();
    controller->DeleteAllObject();
    // Frees the old pieces and runs one physics step, as play does between board changes (the
    // step also empties Box2D's buffer of moved proxies, which only grows without steps).
    e.tick(e.time().fixedDeltaTime);
    state.ResumeTiming();
    loader->LoadMap();
  }
  if (loader->tempCountTarget != 48) state.SkipWithError("the level did not load");
  state.counters["objects"] = static_cast<double>(e.objects().size());
}
BENCHMARK_CAPTURE(BM_Load, densest, "densest")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Load, worked_example, "worked_example")->Unit(benchmark::kMicrosecond);

// Clearing the board as a board change does: DeleteAllObject, then the frame whose end frees the
// pieces (their colliders leave the physics world).
void BM_Clear(benchmark::State& state, const char* level) {
  auto scene = openScene(level);
  engine::Engine& e = scene->engine();
  auto* loader = e.findObjectOfType<LoadTextFile>();
  auto* controller = e.findObjectOfType<GameController>();
  for (auto _ : state) {
    state.PauseTiming();
    loader->LoadMap();
    e.tick(e.time().fixedDeltaTime);
    state.ResumeTiming();
    controller->DeleteAllObject();
    e.tick(0.0f);
  }
}
BENCHMARK_CAPTURE(BM_Clear, densest, "densest")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Clear, worked_example, "worked_example")->Unit(benchmark::kMicrosecond);

// One frame of the scene at rest; with_physics_step:1 runs exactly one physics step in it (on the
// densest board: 36 pushers and 12 blocks whose probes stand as they were, the contacts of 48
// targets under a piece and 36 tips in their bodies continued).
void BM_Frame(benchmark::State& state, const char* level) {
  auto scene = openScene(level);
  engine::Engine& e = scene->engine();
  const float frame = state.range(0) ? e.time().fixedDeltaTime : 0.0f;
  const std::int64_t before = e.time().physicsStepCount;
  const std::uint64_t refitsBefore = e.physics().refits();
  const std::uint64_t castsBefore = e.physics().rayCasts();
  for (auto _ : state) e.tick(frame);
  const auto perFrame = [&](double n) { return benchmark::Counter(n / static_cast<double>(state.iterations())); };
  state.counters["steps_per_frame"] = perFrame(static_cast<double>(e.time().physicsStepCount - before));
  state.counters["refits_per_frame"] = perFrame(static_cast<double>(e.physics().refits() - refitsBefore));
  // At rest every piece keeps its probes' answers: no ray is cast.
  state.counters["casts_per_frame"] = perFrame(static_cast<double>(e.physics().rayCasts() - castsBefore));
}
BENCHMARK_CAPTURE(BM_Frame, densest, "densest")->ArgName("with_physics_step")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// The same board with the bottom half and the bottom quarter of its cells only: how the frame
// grows with the number of pieces.
BENCHMARK_CAPTURE(BM_Frame, half_full, "half_full")->ArgName("with_physics_step")->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, quarter_full, "quarter_full")->ArgName("with_physics_step")->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, worked_example, "worked_example")
    ->ArgName("with_physics_step")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// A tap on the pusher at (0,0) of the densest board with a free lane: the block at (1,0) rides to
// (5,0). From the frame of the tap to the frame in which the board is at rest, at 60 frames per
// second; the board is reloaded between pushes (not timed).
void BM_WholePush(benchmark::State& state) {
  auto scene = openScene("densest_lane");
  engine::Engine& e = scene->engine();
  auto& input = dynamic_cast<engine::ScriptedInput&>(e.inputSource());
  const engine::Vec2 screen = engine::Camera::main(e)->worldToScreen({0, 0, 0});
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    reload(e);
    e.run(10, 1.0f / 60.0f);
    state.ResumeTiming();
    input.tap(screen);
    e.tick(1.0f / 60.0f);
    ++frames;
    while (!scene->atRest()) {
      e.tick(1.0f / 60.0f);
      ++frames;
    }
  }
  if (scene->snapshot().rows[0][5] != "T") state.SkipWithError("the block did not reach (5,0)");
  state.counters["frames_per_push"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholePush)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
