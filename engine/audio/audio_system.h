#pragma once
/// The engine's sound: the enabled audio sources, their playback and the records of what played.
/// Runs in the Input phase, where one-shots that reached their end stop counting as playing.
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/core/subsystem.h"
#include "engine/core/roster.h"
#include "platform/audio.h"

namespace bb {
class Engine;
}

namespace bb::audio {

class AudioSystem : public Subsystem {
 public:
  /// Headless runs get the silent backend; windowed ones open the device on first use.
  explicit AudioSystem(bool headless) : headless_(headless) {}
  ~AudioSystem() override;

  const char* name() const override { return "audio"; }
  std::uint32_t phases() const override { return PhaseBit(Phase::Input); }
  void Run(Phase phase, float step) override;
  void AppPaused(bool paused) override;
  void Shutdown() override;

  /// The audio system of `engine`, installed on first use.
  static AudioSystem& Of(Engine& engine);
  /// The current engine's, or nullptr when no engine runs.
  static AudioSystem* Current();

  void Enabled(AudioSource& source);
  void Disabled(AudioSource& source);
  void Play(AudioSource& source);
  /// Stops a source; `record` false for the silent stop of a disabled source.
  void Stop(AudioSource& source, bool record);

  /// Whether sound really reaches a device (false: the silent backend).
  bool audible();
  /// The enabled sources, in the engine's order.
  const Roster<AudioSource>& sources() const { return sources_; }

 private:
  AudioBackend& Backend();

  bool headless_;
  bool paused_ = false;
  std::unique_ptr<AudioBackend> backend_;
  bool audible_ = false;
  Roster<AudioSource> sources_;
};

}  // namespace bb::audio
