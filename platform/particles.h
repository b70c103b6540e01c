#pragma once
/// Particles: short bursts of small coloured shapes (hits, eating, knock-outs, confetti),
/// simulated on the CPU on scaled time (time scale 0 freezes them) and drawn in one batch.
///
/// Scene files usually name a preset: "preset": "hit" | "eat" | "knockout" | "confetti". A
/// preset fills every setting that was not set by name, so
///   {"preset": "confetti", "count": 200}
/// is confetti with 200 pieces, in whatever order the file writes the two.
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/objects.h"

namespace bb {

/// Emits a burst of particles from its object's position, around its up direction.
class ParticleSystem : public Component {
 public:
  /// One particle, in world space.
  struct Particle {
    Vec3 position, velocity;
    float age = 0, lifetime = 1;
    float spin = 0;  // degrees per second, for confetti flutter
    Color tint{1, 1, 1, 1};
  };

  /// Particles in one burst.
  int count = 16;
  /// Seconds each particle lives (each varies by up to 30% less).
  float lifetime = 0.6f;
  /// Starting speed in units per second (each varies by up to 40% less).
  float speed = 5.0f;
  /// Half-angle in degrees of the cone around the object's up that particles leave in
  /// (180: every direction).
  float spread = 60.0f;
  /// Downward acceleration in units per second squared.
  float gravity = 9.8f;
  /// Size at birth and at death (lerped over life).
  float startSize = 0.25f;
  float endSize = 0.05f;
  /// Colour at birth and at death (lerped over life; alpha fades them).
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  /// Each particle takes a colour of the party palette instead of `startColor`'s hue.
  bool multicolor = false;
  /// Bursts when the object becomes active.
  bool playOnAwake = true;
  /// Destroys the object once a burst has died out.
  bool destroyWhenDone = false;

  /// Emits a burst (adding to particles still alive).
  void Play();
  /// Clears every particle at once.
  void Stop();
  /// Whether any particle is alive.
  bool isPlaying() const { return !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  /// The preset last applied ("" for none).
  const std::string& preset() const { return preset_; }
  /// Fills the settings not set by name from the preset `name`; false (nothing changes) when
  /// there is no such preset.
  bool ApplyPreset(const std::string& name);
  /// The preset names, in a stable order.
  static std::vector<std::string> PresetNames();
  /// Notes that a setting was set by name, so a preset leaves it alone (bit per setting).
  void MarkSet(unsigned settingBit) { setByName_ |= settingBit; }

  /// Advances the particles by `seconds` of scaled time; returns true when a burst just died out.
  bool Simulate(float seconds);

  void OnEnable() final;
  void OnDisable() final;

 private:
  std::vector<Particle> particles_;
  std::string preset_;
  unsigned setByName_ = 0;
};

}  // namespace bb
