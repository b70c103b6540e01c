#include "engine/animation/animation_system.h"

#include "engine/core/engine.h"
#include "engine/core/guard.h"

namespace bb::anim {

void AnimationSystem::Run(Phase phase, float step) {
  if (phase != Phase::Animation) return;
  // By index: a pose never enables or disables objects, but a guarded failure must not leave
  // the loop on a stale iterator, and an animator disabled meanwhile leaves a null in place.
  auto& list = animators.entries();
  for (std::size_t i = 0; i < list.size(); ++i) {
    Animator* a = list[i].item;
    if (!a) continue;  // disabled during this walk
    GuardHook("animation", a, [&] { a->Advance(step); });
  }
  tweens.Step(step);
}

AnimationSystem& AnimationSystem::Of(Engine& engine) {
  if (auto* s = engine.GetSubsystem<AnimationSystem>()) return *s;
  return engine.AddSubsystem(std::make_unique<AnimationSystem>());
}

AnimationSystem* AnimationSystem::Current() {
  Engine* e = Engine::Current();
  return e ? &Of(*e) : nullptr;
}

}  // namespace bb::anim
