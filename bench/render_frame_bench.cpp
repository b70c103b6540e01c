// Cost of drawing an arena-sized 3D view: 1,000 primitives (20 fighters of 20 parts, 100
// trees, 500 bananas) on a ground plane, in a real window (Xvfb with Mesa's software renderer
// in the test command). Reports the draw calls per frame with instancing on and off, the
// instances drawn, and the time of the 3D pass (finished on the GPU) or of a whole frame.
// Without a display every benchmark is skipped with the reason.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/app/engine_setup.h"
#include "engine/core/engine_types.h"
#include "engine/core/engine.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl.h"
#include "engine/render/scene_renderer.h"
#include "engine/window/window.h"
#include "platform/render.h"

namespace {

using namespace bb;

constexpr int kFighters = 20, kPartsPerFighter = 20, kTrees = 100, kBananas = 500;

MeshRenderer* Part(GameObject* parent, const std::string& name, Mesh mesh, Vec3 at, Vec3 scale, Color color) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform().SetLocalPosition(at);
  o->transform().SetLocalScale(scale);
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->material.color = color;
  return r;
}

/// The arena: camera, sun, ground, fighters, trees, bananas. Returns the fighters' roots.
std::vector<GameObject*> BuildArena() {
  GameObject* cam = GameObject::Create("Camera");
  cam->transform().SetPosition({0, 30, -45});
  cam->transform().LookAt({0, 0, 0});
  cam->AddComponent<Camera>();
  GameObject::Create("Sun")->transform().SetLocalEulerAngles({50, -30, 0});
  GameObject::Find("Sun")->AddComponent<Light>();
  Part(nullptr, "Ground", Mesh::Of(Shape::Plane), {0, 0, 0}, {70, 1, 70}, {0.49f, 0.77f, 0.42f, 1})->material.texture =
      "checker";

  const Mesh sphere = Mesh::Of(Shape::Sphere), capsule = Mesh::Capsule(0.2f, 0.9f), box = Mesh::Cube();
  const Mesh tail = Mesh::FromValue(Value(Value::Map{
      {"tube", Value::Map{{"points", Value::List{Value::List{0, 0, 0}, Value::List{0, 0.3, -0.3}, Value::List{0, 0.8, -0.4}}},
                          {"radius", 0.06}}}}));
  std::vector<GameObject*> fighters;
  for (int f = 0; f < kFighters; ++f) {
    GameObject* root = GameObject::Create("Fighter" + std::to_string(f));
    root->transform().SetPosition({-25.0f + 2.6f * static_cast<float>(f), 0, -5.0f + 3.0f * static_cast<float>(f % 3)});
    fighters.push_back(root);
    Color fur{0.55f, 0.35f + 0.02f * static_cast<float>(f), 0.2f, 1};
    int parts = 0;
    auto add = [&](Mesh m, Vec3 at, Vec3 s, Color c) { Part(root, "P" + std::to_string(parts++), m, at, s, c); };
    add(sphere, {0, 1.2f, 0}, {0.9f, 1.0f, 0.8f}, fur);           // body
    add(sphere, {0, 1.15f, 0.3f}, {0.6f, 0.7f, 0.3f}, {1, 0.9f, 0.7f, 1});  // belly
    add(sphere, {0, 2.0f, 0}, {0.7f, 0.7f, 0.7f}, fur);           // head
    add(sphere, {0, 1.9f, 0.3f}, {0.4f, 0.3f, 0.3f}, {1, 0.9f, 0.7f, 1});   // muzzle
    for (float side : {-1.0f, 1.0f}) {
      add(sphere, {0.35f * side, 2.2f, 0}, {0.25f, 0.25f, 0.1f}, fur);        // ear
      add(sphere, {0.15f * side, 2.1f, 0.3f}, {0.1f, 0.1f, 0.1f}, {0, 0, 0, 1});  // eye
      add(capsule, {0.55f * side, 1.3f, 0}, {1, 1, 1}, fur);                   // arm
      add(sphere, {0.6f * side, 0.8f, 0.1f}, {0.3f, 0.3f, 0.3f}, fur);         // fist
      add(capsule, {0.25f * side, 0.45f, 0}, {1, 1, 1}, fur);                  // leg
      add(box, {0.25f * side, 0.05f, 0.1f}, {0.25f, 0.1f, 0.4f}, {0.3f, 0.2f, 0.1f, 1});  // foot
    }
    add(tail, {0, 0.9f, -0.4f}, {1, 1, 1}, fur);
    while (parts < kPartsPerFighter) add(box, {0, 2.45f, 0}, {0.5f, 0.1f, 0.5f}, {0.9f, 0.1f, 0.1f, 1});  // hat
  }
  // The first fighter is the player and the trees are scenery, so the renderer's look for
  // what stands in the player's way is part of every frame measured.
  fighters.front()->SetTag("Player");
  const Mesh tree = Mesh::Tree(), banana = Mesh::Banana();
  for (int t = 0; t < kTrees; ++t)
    Part(nullptr, "Tree" + std::to_string(t), tree,
         {-33.0f + 6.6f * static_cast<float>(t % 10), 0, 8.0f + 2.5f * static_cast<float>(t / 10)}, {1, 1, 1},
         {1, 1, 1, 1})
        ->gameObject()
        .SetTag("Scenery");
  for (int b = 0; b < kBananas; ++b)
    Part(nullptr, "Banana" + std::to_string(b), banana,
         {-30.0f + 1.2f * static_cast<float>(b % 50), 0.2f, -20.0f + 1.2f * static_cast<float>(b / 50)},
         {0.6f, 0.6f, 0.6f}, {1, 1, 1, 1});
  return fighters;
}

/// A window, an engine with the arena, and a renderer of our own for the 3D pass.
struct Rig {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Window> window;
  render::SceneRenderer renderer;
  std::vector<GameObject*> fighters;
  std::string whyNot;

  Rig() {
    RegisterEngineTypes();
    engine = CreateEngine({{}, false});
    window = Window::Open({.width = 540, .height = 960, .title = "bench", .resizable = false, .fullscreen = false, .vsync = false, .rememberFile = {}}, &whyNot);
    if (!window) return;
    if (!renderer.Init(&whyNot)) {
      window.reset();
      return;
    }
    fighters = BuildArena();
    engine->Frame(1.0 / 60);
  }
  ~Rig() {
    if (window) renderer.Release();
    window.reset();
    engine.reset();
  }
  void MoveFighters(int frame) {
    for (std::size_t i = 0; i < fighters.size(); ++i) {
      Vec3 p = fighters[i]->transform().position();
      p.z = -5.0f + static_cast<float>((frame + static_cast<int>(i)) % 60) * 0.05f;
      fighters[i]->transform().SetPosition(p);
    }
  }
};

/// Arguments: instancing (0 off, 1 on), fighters moving every frame (0 still, 1 moving).
void BM_ScenePass(benchmark::State& state) {
  Rig rig;
  if (!rig.window) {
    state.SkipWithError(("no window, skipped: " + rig.whyNot).c_str());
    return;
  }
  rig.renderer.SetInstancing(state.range(0) != 0);
  const bool moving = state.range(1) != 0;
  const Vec2 pixels = rig.window->SizeInPixels();
  int frame = 0;
  for (auto _ : state) {
    if (moving) rig.MoveFighters(++frame);
    rig.renderer.Draw(pixels);
    glFinish();  // the GPU's share of the work counts too
  }
  state.counters["draw_calls"] = static_cast<double>(rig.renderer.stats().drawCalls);
  state.counters["instances"] = static_cast<double>(rig.renderer.stats().instances);
  state.counters["primitives"] = kFighters * kPartsPerFighter + kTrees + kBananas;
  state.counters["meshes_uploaded"] = static_cast<double>(rig.renderer.meshes().uploaded());
}
BENCHMARK(BM_ScenePass)
    ->ArgNames({"instancing", "moving"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// The CPU's share alone: the draw list (batches and instance data) from the registry, with
/// the fighters still (cached matrices reused) or moving. Needs no window.
void BM_DrawList(benchmark::State& state) {
  RegisterEngineTypes();
  auto engine = CreateEngine({{}, true});
  std::vector<GameObject*> fighters = BuildArena();
  engine->Frame(1.0 / 60);
  render::DrawRegistry& registry = render::DrawRegistry::Of(*engine);
  render::DrawList list;
  const bool moving = state.range(0) != 0;
  int frame = 0;
  for (auto _ : state) {
    if (moving)
      for (std::size_t i = 0; i < fighters.size(); ++i)
        fighters[i]->transform().SetPosition({static_cast<float>(i), 0, static_cast<float>(++frame % 60) * 0.05f});
    render::BuildDrawList(registry, {0, 30, -45}, true, list);
    benchmark::DoNotOptimize(list.instances.data());
  }
  state.counters["batches"] = static_cast<double>(list.batchCount());
}
BENCHMARK(BM_DrawList)->ArgName("moving")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// A whole windowed frame as the game runs it: engine frame, 3D view, widgets, swap.
void BM_WindowFrame(benchmark::State& state) {
  Rig rig;
  if (!rig.window) {
    state.SkipWithError(("no window, skipped: " + rig.whyNot).c_str());
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    rig.MoveFighters(++frame);
    rig.engine->Frame(1.0 / 60);
    rig.window->Render();
  }
  state.counters["primitives"] = kFighters * kPartsPerFighter + kTrees + kBananas;
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
