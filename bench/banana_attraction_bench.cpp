// The bananas' pull at the arena's largest scale: 1,000 bananas with attractors over a 70 x 70
// floor, the player and 100 rivals walking every frame. The attractors' share is the difference
// between the run with them and the run with the same objects without.
#include <benchmark/benchmark.h>

#include <cmath>

#include "arena/banna_attractor.h"
#include "engine/app/engine_setup.h"
#include "engine/core/engine.h"
#include "platform/objects.h"
#include "platform/time.h"

namespace {

/// Walks back and forth along x, as a fighter crossing the arena.
class Walker : public bb::Component {
 public:
  float phase = 0;
  void Update() override {
    phase += bb::Time::deltaTime();
    bb::Vec3 p = transform().position();
    p.x = 30.0f * std::sin(phase * 0.3f + p.z);
    transform().SetPosition(p);
  }
};

void BM_BananaFrame(benchmark::State& state) {
  const bool attract = state.range(0) != 0;
  auto engine = bb::CreateEngine({{}, true});
  auto fighter = [](const char* name, const char* tag, float z) {
    bb::GameObject* o = bb::GameObject::Create(name);
    o->SetTag(tag);
    o->transform().SetPosition({0, 0.5f, z});
    o->AddComponent<Walker>();
  };
  fighter("player", "Player", 0);
  for (int i = 0; i < 100; ++i) fighter("Rival", "Enemy", -35.0f + 0.7f * static_cast<float>(i));
  for (int b = 0; b < 1000; ++b) {
    bb::GameObject* banana = bb::GameObject::Create("Banana");
    banana->transform().SetPosition({-35.0f + static_cast<float>(b % 32) * 2.2f, 0.5f,
                                     -35.0f + static_cast<float>(b / 32) * 2.2f});
    bb::GameObject::Create("Trigger", banana)->SetTag("single_Banana");
    if (attract) banana->AddComponent<bb::BannaAttractor>();
  }
  engine->Frame(1.0 / 60);
  for (auto _ : state) engine->Frame(1.0 / 60);
}
BENCHMARK(BM_BananaFrame)->ArgName("attractors")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ReportAggregatesOnly(false);

}  // namespace
BENCHMARK_MAIN();
