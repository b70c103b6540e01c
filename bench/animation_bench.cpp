// Cost of the animation phase: fighters of about 20 parts each (the nine posed parts plus
// meshes under them), half walking and half punching or attacking, with and without 50 endless
// spinner tweens. Measures the phase itself (state machines, poses, tweens), not the frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/animation/animation_system.h"
#include "engine/app/engine_setup.h"
#include "engine/core/engine.h"
#include "platform/animation.h"
#include "platform/tween.h"

namespace {

/// A fighter: Body with the eight other posed parts, each with a mesh child, plus two extras.
void MakeFighter(int i) {
  bb::GameObject* root = bb::GameObject::Create("Fighter" + std::to_string(i));
  root->transform().SetLocalPosition({static_cast<float>(i % 10), 0, static_cast<float>(i / 10)});
  bb::GameObject* body = bb::GameObject::Create("Body", root);
  bb::GameObject::Create("BodyMesh", body);
  for (const char* part : {"Head", "ArmL", "ArmR", "FistL", "FistR", "LegL", "LegR", "Tail"}) {
    bb::GameObject* p = bb::GameObject::Create(part, body);
    bb::GameObject::Create(std::string(part) + "Mesh", p);
  }
  bb::GameObject::Create("Shadow", root);
  auto* a = root->AddComponent<bb::Animator>();
  bool player = i == 0;
  a->SetController(player ? "player" : "rival");
  if (i % 2 == 0) {
    a->SetBool(player ? "Walk" : "Walking", true);
    if (player) a->SetFloat("WalkSpeed", 5.0f);
  } else {
    a->SetBool("Attack", true);
  }
}

void BM_AnimationPhase(benchmark::State& state) {
  const int fighters = static_cast<int>(state.range(0));
  const int tweens = static_cast<int>(state.range(1));
  auto engine = bb::CreateEngine({{}, true});
  for (int i = 0; i < fighters; ++i) MakeFighter(i);
  for (int i = 0; i < tweens; ++i) {
    bb::GameObject* spinner = bb::GameObject::Create("Spinner" + std::to_string(i));
    bb::Tween::RotateTo(*spinner, {0, 360, 0}, 2.0f, bb::RotateMode::FastBeyond360)
        .SetEase(bb::Ease::Linear)
        .SetLoops(-1);
  }
  engine->Frame(1.0 / 60);
  auto& system = bb::anim::AnimationSystem::Of(*engine);
  for (auto _ : state) system.Run(bb::Phase::Animation, 1.0f / 60);
  state.counters["fighters"] = fighters;
  state.counters["tweens"] = tweens;
}
BENCHMARK(BM_AnimationPhase)
    ->Args({6, 0})
    ->Args({100, 0})
    ->Args({0, 50})
    ->Args({6, 50})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
