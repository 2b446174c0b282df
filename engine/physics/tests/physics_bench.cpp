// Physics on a full board: one physics step with its ray-cast probes, and the parts alone.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

// Every allocation of the process is counted, to show that a step and a ray cast make none.
namespace {
std::atomic<std::int64_t> allocations{0};
}  // namespace

// GCC takes the pair below for a mismatch once it inlines the replaced operators into each other.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using engine::Engine;

// Reports the allocations per iteration of the timed loop.
void countAllocations(benchmark::State& state, std::int64_t before) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations - before),
                                                benchmark::Counter::kAvgIterations);
}
using engine::GameObject;
using engine::Vec2;

GameObject& piece(Engine& e, const char* name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
  GameObject& o = e.createObject(name, parent);
  if (parent) o.setLocalPosition({at.x, at.y, 0.0f});
  else o.setPosition({at.x, at.y, 0.0f});
  o.addComponent<engine::Collider>().size = size;
  return o;
}

// Counts contact deliveries, so that the deliveries run a handler as on the board.
class Counter : public engine::Component {
public:
  void onContactBegin(GameObject&) override { ++count; }
  void onContactStay(GameObject&) override { ++count; }
  void onContactEnd(GameObject&) override { ++count; }
  std::int64_t count = 0;
};

// One arm extending and returning: its tip moves 0.17 per step over 0.41 .. 1.09, in and out of
// the block ahead; then ten pieces probe their four sides, 0.49 from their centres, 0.5 long.
class BoardStep : public engine::Component {
public:
  GameObject* tip = nullptr;
  std::vector<GameObject*> probing;
  int phase = 0;

  void onPhysicsStep() override {
    auto p = tip->localPosition();
    p.x = 0.41f + 0.17f * static_cast<float>(phase < 4 ? phase : 8 - phase);
    phase = (phase + 1) % 8;
    tip->setLocalPosition(p);
    const Vec2 sides[] = {{0.0f, 1.0f}, {0.0f, -1.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}};
    for (GameObject* o : probing) {
      const Vec2 c = o->position().xy();
      for (Vec2 d : sides) benchmark::DoNotOptimize(engine().physics().raycast(c + d * 0.49f, d, 0.5f, mask));
    }
  }

private:
  engine::LayerMask mask = engine::LayerMask::of("Default");
};

// 48 cell pieces on the 6 x 8 board (40 walls and blocks, 8 pusher bodies with their tips), four
// border walls, and arm bodies of two extended arms: 62 colliders.
struct Board {
  Engine e;
  BoardStep* stepper = nullptr;

  Board() {
    engine::Log::setEchoToStderr(false);
    std::vector<GameObject*> blocks;
    GameObject* firstTip = nullptr;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 6; ++x) {
        const Vec2 at{static_cast<float>(x), static_cast<float>(y)};
        if (x == 0) {
          GameObject& body = piece(e, "machine", at, {0.8f, 0.8f});
          GameObject& tip = piece(e, "tip", {0.41f, 0.0f}, {0.04f, 0.04f}, &body);
          tip.addComponent<Counter>();
          if (!firstTip) firstTip = &tip;
        } else {
          GameObject& block = piece(e, (x + y) % 3 ? "block" : "wall", at, {0.9f, 0.9f});
          block.addComponent<Counter>();
          blocks.push_back(&block);
        }
      }
    }
    piece(e, "border", {-1.0f, 3.5f}, {0.9f, 9.8f});
    piece(e, "border", {6.0f, 3.5f}, {0.9f, 9.8f});
    piece(e, "border", {2.5f, -1.0f}, {7.8f, 0.9f});
    piece(e, "border", {2.5f, 8.0f}, {7.8f, 0.9f});
    piece(e, "arm body", {2.0f, 2.0f}, {3.0f, 1.0f});
    piece(e, "arm body", {3.0f, 5.0f}, {1.0f, 3.0f});
    stepper = &e.createObject("stepper").addComponent<BoardStep>();
    stepper->tip = firstTip;
    for (std::size_t i = 0; i < 10; ++i) stepper->probing.push_back(blocks[i * 4]);
    e.tick(0.0f);  // starts
  }
  ~Board() { engine::Log::setEchoToStderr(true); }
};

// A frame of exactly one physics step: the tip's move, 40 ray casts, the world step, deliveries.
void BM_FullBoardPhysicsStep(benchmark::State& state) {
  Board board;
  for (int i = 0; i < 16; ++i) board.e.tick(0.02f);  // the kept vectors grow to their size
  const std::int64_t before = allocations;
  for (auto _ : state) board.e.tick(0.02f);
  countAllocations(state, before);
  state.SetLabel("62 colliders, 40 ray casts of 0.5, one moving tip");
}
BENCHMARK(BM_FullBoardPhysicsStep);

// The world step alone when nothing moved.
void BM_WorldStepNothingMoved(benchmark::State& state) {
  Board board;
  board.e.physics().step(0.02f);
  const std::int64_t before = allocations;
  for (auto _ : state) board.e.physics().step(0.02f);
  countAllocations(state, before);
}
BENCHMARK(BM_WorldStepNothingMoved);

// One probe when nothing moved since the last query.
void BM_RayCast(benchmark::State& state) {
  Board board;
  const Vec2 from{1.49f, 1.0f};
  const std::int64_t before = allocations;
  for (auto _ : state) benchmark::DoNotOptimize(board.e.physics().raycast(from, {1.0f, 0.0f}, 0.5f));
  countAllocations(state, before);
}
BENCHMARK(BM_RayCast);

// One probe right after a move: the sync of all bodies, one of which changed.
void BM_RayCastAfterAMove(benchmark::State& state) {
  Board board;
  GameObject& tip = *board.stepper->tip;
  float x = 0.41f;
  const std::int64_t before = allocations;
  for (auto _ : state) {
    x = x > 1.0f ? 0.41f : x + 0.17f;
    tip.setLocalPosition({x, 0.0f, 0.0f});
    benchmark::DoNotOptimize(board.e.physics().raycast({1.49f, 1.0f}, {1.0f, 0.0f}, 0.5f));
  }
  countAllocations(state, before);
}
BENCHMARK(BM_RayCastAfterAMove);

}  // namespace

BENCHMARK_MAIN();
