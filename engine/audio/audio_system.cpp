/*
 * Keeps the playback state of enabled audio sources and drives the backend that makes the noise.
 * The component hooks at the end forward to the current engine's system, which lists a source on
 * enable, gives it a voice on play and stops it on disable. Whether a one-shot still plays is
 * decided by a countdown here, not by the backend, so it ends on time with the silent backend too.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/recorder.h"
#include "platform/log.h"

namespace bb::audio {

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Of(Engine& engine) {
  if (auto* a = engine.GetSubsystem<AudioSystem>()) return *a;
  return engine.AddSubsystem(std::make_unique<AudioSystem>(engine.headless()));
}

AudioSystem* AudioSystem::Current() {
  Engine* e = Engine::Current();
  return e ? &Of(*e) : nullptr;
}

AudioBackend& AudioSystem::Backend() {
  // Chosen on the first call and kept until Shutdown; when no device opens, the silent backend
  // takes its place, so callers get a valid reference either way.
  if (!backend_) {
    std::string why = "headless";
    if (!headless_) backend_ = OpenMixerBackend(&why);
    audible_ = backend_ != nullptr;
    if (!backend_) {
      if (!headless_) Log::Info("Sound is off: " + why);
      backend_ = std::make_unique<SilentBackend>();
    }
  }
  return *backend_;
}

bool AudioSystem::audible() {
  Backend();
  return audible_;
}

void AudioSystem::Run(Phase, float) {
  if (paused_) return;
  Engine* e = Engine::Current();
  // Unscaled, so the game's time scale does not stretch the countdown: at 0.1 s a frame, a 0.25 s
  // clip goes 0.15, 0.05, -0.05 and ends on the third.
  double dt = e ? e->unscaledDeltaTime() : 0.0;
  for (auto& entry : sources_.entries()) {
    AudioSource& s = *entry.item;
    if (!s.isPlaying() || s.loop) continue;
    s.playback().secondsLeft -= dt;
    if (s.playback().secondsLeft <= 0) {
      s.SetPlaying(false);
      s.playback().voice = -1;
    }
  }
}

void AudioSystem::AppPaused(bool paused) {
  paused_ = paused;
  Backend().PauseAll(paused);
}

void AudioSystem::Shutdown() {
  for (auto& entry : sources_.entries()) {
    entry.item->SetPlaying(false);
    entry.item->playback() = {};
  }
  sources_ = {};
  backend_.reset();
}

void AudioSystem::Enabled(AudioSource& source) { sources_.Insert(source); }

void AudioSystem::Disabled(AudioSource& source) {
  Stop(source, false);
  sources_.Remove(source);
}

void AudioSystem::Play(AudioSource& source) {
  const ClipRecipe* clip = FindClip(source.clip);
  // A made sound that could not be read was reported when it was named; its clip stands in.
  const SoundFile* file = source.clipFile.empty() ? nullptr : LoadSound(source.clipFile);
  const std::string& who = source.gameObject().name();
  if (!clip && !file) {
    if (!source.clipFile.empty() && source.clip.empty()) return;  // reported with the file
    std::string known;
    for (const auto& c : Clips()) known += std::string(known.empty() ? "" : ", ") + c.name;
    Log::Error("AudioSource on '" + who + "': no clip named '" + source.clip + "' (there are " + known + ")");
    return;
  }
  if (!sources_.Contains(source)) {
    Log::Error("AudioSource on '" + who + "' cannot play while its object is inactive");
    return;
  }
  AudioBackend& backend = Backend();
  if (source.isPlaying()) backend.Stop(source.playback().voice);
  float volume = source.mute ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f);
  // Starting from kUndecodable sends a source without a file straight to the clip branch. A voice
  // of -1 stays out of it: that sound is timed and recorded as usual, only unheard.
  int voice = AudioBackend::kUndecodable;
  if (file) voice = backend.PlayFile(*file, volume, source.loop);
  if (voice == AudioBackend::kUndecodable) {
    // Cleared so the countdown below takes the clip's length.
    file = nullptr;
    if (!clip) return;
    voice = backend.Play(*clip, volume, source.loop);
  }
  source.playback().voice = voice;
  source.playback().secondsLeft = file ? file->seconds : clip->seconds;
  source.SetPlaying(true);
  Recorder::Emit({{"kind", "sound"}, {"source", who}});
}

void AudioSystem::Stop(AudioSource& source, bool record) {
  bool wasPlaying = source.isPlaying();
  // Tests backend_ instead of calling Backend(), so a stop never opens a device.
  if (wasPlaying && backend_) backend_->Stop(source.playback().voice);
  source.SetPlaying(false);
  source.playback() = {};
  // A looping source is recorded even when already stopped; a one-shot that has run out is not.
  if (record && (wasPlaying || source.loop))
    Recorder::Emit({{"kind", "sound"}, {"source", source.gameObject().name()}, {"stop", true}});
}

}  // namespace bb::audio

namespace bb {

void AudioSource::Play() {
  if (auto* a = audio::AudioSystem::Current()) a->Play(*this);
}
void AudioSource::Stop() {
  if (auto* a = audio::AudioSystem::Current()) a->Stop(*this, true);
}
void AudioSource::OnEnable() {
  auto* a = audio::AudioSystem::Current();
  if (!a) return;
  // Must come before Play, which refuses a source missing from the roster.
  a->Enabled(*this);
  if (playOnAwake) a->Play(*this);
}
void AudioSource::OnDisable() {
  if (auto* a = audio::AudioSystem::Current()) a->Disabled(*this);
}

}  // namespace bb
