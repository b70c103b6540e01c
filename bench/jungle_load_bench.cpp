// What it costs to get into the jungle arena, headless, and the navigation bake's share:
//  - LoadNow: from asking the scene manager for scene 2 at once until the first frame has run
//    (read, parse, prefabs and placements resolved, the navigation bake, the build, the
//    switch, and the first frame with its Start hooks). The empty world it starts from is made
//    outside the timing, so the arena's own teardown is not counted;
//  - Prepare: the read, parse and resolve alone, with no prepare steps (so no bake);
//  - Bake: the bake alone of the arena's ground and obstacles (gathered from the prepared scene,
//    as the loading worker does);
//  - Rebake: the navigation system baking the live arena again on the frame loop (gathering the
//    enabled surfaces and obstacles, the bake, a new crowd, every agent placed again).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

#include "bench/jungle_bench_support.h"
#include "engine/navigation/nav_bake.h"
#include "engine/navigation/nav_shapes.h"
#include "engine/navigation/navigation_system.h"
#include "engine/scenes/scene_catalog.h"
#include "engine/scenes/scene_prepare.h"
#include "state/scene_index.h"

namespace bb::jungle {
namespace {

using Clock = std::chrono::steady_clock;

void BM_JungleLoadNow(benchmark::State& state) {
  auto engine = MakeEngine();
  SceneManager& scenes = *SceneManager::Of(engine.get());
  NavigationSystem& nav = *engine->GetSubsystem<NavigationSystem>();
  int bakes = 0;
  double bakeMs = 0;
  for (auto _ : state) {
    scenes.LoadSceneNow(kEmptyScene);
    engine->Frame(1.0 / 60);
    const int before = nav.bakeCount();
    const auto start = Clock::now();
    const bool loaded = scenes.LoadSceneNow(kJungleScene);
    engine->Frame(1.0 / 60);
    const auto end = Clock::now();
    if (!loaded || !nav.baked() || !nav.baked()->mesh) {
      state.SkipWithError("the jungle arena did not load with a navigation mesh");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    bakes = nav.bakeCount() - before;
    bakeMs = nav.baked()->milliseconds;
  }
  state.counters["objects"] = static_cast<double>(engine->ObjectCount());
  // 1 when the worker's bake was kept; 2 would mean the first frame baked again.
  state.counters["bakes_per_load"] = bakes;
  state.counters["bake_ms"] = bakeMs;
}
BENCHMARK(BM_JungleLoadNow)
    ->Apply([](benchmark::internal::Benchmark* b) { WithMinMax(b); })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// The arena's scene file prepared without steps: read, parsed, prefabs and placements resolved.
std::shared_ptr<PreparedScene> PrepareArena() {
  const SceneEntry entry = ReadSceneHead(AssetsDir() / "scenes" / "02_gameplay.json");
  std::atomic<float> progress{0};
  std::atomic<bool> cancelled{false};
  return PrepareScene(entry, AssetsDir() / "prefabs", {}, progress, cancelled);
}

void BM_JunglePrepare(benchmark::State& state) {
  std::size_t objects = 0;
  for (auto _ : state) {
    auto scene = PrepareArena();
    objects = scene->objects.size();
    benchmark::DoNotOptimize(scene);
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_JunglePrepare)
    ->Apply([](benchmark::internal::Benchmark* b) { WithMinMax(b); })
    ->Unit(benchmark::kMillisecond);

void BM_JungleBake(benchmark::State& state) {
  const nav::BakeInput input = nav::GatherPrepared(*PrepareArena());
  const nav::BakeSettings settings;
  int polygons = 0;
  for (auto _ : state) {
    auto baked = nav::Bake(input, settings);
    polygons = baked->polygons;
    benchmark::DoNotOptimize(baked);
  }
  state.counters["polygons"] = polygons;
  state.counters["obstacles"] = static_cast<double>(input.obstacles.size());
}
BENCHMARK(BM_JungleBake)->Apply([](benchmark::internal::Benchmark* b) { WithMinMax(b); })->Unit(benchmark::kMillisecond);

void BM_JungleRebake(benchmark::State& state) {
  auto engine = MakeEngine();
  if (!SceneManager::Of(engine.get())->LoadSceneNow(kJungleScene)) {
    state.SkipWithError("the jungle arena did not load");
    return;
  }
  engine->Frame(1.0 / 60);
  NavigationSystem& nav = *engine->GetSubsystem<NavigationSystem>();
  for (auto _ : state) nav.Rebake();
  state.counters["polygons"] = nav.baked() ? nav.baked()->polygons : 0;
}
BENCHMARK(BM_JungleRebake)->Apply([](benchmark::internal::Benchmark* b) { WithMinMax(b); })->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bb::jungle

BENCHMARK_MAIN();
