// Particle systems: their preset, settings and operations, by name.
#include <string>

#include "engine/core/engine_types.h"
#include "platform/particles.h"
#include "platform/registry.h"

namespace bb {
namespace {

/// A particle setting reached by name: setting it marks it, so a preset leaves it alone.
template <class T>
void Setting(TypeBuilder<ParticleSystem>& b, const char* name, T ParticleSystem::*member, unsigned bit) {
  b.Property<T>(
      name, [member](const ParticleSystem& p) { return p.*member; },
      [member, bit](ParticleSystem& p, T v) {
        p.*member = v;
        p.MarkSet(bit);
      });
}

}  // namespace

void RegisterParticleTypes() {
  auto& r = TypeRegistry::Global();
  auto particles = r.Register<ParticleSystem>("ParticleSystem");
  // The preset first: a copy sets it before the settings, which then carry their own values.
  particles.Property<std::string>(
      "preset", [](const ParticleSystem& p) { return p.preset(); },
      [](ParticleSystem& p, std::string name) {
        if (name.empty()) return;
        if (!p.ApplyPreset(name)) {
          std::string known;
          for (const auto& n : ParticleSystem::PresetNames()) known += (known.empty() ? "" : ", ") + n;
          throw FieldError("no particle preset '" + name + "' (there are " + known + ")");
        }
      });
  Setting(particles, "count", &ParticleSystem::count, 1u << 0);
  Setting(particles, "lifetime", &ParticleSystem::lifetime, 1u << 1);
  Setting(particles, "speed", &ParticleSystem::speed, 1u << 2);
  Setting(particles, "spread", &ParticleSystem::spread, 1u << 3);
  Setting(particles, "gravity", &ParticleSystem::gravity, 1u << 4);
  Setting(particles, "startSize", &ParticleSystem::startSize, 1u << 5);
  Setting(particles, "endSize", &ParticleSystem::endSize, 1u << 6);
  Setting(particles, "startColor", &ParticleSystem::startColor, 1u << 7);
  Setting(particles, "endColor", &ParticleSystem::endColor, 1u << 8);
  Setting(particles, "multicolor", &ParticleSystem::multicolor, 1u << 9);
  particles.Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("destroyWhenDone", &ParticleSystem::destroyWhenDone)
      .Property<bool>("isPlaying", [](const ParticleSystem& p) { return p.isPlaying(); })
      .Property<int>("particleCount", [](const ParticleSystem& p) { return p.particleCount(); })
      .Op("Play", &ParticleSystem::Play)
      .Op("Stop", &ParticleSystem::Stop);
}

}  // namespace bb
