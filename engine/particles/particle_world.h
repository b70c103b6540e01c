#pragma once
/// The enabled particle systems of one engine, advanced in the Animation phase on scaled time
/// (time scale 0: a zero step, so they hold still), and the bursts' random numbers.
#include <cstdint>

#include "engine/core/subsystem.h"
#include "engine/core/roster.h"
#include "platform/particles.h"

namespace bb {
class Engine;
}

namespace bb::particles {

class ParticleWorld : public Subsystem {
 public:
  const char* name() const override { return "particles"; }
  std::uint32_t phases() const override { return PhaseBit(Phase::Animation); }
  void Run(Phase phase, float step) override;

  /// The particle world of `engine`, installed on first use.
  static ParticleWorld& Of(Engine& engine);
  /// The current engine's, or nullptr when no engine runs.
  static ParticleWorld* Current();

  Roster<ParticleSystem> systems;

  /// A number in [0, 1) from the particles' own sequence, so bursts never shift the game's
  /// random numbers.
  float Random01();
  /// Every particle alive now.
  std::size_t aliveCount() const;

 private:
  std::uint64_t rng_ = 0x9e3779b97f4a7c15ull;
};

}  // namespace bb::particles
