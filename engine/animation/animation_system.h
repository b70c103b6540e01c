#pragma once
/// The animation phase: every enabled animator moves its state machine on and poses its parts,
/// then every tween advances, both on the frame's scaled seconds (nothing moves at time
/// scale 0). Animators join when they are enabled and leave when they are disabled.
#include "engine/animation/tween_runner.h"
#include "engine/core/subsystem.h"
#include "engine/core/roster.h"
#include "platform/animation.h"

namespace bb {
class Engine;
}

namespace bb::anim {

class AnimationSystem : public Subsystem {
 public:
  const char* name() const override { return "animation"; }
  std::uint32_t phases() const override { return PhaseBit(Phase::Animation); }
  void Run(Phase phase, float step) override;
  void Shutdown() override { tweens.Clear(); }

  /// The system of `engine`, installed on first use when the engine was made without one.
  static AnimationSystem& Of(Engine& engine);
  /// The system of the current engine, or nullptr when no engine runs.
  static AnimationSystem* Current();

  /// Enabled animators, in the engine's order.
  Roster<Animator> animators;
  TweenRunner tweens;
};

}  // namespace bb::anim
