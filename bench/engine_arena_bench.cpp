// What the arena's shape costs the engine: world positions read at hierarchy depth 1, 5 and 8
// (cached, so alike at every depth), and a headless frame of 1,000 objects laid out as an arena:
// 25 fighters of 20 nested parts that move every frame, and 500 bananas with no per-frame hook.
// The bananas' share of a frame is the difference between the two arena benchmarks.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#if __has_include("engine/app/engine_setup.h")
#include "engine/app/engine_setup.h"
#define BB_NEW_ENGINE() bb::CreateEngine({{}, true})
#else  // the engine before subsystems, for before-and-after figures
#include "engine/core/engine.h"
#define BB_NEW_ENGINE() std::make_unique<bb::Engine>(bb::Engine::Options{{}, true})
#endif
#include "platform/objects.h"
#include "platform/time.h"

namespace {

/// A chain of `depth` objects below a root; returns the deepest.
bb::GameObject* Chain(int depth) {
  bb::GameObject* o = bb::GameObject::Create("Root");
  for (int i = 0; i < depth; ++i) {
    o = bb::GameObject::Create("Part" + std::to_string(i), o);
    o->transform().SetLocalPosition({0.1f, 0.2f, 0.3f});
    o->transform().SetLocalEulerAngles({0, 10, 0});
  }
  return o;
}

void BM_WorldPosition(benchmark::State& state) {
  auto engine = BB_NEW_ENGINE();
  bb::GameObject* leaf = Chain(static_cast<int>(state.range(0)));
  float sum = 0;
  for (auto _ : state) {
    sum += leaf->transform().position().x;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_WorldPosition)->Arg(1)->Arg(5)->Arg(8);

/// The root moves every time, so the chain's pose is recomputed once per read.
void BM_WorldPositionAfterRootMoves(benchmark::State& state) {
  auto engine = BB_NEW_ENGINE();
  bb::GameObject* leaf = Chain(static_cast<int>(state.range(0)));
  bb::Transform& root = leaf->transform().root().transform();
  float x = 0, sum = 0;
  for (auto _ : state) {
    root.SetLocalPosition({x += 0.001f, 0, 0});
    sum += leaf->transform().position().x;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_WorldPositionAfterRootMoves)->Arg(1)->Arg(5)->Arg(8);

/// Walks its fighter across the arena and swings its parts, reading their world positions, as
/// movement, animation and hit tests will.
class Fighter : public bb::Component {
 public:
  std::vector<bb::GameObject*> parts;
  float phase = 0;
  void Update() override {
    phase += bb::Time::deltaTime();
    bb::Vec3 p = transform().localPosition();
    p.x = 30.0f * (phase - static_cast<float>(static_cast<int>(phase / 2.0f)) * 2.0f) / 2.0f - 15.0f;
    transform().SetLocalPosition(p);
    float probe = 0;
    for (std::size_t i = 0; i < parts.size(); i += 4) {
      parts[i]->transform().SetLocalEulerAngles({10.0f * phase, 0, 0});
      probe += parts[i]->transform().position().y;
    }
    benchmark::DoNotOptimize(probe);
  }
};

/// A banana with an empty Update, to show what a per-frame hook on every banana would cost.
class BusyBanana : public bb::Component {
 public:
  void Update() override {}
};
class Banana : public bb::Component {};

void BM_ArenaFrame(benchmark::State& state) {
  const bool bananasHaveUpdate = state.range(0) != 0;
  auto engine = BB_NEW_ENGINE();
  for (int f = 0; f < 25; ++f) {
    bb::GameObject* root = bb::GameObject::Create("Monkey" + std::to_string(f));
    root->transform().SetLocalPosition({static_cast<float>(f % 5) * 6.0f, 0, static_cast<float>(f / 5) * 6.0f});
    auto* fighter = root->AddComponent<Fighter>();
    fighter->phase = 0.1f * static_cast<float>(f);
    // Body > (head > muzzle, ears), arms > fists, legs > feet, tail segments: 19 parts below.
    bb::GameObject* body = bb::GameObject::Create("Body", root);
    fighter->parts.push_back(body);
    for (int limb = 0; limb < 6; ++limb) {
      bb::GameObject* upper = bb::GameObject::Create("Limb", body);
      bb::GameObject* lower = bb::GameObject::Create("Lower", upper);
      bb::GameObject* end = bb::GameObject::Create("End", lower);
      for (bb::GameObject* o : {upper, lower, end}) fighter->parts.push_back(o);
    }
  }
  for (int b = 0; b < 500; ++b) {
    bb::GameObject* banana = bb::GameObject::Create("Banana");
    banana->transform().SetLocalPosition({static_cast<float>(b % 25) * 2.0f, 0.5f, static_cast<float>(b / 25) * 2.0f});
    if (bananasHaveUpdate)
      banana->AddComponent<BusyBanana>();
    else
      banana->AddComponent<Banana>();
  }
  engine->Frame(1.0 / 60);
  for (auto _ : state) engine->Frame(1.0 / 60);
  state.counters["objects"] = static_cast<double>(engine->ObjectCount());
}
BENCHMARK(BM_ArenaFrame)->ArgName("bananas_with_update")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
