// Cost of one headless engine frame with 1,000 active objects, each with one component that
// moves its transform a little every frame (no physics, no rendering): the price of the frame
// loop itself (start, update, late update, routines, delayed calls, destruction passes).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/engine_setup.h"
#include "engine/core/engine.h"
#include "platform/objects.h"
#include "platform/time.h"

namespace {

/// Drifts its object along a small circle-ish path, as a moving fighter would.
class Drifter : public bb::Component {
 public:
  float speed = 1.0f;
  void Update() override {
    bb::Vec3 p = transform().localPosition();
    p.x += speed * bb::Time::deltaTime();
    if (p.x > 10.0f) p.x = -10.0f;
    p.z = 0.5f * p.x;
    transform().SetLocalPosition(p);
  }
};

void BM_EngineFrame(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  auto enginePtr = bb::CreateEngine({{}, true});
  bb::Engine& engine = *enginePtr;
  for (int i = 0; i < objects; ++i) {
    bb::GameObject* o = bb::GameObject::Create("Mover" + std::to_string(i));
    o->AddComponent<Drifter>()->speed = 0.5f + 0.001f * static_cast<float>(i);
  }
  engine.Frame(1.0 / 60);  // every Start runs in the first frame
  for (auto _ : state) engine.Frame(1.0 / 60);
  state.counters["objects"] = objects;
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
