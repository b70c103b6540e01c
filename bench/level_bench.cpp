// What a played level costs, headless: a frame of a level's layout (the busiest, with six
// rivals, in the jungle and in the city), a frame of the jungle with 100 more rivals and 1,000
// bananas drifting to them, and a level's load with its navigation bakes (the scene's, then the
// layout's when the match manager switches it on). The player's stick is held, turning slowly,
// so rivals chase and bananas drift.
#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "arena/banana_spawner.h"
#include "bench/jungle_bench_support.h"
#include "engine/navigation/navigation_system.h"
#include "engine/prefs/pref_store.h"
#include "platform/prefs.h"
#include "state/scene_index.h"

namespace bb::jungle {
namespace {

constexpr int kWarmUpFrames = 3 * 60;

/// An in-memory store holding the level to play, for the match manager and the spawner to read.
struct LevelStore {
  std::unique_ptr<PrefStore> store = PrefStore::OpenInMemory();
  LevelStore(int scene, int level) {
    SetCurrentPrefStore(store.get());
    Prefs::SetInt(scene == kCityScene ? "CurrentCityLevel" : "CurrentLevel", level);
  }
  ~LevelStore() { SetCurrentPrefStore(nullptr); }
};

struct Level {
  LevelStore prefs;
  std::unique_ptr<Engine> engine = MakeEngine();
  long frame = 0;

  Level(int scene, int level) : prefs(scene, level) {
    if (!SceneManager::Of(engine.get())->LoadSceneNow(scene)) return;
    for (int i = 0; i < kWarmUpFrames; ++i) Step();
  }
  ~Level() { InputState::Current() = InputState{}; }
  void Step() {
    SteerStick(frame++);
    engine->Frame(1.0 / 60);
  }
  bool loaded(int scene) const { return SceneManager::Of(engine.get())->activeSceneIndex() == scene; }
};

void Count(benchmark::State& state, Engine& engine) {
  state.counters["rivals"] = static_cast<double>(GameObject::FindGameObjectsWithTag("Enemy").size());
  state.counters["bananas"] = static_cast<double>(GameObject::FindGameObjectsWithTag("single_Banana").size() +
                                                  GameObject::FindGameObjectsWithTag("Bunch").size());
  state.counters["objects"] = static_cast<double>(engine.ObjectCount());
}

/// A frame of the level with the most rivals of each set.
void BM_BusiestLevelFrame(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  Level level(scene, 19);
  if (!level.loaded(scene)) {
    state.SkipWithError("the arena did not load");
    return;
  }
  for (auto _ : state) level.Step();
  Count(state, *level.engine);
}
BENCHMARK(BM_BusiestLevelFrame)
    ->ArgName("scene")
    ->Arg(kJungleScene)
    ->Arg(kCityScene)
    ->Apply([](benchmark::internal::Benchmark* b) { WithMinMax(b); })
    ->Unit(benchmark::kMicrosecond);

/// The jungle's first level with 100 more rivals on a grid along the south edge and the
/// spawner's bananas topped up to 1,000.
void BM_HundredRivalsThousandBananas(benchmark::State& state) {
  LevelStore prefs(kJungleScene, 0);
  std::unique_ptr<Engine> engine = MakeEngine();
  SceneManager& scenes = *SceneManager::Of(engine.get());
  if (!scenes.LoadSceneNow(kJungleScene)) {
    state.SkipWithError("the arena did not load");
    return;
  }
  long frame = 0;
  auto step = [&] {
    SteerStick(frame++);
    engine->Frame(1.0 / 60);
  };
  step();
  nlohmann::json at = nlohmann::json::array();
  for (int i = 0; i < 100; ++i) at.push_back({-27.5 + 2.5 * (i % 23), 0, -30 + 2.5 * (i / 23), 0});
  scenes.BuildObjects({{"objects", {{{"placements", {{"prefab", "rival.json"}, {"name", "ExtraRival"}, {"at", at}}}}}}},
                      "extra rivals");
  BananaSpawner* spawner = BananaSpawner::Instance.get();
  if (!spawner) {
    state.SkipWithError("no banana spawner");
    return;
  }
  // The level set-up scattered 15 of each; 485 more of each makes 1,000.
  spawner->instantiateValue = 485;
  spawner->Banana_Spawner(spawner->SingleBanna.get());
  spawner->Bunch_Spawner(spawner->Bunch_Of_Banana.get());
  for (int i = 0; i < kWarmUpFrames; ++i) step();
  for (auto _ : state) step();
  Count(state, *engine);
}
BENCHMARK(BM_HundredRivalsThousandBananas)
    ->Apply([](benchmark::internal::Benchmark* b) { WithMinMax(b); })
    ->Unit(benchmark::kMicrosecond);

/// A level's load: the scene at once, then frames until the layout's own bake is in (the
/// match manager switches the layout on at scene start, and the obstacles it places bake anew).
void BM_LevelLoad(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  LevelStore prefs(scene, 19);
  std::unique_ptr<Engine> engine = MakeEngine();
  SceneManager& scenes = *SceneManager::Of(engine.get());
  NavigationSystem& nav = *engine->GetSubsystem<NavigationSystem>();
  int bakes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scenes.LoadSceneNow(kEmptyScene);
    engine->Frame(1.0 / 60);
    const int before = nav.bakeCount();
    state.ResumeTiming();
    scenes.LoadSceneNow(scene);
    for (int i = 0; i < 3; ++i) engine->Frame(1.0 / 60);
    bakes = nav.bakeCount() - before;
  }
  state.counters["bakes"] = bakes;
  Count(state, *engine);
}
BENCHMARK(BM_LevelLoad)
    ->ArgName("scene")
    ->Arg(kJungleScene)
    ->Arg(kCityScene)
    ->Apply([](benchmark::internal::Benchmark* b) { WithMinMax(b); })
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bb::jungle

BENCHMARK_MAIN();
