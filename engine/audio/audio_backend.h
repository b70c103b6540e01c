#pragma once
/// Where sound goes: SDL2_mixer in a window with a working audio device, nowhere otherwise.
/// The audio system keeps the game-side state (what plays, for how long, the records); a
/// backend only makes noise.
#include <memory>

#include "engine/audio/clips.h"
#include "engine/audio/sound_files.h"

namespace bb::audio {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Starts `clip` and returns its voice (-1 when it could not).
  virtual int Play(const ClipRecipe& clip, float volume, bool loop) = 0;
  /// Starts the made sound `sound` and returns its voice: -1 when it could not start, and
  /// kUndecodable (after one error line naming the file) when the file does not decode.
  virtual int PlayFile(const SoundFile& sound, float volume, bool loop) = 0;
  static constexpr int kUndecodable = -2;
  /// Stops `voice` if it still plays what `Play` started on it.
  virtual void Stop(int voice) = 0;
  /// Pauses (true) or resumes (false) everything.
  virtual void PauseAll(bool paused) = 0;
};

/// Plays nothing (headless runs, machines without a sound device).
class SilentBackend : public AudioBackend {
 public:
  int Play(const ClipRecipe&, float, bool) override { return -1; }
  int PlayFile(const SoundFile&, float, bool) override { return -1; }
  void Stop(int) override {}
  void PauseAll(bool) override {}
};

/// SDL2_mixer on the first real audio device, or nullptr (with the reason in `why`) when
/// there is none; SDL's "dummy" and "disk" drivers do not count.
std::unique_ptr<AudioBackend> OpenMixerBackend(std::string* why);

}  // namespace bb::audio
