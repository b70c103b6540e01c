// Cost of the scene pipeline on a level-sized layout: 500 banana placements (3 parts each) and
// 6 fighters of 20 parts from prefab files, plus some ground and obstacles.
//  - CatalogScan: reading the heads of 5 such scene files (and, for comparison, parsing them
//    whole, as a scan that reads everything would);
//  - Prepare: the worker's part of a background load (read, parse, resolve prefabs and
//    placements);
//  - Build: creating the objects hidden on the frame loop (spread over frames by the budget in
//    a real load; here all at once, to price the whole);
//  - SwitchFrame: the one frame that switches (old level torn down, new one revealed and
//    woken), timed alone.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/app/engine_setup.h"
#include "engine/core/engine_types.h"
#include "engine/core/engine.h"
#include "engine/scenes/scene_builder.h"
#include "engine/scenes/scene_catalog.h"
#include "engine/scenes/scene_manager.h"
#include "engine/scenes/scene_prepare.h"
#include "platform/scenes.h"

namespace {
using nlohmann::json;
namespace fs = std::filesystem;

constexpr int kBananas = 500;
constexpr int kFighters = 6;
constexpr int kSceneFiles = 5;

json Part(const std::string& name, const char* shape, std::vector<float> position) {
  return {{"name", name},
          {"position", position},
          {"components", {{{"type", "MeshRenderer"}, {"fields", {{"shape", shape}, {"color", "#8b5a2b"}}}}}}};
}

/// A folder with 5 level files and the prefabs they use, made once per process.
struct Assets {
  fs::path root;
  Assets() {
    std::string pattern = (fs::temp_directory_path() / "bb-scene-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root = pattern;
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "prefabs");
    json banana = {{"format", 1}, {"name", "Banana"}, {"tag", "Banana"}, {"children", json::array()}};
    banana["children"].push_back(Part("Fruit", "capsule", {0, 0.4f, 0}));
    banana["children"].push_back(Part("Stem", "cylinder", {0, 0.9f, 0}));
    std::ofstream(root / "prefabs" / "banana.json") << banana.dump(1);
    // A fighter of 20 parts: a root, a body with head and limbs, each limb of a few pieces.
    json fighter = Part("Fighter", "sphere", {0, 0, 0});
    fighter["format"] = 1;
    fighter["children"] = json::array();
    const char* limbs[] = {"ArmL", "ArmR", "LegL", "LegR"};
    for (const char* limb : limbs) {
      json l = Part(limb, "capsule", {0, 1, 0});
      l["children"] = {Part("Upper", "capsule", {0, 0.5f, 0}), Part("Lower", "capsule", {0, -0.5f, 0}),
                       Part("End", "sphere", {0, -1, 0})};
      fighter["children"].push_back(l);
    }
    for (const char* part : {"Head", "Muzzle", "EarL"}) fighter["children"].push_back(Part(part, "sphere", {0, 3, 0}));
    std::ofstream(root / "prefabs" / "fighter.json") << fighter.dump(1);

    json at = json::array();
    for (int i = 0; i < kBananas; ++i) at.push_back({i % 25 * 2.5f - 30, 0, i / 25 * 3.0f - 30, i * 7 % 360});
    json objects = {Part("Ground", "plane", {0, 0, 0}), {{"placements", {{"prefab", "banana.json"}, {"at", at}}}}};
    for (int i = 0; i < kFighters; ++i)
      objects.push_back({{"prefab", "fighter.json"}, {"name", "Rival" + std::to_string(i)}, {"position", {i * 4, 0, 10}},
                         {"override", {{"Head:MeshRenderer", {{"color", "#ff0000"}}}}}});
    for (int i = 0; i < 40; ++i) objects.push_back(Part("Rock" + std::to_string(i), "sphere", {i * 1.5f, 0, -20}));
    for (int s = 0; s < kSceneFiles; ++s) {
      // Written by hand so the head comes first, as in the shipped files.
      std::ofstream(root / "scenes" / ("level" + std::to_string(s) + ".json"))
          << "{\"format\": 1, \"index\": " << s + 1 << ", \"name\": \"Level" << s + 1
          << "\", \"objects\": " << objects.dump(1) << "}";
    }
  }
  ~Assets() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

const Assets& TheAssets() {
  static Assets assets;
  return assets;
}

/// Adds min and max to the aggregates of repeated runs.
template <class B>
B* WithMinMax(B* b) {
  return b->Repetitions(10)
      ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

void BM_CatalogScan(benchmark::State& state) {
  const fs::path dir = TheAssets().root / "scenes";
  for (auto _ : state) benchmark::DoNotOptimize(bb::ScanSceneFolder(dir));
  state.counters["files"] = kSceneFiles;
  state.counters["bytes_per_file"] = static_cast<double>(fs::file_size(dir / "level0.json"));
}
BENCHMARK(BM_CatalogScan)->Apply([](benchmark::internal::Benchmark* b) { WithMinMax(b); })->Unit(benchmark::kMicrosecond);

/// For comparison: learning index and name by parsing every file whole.
void BM_CatalogScanFullParse(benchmark::State& state) {
  const fs::path dir = TheAssets().root / "scenes";
  for (auto _ : state) {
    for (auto& entry : fs::directory_iterator(dir)) {
      std::ifstream in(entry.path());
      json doc = json::parse(in);
      benchmark::DoNotOptimize(doc.at("index").get<int>());
    }
  }
}
BENCHMARK(BM_CatalogScanFullParse)->Apply([](benchmark::internal::Benchmark* b) { WithMinMax(b); })->Unit(benchmark::kMicrosecond);

void BM_Prepare(benchmark::State& state) {
  bb::SceneEntry entry = bb::ReadSceneHead(TheAssets().root / "scenes" / "level0.json");
  std::atomic<float> progress{0};
  std::atomic<bool> cancelled{false};
  std::size_t objects = 0;
  for (auto _ : state) {
    auto scene = bb::PrepareScene(entry, TheAssets().root / "prefabs", {}, progress, cancelled);
    objects = scene->objects.size();
    benchmark::DoNotOptimize(scene);
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_Prepare)->Apply([](benchmark::internal::Benchmark* b) { WithMinMax(b); })->Unit(benchmark::kMillisecond);

void BM_Build(benchmark::State& state) {
  bb::RegisterEngineTypes();
  auto engine = bb::CreateEngine({{}, true});
  bb::SceneEntry entry = bb::ReadSceneHead(TheAssets().root / "scenes" / "level0.json");
  std::atomic<float> progress{0};
  std::atomic<bool> cancelled{false};
  std::shared_ptr<const bb::PreparedScene> scene =
      bb::PrepareScene(entry, TheAssets().root / "prefabs", {}, progress, cancelled);
  for (auto _ : state) {
    bb::SceneBuilder builder(*engine, "bench", bb::SceneBuilder::Outside::SurvivorsOnly);
    builder.Begin(scene, true);
    builder.Continue(bb::SceneBuilder::Clock::time_point::max());
    state.PauseTiming();
    builder.Discard();
    engine->RunDestroys();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(scene->objects.size());
}
BENCHMARK(BM_Build)->Apply([](benchmark::internal::Benchmark* b) { WithMinMax(b); })->Unit(benchmark::kMillisecond);

void BM_SwitchFrame(benchmark::State& state) {
  bb::RegisterEngineTypes();
  auto engine = bb::CreateEngine({TheAssets().root / "scenes", true});
  bb::SceneManager::Of(engine.get())->LoadSceneNow(1);
  int next = 2;
  for (auto _ : state) {
    // Prepared and built hidden over earlier frames, as a background load is.
    auto load = bb::Scenes::LoadAsync(next);
    while (load->progress() < 0.9f) engine->Frame(1.0 / 60);
    auto start = std::chrono::steady_clock::now();
    engine->Frame(1.0 / 60);
    auto end = std::chrono::steady_clock::now();
    if (!load->isDone()) state.SkipWithError("the load did not switch on the frame after it was built");
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    next = next == 2 ? 1 : 2;
  }
  state.counters["objects"] = static_cast<double>(engine->ObjectCount());
}
BENCHMARK(BM_SwitchFrame)
    ->Apply([](benchmark::internal::Benchmark* b) { WithMinMax(b); })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
