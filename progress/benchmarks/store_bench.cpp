// The progress store's hot paths, side by side on the same keys:
//   a) the challenge-mode difficulty list: every difficulty's solved count and star sum, two keys per
//      puzzle, 7,200 puzzles (through StorageLocal, and as raw reads of precomposed keys), on a
//      played game (five keys for every puzzle, 36,000 in all) and on a new player's store; and
//      through StorageLocal after each of a write behind its back or a win recorded through it;
//   b) one frame's three unchanged settings writes ("SOUND", "VIBRATION", "ANIMATION");
//   c) one changed write (per-write median and 99th percentile as counters);
// each on the SQLite-backed store, on a plain std::unordered_map (the floor) and on the naive store
// that asks SQLite on every call. Files go to a scratch folder under $TMPDIR (or /tmp).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store/naive_sqlite_store.h"
#include "engine/store/sqlite_key_value_store.h"
#include "progress/storage_local.h"

namespace {

namespace fs = std::filesystem;

struct Difficulty {
  const char* name;
  int count;
};
constexpr std::array<Difficulty, 12> kDifficulties{{{"Beginner", 150},
                                                    {"Practice", 75},
                                                    {"Amateur", 900},
                                                    {"Average", 900},
                                                    {"Experienced", 900},
                                                    {"Expert", 900},
                                                    {"Extreme", 375},
                                                    {"Genius", 750},
                                                    {"Impossible", 225},
                                                    {"Professional", 900},
                                                    {"Skilled", 900},
                                                    {"Ultimate", 225}}};

// The two keys the difficulty list reads for every puzzle.
std::vector<std::string> listKeys() {
  std::vector<std::string> keys;
  for (const auto& d : kDifficulties)
    for (int n = 1; n <= d.count; ++n) {
      keys.push_back(std::string(d.name) + "_" + std::to_string(n) + "_status");
      keys.push_back(std::string(d.name) + "_" + std::to_string(n) + "level_Star");
    }
  return keys;
}

// A well-played game: every puzzle has a record, marks in both modes, stars and an unlock flag.
template <class Put>
void fillPlayedGame(Put put) {
  for (const auto& d : kDifficulties)
    for (int n = 1; n <= d.count; ++n) {
      const std::string p = std::string(d.name) + "_" + std::to_string(n);
      put(p, 10 + n % 30);
      put(p + "_status", n % 3 != 0 ? 1 : 0);
      put(p + "_Relax_status", n % 2);
      put(p + "level_Star", n % 4);
      put(std::string(d.name) + std::to_string(n) + "isunlock", 1);
    }
}

class ScratchFolder {
public:
  ScratchFolder() : path_(fs::temp_directory_path() / ("pushers-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchFolder() { fs::remove_all(path_); }
  fs::path file(const std::string& name) const { return path_ / name; }

private:
  fs::path path_;
};

ScratchFolder& scratch() {
  static ScratchFolder folder;
  return folder;
}

// A store file holding the played game, built once per kind and reopened for each benchmark.
template <class Store>
std::unique_ptr<Store> playedStore(const char* fileName) {
  const fs::path file = scratch().file(fileName);
  if (!fs::exists(file)) {
    engine::SqliteKeyValueStore builder(file);
    fillPlayedGame([&](const std::string& key, int value) { builder.setInt(key, value); });
    builder.save();
  }
  return std::make_unique<Store>(file);
}

// A new player's store: only what the first start writes.
std::unique_ptr<engine::KeyValueStore> newGameStore() {
  auto store = std::make_unique<engine::SqliteKeyValueStore>(scratch().file("new.db"));
  for (int n = 1; n <= 10; ++n) store->setInt("Beginner" + std::to_string(n) + "isunlock", 1);
  store->setInt("Beginner_islock", 1);
  store->setInt("COUNTWATCH", 20);
  store->setString("YESTERDAY", "05/04/24 10:00:00");
  return store;
}

// Kinds of store: 0 the SQLite-backed store, 1 the naive one (both holding a played game), 2 the
// SQLite-backed store of a new player.
std::unique_ptr<engine::KeyValueStore> openKind(int kind) {
  if (kind == 0) return playedStore<engine::SqliteKeyValueStore>("cached.db");
  if (kind == 1) return playedStore<engine::NaiveSqliteStore>("naive.db");
  return newGameStore();
}

const char* kindName(int kind) { return kind == 0 ? "sqlite" : kind == 1 ? "naive" : "sqlite, new game"; }

// An engine whose store is `store`, with the progress store created.
struct Game {
  explicit Game(std::unique_ptr<engine::KeyValueStore> store) {
    engine::Log::setEchoToStderr(false);
    StorageLocal::resetForTesting();
    engine.setStore(std::move(store));
    StorageLocal::Instance();
  }
  engine::Engine engine;
};

// --- a) the difficulty list

void listThroughStorageLocal(benchmark::State& state) {
  Game game(openKind(static_cast<int>(state.range(0))));
  state.SetLabel(kindName(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    int total = 0;
    for (const auto& d : kDifficulties) {
      total += StorageLocal::Instance()->GetAllSolvedInMaps(d.name, 1, d.count);
      total += StorageLocal::Instance()->GetAllStarIndifficult(d.name, 1, d.count);
    }
    benchmark::DoNotOptimize(total);
  }
  state.counters["reads"] = 14400;
}
BENCHMARK(listThroughStorageLocal)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The list as the first time it is built after a write: `arg` 0 writes behind the progress
// store's back (every kept total is counted again), 1 records a win through it (the kept totals
// are carried to the new version).
void listAfterAWrite(benchmark::State& state) {
  Game game(openKind(0));
  const bool throughTheStore = state.range(0) == 1;
  state.SetLabel(throughTheStore ? "a win recorded through the progress store" : "a write behind its back");
  StorageLocal& s = *StorageLocal::Instance();
  std::int32_t value = 0;
  for (auto _ : state) {
    ++value;
    if (throughTheStore) {
      s.setStarInLevel("Expert", 1 + value % 900, value % 4);
      s.setSoldvedInMap("Expert", 1 + value % 900, value % 2);
    } else {
      game.engine.store().setInt("WINDOW_X", value);
    }
    int total = 0;
    for (const auto& d : kDifficulties) {
      total += s.GetAllSolvedInMaps(d.name, 1, d.count);
      total += s.GetAllStarIndifficult(d.name, 1, d.count);
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(listAfterAWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void listRawStore(benchmark::State& state) {
  const auto store = openKind(static_cast<int>(state.range(0)));
  state.SetLabel(kindName(static_cast<int>(state.range(0))));
  const auto keys = listKeys();
  for (auto _ : state) {
    int total = 0;
    for (const auto& key : keys) total += store->getInt(key, 0);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(listRawStore)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void listFloorUnorderedMap(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  fillPlayedGame([&](const std::string& key, int value) { map[key] = value; });
  const auto keys = listKeys();
  for (auto _ : state) {
    int total = 0;
    for (const auto& key : keys) {
      const auto it = map.find(key);
      total += it == map.end() ? 0 : it->second;
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(listFloorUnorderedMap)->Unit(benchmark::kMicrosecond);

// --- b) one frame's unchanged settings writes

void settingsThroughStorageLocal(benchmark::State& state) {
  Game game(openKind(static_cast<int>(state.range(0))));
  state.SetLabel(kindName(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    StorageLocal::Instance()->setOffSound(0);
    StorageLocal::Instance()->setOffVibration(0);
    StorageLocal::Instance()->setOffAnimation(0);
  }
}
BENCHMARK(settingsThroughStorageLocal)->Arg(0)->Arg(1);

void settingsRawStore(benchmark::State& state) {
  const auto store = openKind(static_cast<int>(state.range(0)));
  state.SetLabel(kindName(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    store->setInt("SOUND", 0);
    store->setInt("VIBRATION", 0);
    store->setInt("ANIMATION", 0);
  }
}
BENCHMARK(settingsRawStore)->Arg(0)->Arg(1);

void settingsFloorUnorderedMap(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  fillPlayedGame([&](const std::string& key, int value) { map[key] = value; });
  const std::string sound = "SOUND", vibration = "VIBRATION", animation = "ANIMATION";
  for (auto _ : state) {
    map[sound] = 0;
    map[vibration] = 0;
    map[animation] = 0;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(settingsFloorUnorderedMap);

// --- c) one changed write, timed one by one for the median

template <class Write>
void timeEachWrite(benchmark::State& state, Write write) {
  std::vector<double> micros;
  micros.reserve(1 << 16);
  std::int32_t value = 1;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    write(value++);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    micros.push_back(took.count() * 1e6);
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

void changedWriteRawStore(benchmark::State& state) {
  const auto store = openKind(static_cast<int>(state.range(0)));
  state.SetLabel(kindName(static_cast<int>(state.range(0))));
  timeEachWrite(state, [&](std::int32_t v) { store->setInt("Gold", v); });
}
BENCHMARK(changedWriteRawStore)->Arg(0)->Arg(1)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

void changedWriteThroughStorageLocal(benchmark::State& state) {
  Game game(openKind(static_cast<int>(state.range(0))));
  state.SetLabel(kindName(static_cast<int>(state.range(0))));
  timeEachWrite(state, [](std::int32_t v) { StorageLocal::Instance()->SetGold(v); });
}
BENCHMARK(changedWriteThroughStorageLocal)->Arg(0)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

void changedWriteFloorUnorderedMap(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  fillPlayedGame([&](const std::string& key, int value) { map[key] = value; });
  const std::string gold = "Gold";
  timeEachWrite(state, [&](std::int32_t v) {
    map[gold] = v;
    benchmark::ClobberMemory();
  });
}
BENCHMARK(changedWriteFloorUnorderedMap)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
