// Navigation costs: the bake of a 70 x 70 arena with 40 obstacles, and a crowd frame with 6
// (a level's rivals) and 100 agents walking across it.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/engine_setup.h"
#include "engine/core/engine_types.h"
#include "engine/core/engine.h"
#include "engine/navigation/nav_bake.h"
#include "engine/navigation/navigation_system.h"
#include "platform/navigation.h"
#include "platform/objects.h"
#include "platform/time.h"

namespace bb {
namespace {

/// A 70 x 70 ground with 40 obstacles (boxes and cylinders, some turned) on a grid.
nav::BakeInput Arena() {
  nav::BakeInput in;
  // Shapes are given as centre and half extents: a centre at y -0.5 with a half height of 0.5 puts
  // the walkable top at y = 0.
  in.ground.push_back({nav::ShapeKind::GroundBox, {0, -0.5f, 0}, Quat::Identity(), {35, 0.5f, 35}});
  for (int i = 0; i < 40; ++i) {
    // Eight columns 8 apart and five rows 12 apart, all within the ground's half size of 35. For
    // example, i = 13 gives x = 12 and z = -12, and being odd it is a cylinder.
    float x = -28.0f + 8.0f * static_cast<float>(i % 8);
    float z = -24.0f + 12.0f * static_cast<float>(i / 8);
    if (i % 2)
      in.obstacles.push_back({nav::ShapeKind::ObstacleCylinder, {x, 1, z}, Quat::Identity(), {1.2f, 1, 1.2f}});
    else
      in.obstacles.push_back({nav::ShapeKind::ObstacleBox, {x, 1, z}, Quat::AngleAxis(15.0f * i, Vec3::Up()), {1.5f, 1, 1}});
  }
  in.Sort();
  return in;
}

// The input is built once outside the loop, so the time covers the bake and the release of its
// result.
void BM_BakeArena(benchmark::State& state) {
  nav::BakeInput in = Arena();
  nav::BakeSettings settings;
  int polygons = 0;
  for (auto _ : state) {
    auto baked = nav::Bake(in, settings);
    polygons = baked->polygons;
    benchmark::DoNotOptimize(baked);
  }
  state.counters["polygons"] = polygons;
}
BENCHMARK(BM_BakeArena)->Unit(benchmark::kMillisecond);

void BM_CrowdFrame(benchmark::State& state) {
  RegisterEngineTypes();
  auto engine = CreateEngine({"", true});
  nav::BakeInput in = Arena();
  GameObject* ground = GameObject::Create("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  // The component takes full sizes where the bake input holds halves, hence 70 for 35 here and the
  // doubling for the boxes below.
  ground->AddComponent<NavMeshSurface>()->size = {70, 1, 70};
  for (const auto& o : in.obstacles) {
    GameObject* g = GameObject::Create("Obstacle");
    g->transform().SetPosition(o.center);
    g->transform().SetRotation(o.rotation);
    auto* obstacle = g->AddComponent<NavMeshObstacle>();
    if (o.kind == nav::ShapeKind::ObstacleCylinder) {
      obstacle->shape = NavMeshObstacle::Shape::Cylinder;
      obstacle->radius = o.half.x;
    } else {
      obstacle->size = o.half * 2.0f;
    }
  }
  const int agents = static_cast<int>(state.range(0));
  std::vector<NavMeshAgent*> list;
  for (int i = 0; i < agents; ++i) {
    GameObject* g = GameObject::Create("Agent");
    // A row holds 100 agents, from x = -32 to 31.36, so both registered counts fit in the first
    // row at z = -32.
    g->transform().SetPosition({-32.0f + 0.64f * static_cast<float>(i % 100), 0, -32.0f + 2.0f * static_cast<float>(i / 100)});
    list.push_back(g->AddComponent<NavMeshAgent>());
  }
  engine->Frame(1.0 / 60);  // the bake
  int frame = 0;
  NavigationSystem& nav = *engine->GetSubsystem<NavigationSystem>();
  // Neighbours head for opposite sides and swap every 240 frames: agent 0 goes to x = -30 at frame
  // 0 and to 30 at frame 240.
  for (auto _ : state) {
    // Every few seconds each agent is sent across the arena, so paths are asked for too.
    if (frame % 240 == 0)
      for (int i = 0; i < agents; ++i)
        list[i]->SetDestination({(frame / 240 + i) % 2 ? 30.0f : -30.0f, 0, -30.0f + 0.6f * static_cast<float>(i % 100)});
    // Running the navigation phase directly keeps the rest of the engine's frame out of the time.
    nav.Run(Phase::Navigation, 1.0f / 60);
    ++frame;
  }
}
BENCHMARK(BM_CrowdFrame)->Arg(6)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bb

BENCHMARK_MAIN();
