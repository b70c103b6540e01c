// What a frame of the jungle arena costs, headless: the shipped scene with its three rivals,
// and the same arena with 3, 10, 30 and 100 more rivals from the rival prefab. The player's
// stick is held (turning slowly, so the player walks a circle) and the rivals patrol and chase
// it; frames are timed after a few seconds of warm-up, once everyone is moving.
//
// extra_rivals:0 is the arena as shipped; the growth per rival is the difference between two
// arguments divided by the rivals added.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "bench/jungle_bench_support.h"
#include "engine/navigation/navigation_system.h"
#include "fighters/enemy_script.h"
#include "platform/navigation.h"
#include "state/scene_index.h"

namespace bb::jungle {
namespace {

/// Seconds of frames before timing starts: rivals have found the player or a patrol point.
constexpr int kWarmUpFrames = 3 * 60;
/// Spacing of the grid the extra rivals stand on.
constexpr float kSpacing = 2.5f;

/// True when `p` and the ground a rival's reach around it are on the navigation mesh: that
/// keeps the rivals off the pond, the idol, the trees and the rocks (which the bake cut out).
bool Walkable(const NavigationSystem& nav, Vec3 p) {
  for (Vec3 d : {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}}) {
    Vec3 at = p + d, hit;
    // The mesh lies a little above the ground it was baked from: only the horizontal offset counts.
    if (!nav.SamplePosition(at, 1.0f, hit)) return false;
    if (Vec3::Distance(Vec3{hit.x, 0, hit.z}, Vec3{at.x, 0, at.z}) > 0.05f) return false;
  }
  return true;
}

/// Up to `count` spots for extra rivals: a 2.5-unit grid over the open band along the south
/// edge (z from -30 to -22.5, x from -27.5 to 27.5), then row after row northwards, each spot
/// on walkable ground. Yaws face north, toward the fight.
nlohmann::json RivalSpots(const NavigationSystem& nav, int count) {
  nlohmann::json at = nlohmann::json::array();
  for (float z = -30.0f; z <= 30.0f && static_cast<int>(at.size()) < count; z += kSpacing)
    for (float x = -27.5f; x <= 27.5f && static_cast<int>(at.size()) < count; x += kSpacing)
      if (Walkable(nav, {x, 0, z})) at.push_back({x, 0, z, 0});
  return at;
}

/// The arena loaded, its mesh baked, `extra` more rivals added and warmed up.
struct Arena {
  std::unique_ptr<Engine> engine = MakeEngine();
  long frame = 0;
  int added = 0;

  explicit Arena(int extra) {
    SceneManager& scenes = *SceneManager::Of(engine.get());
    if (!scenes.LoadSceneNow(kJungleScene)) return;
    Step();  // the switch frame: the baked mesh is in use from here
    if (extra > 0) {
      NavigationSystem& nav = *engine->GetSubsystem<NavigationSystem>();
      nlohmann::json at = RivalSpots(nav, extra);
      added = static_cast<int>(at.size());
      nlohmann::json rivals = {{"placements", {{"prefab", "rival.json"}, {"name", "ExtraRival"}, {"at", at}}}};
      scenes.BuildObjects({{"objects", {rivals}}}, "extra rivals");
    }
    for (int i = 0; i < kWarmUpFrames; ++i) Step();
  }
  ~Arena() { InputState::Current() = InputState{}; }

  void Step() {
    SteerStick(frame++);
    engine->Frame(1.0 / 60);
  }
};

void BM_JungleFrame(benchmark::State& state) {
  const int extra = static_cast<int>(state.range(0));
  Arena arena(extra);
  if (SceneManager::Of(arena.engine.get())->activeSceneIndex() != kJungleScene) {
    state.SkipWithError("the jungle arena did not load");
    return;
  }
  if (arena.added != extra) {
    state.SkipWithError("not enough walkable spots for the extra rivals");
    return;
  }
  for (auto _ : state) arena.Step();
  // How many rivals see the player at the end: the chase is on, not a field of idle rivals.
  int rivals = 0, inSight = 0;
  for (GameObject* rival : GameObject::FindGameObjectsWithTag("Enemy")) {
    ++rivals;
    if (auto* script = rival->GetComponent<Enemy_Script>(); script && script->PlayerInSight) ++inSight;
  }
  state.counters["rivals"] = rivals;
  state.counters["in_sight"] = inSight;
  state.counters["objects"] = static_cast<double>(arena.engine->ObjectCount());
  state.counters["bakes"] = arena.engine->GetSubsystem<NavigationSystem>()->bakeCount();
}
BENCHMARK(BM_JungleFrame)
    ->ArgName("extra_rivals")
    ->Arg(0)
    ->Arg(3)
    ->Arg(10)
    ->Arg(30)
    ->Arg(100)
    ->Apply([](benchmark::internal::Benchmark* b) { WithMinMax(b); })
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bb::jungle

BENCHMARK_MAIN();
