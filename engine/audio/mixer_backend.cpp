// SDL2_mixer playback: each clip (each take of a clip that has several) is synthesized once when
// the device opens and played on its own mixer channel.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "platform/log.h"

namespace bb::audio {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 24;

class MixerBackend : public AudioBackend {
 public:
  MixerBackend() {
    for (const ClipRecipe& c : Clips())
      for (int take = 0; take < TakesOf(c); ++take) {
        Sound s{&c, Synthesize(c, kRate, TakePitch(c, take)), nullptr};
        sounds_.push_back(std::move(s));
      }
    for (Sound& s : sounds_)
      s.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(s.pcm.data()),
                                  static_cast<Uint32>(s.pcm.size() * sizeof(std::int16_t)));
    Mix_AllocateChannels(kChannels);
    owners_.assign(kChannels, nullptr);
  }
  ~MixerBackend() override {
    Mix_HaltChannel(-1);
    for (Sound& s : sounds_)
      if (s.chunk) Mix_FreeChunk(s.chunk);
    for (auto& [file, chunk] : files_)
      if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int Play(const ClipRecipe& clip, float volume, bool loop) override {
    // A clip with takes plays the next one in turn; the game side never knows which.
    int take = 0;
    if (TakesOf(clip) > 1) take = turns_[&clip]++ % TakesOf(clip);
    for (Sound& s : sounds_) {
      if (s.recipe != &clip || !s.chunk) continue;
      if (take-- > 0) continue;
      int channel = Mix_PlayChannel(-1, s.chunk, loop ? -1 : 0);
      if (channel < 0 || channel >= kChannels) return -1;
      Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
      owners_[channel] = s.chunk;
      return channel;
    }
    return -1;
  }
  int PlayFile(const SoundFile& sound, float volume, bool loop) override {
    auto [it, first] = files_.try_emplace(&sound, nullptr);
    if (first) {
      SDL_RWops* in = SDL_RWFromConstMem(sound.bytes.data(), static_cast<int>(sound.bytes.size()));
      it->second = in ? Mix_LoadWAV_RW(in, 1) : nullptr;
      if (!it->second)
        Log::Error("Sound file '" + sound.file + "' does not decode (" + Mix_GetError() +
                   "); the generated clip is used instead");
    }
    if (!it->second) return kUndecodable;
    int channel = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return -1;
    Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
    owners_[channel] = it->second;
    return channel;
  }
  void Stop(int voice) override {
    // A finished voice may have been reused by another sound: stop only our own.
    if (voice < 0 || voice >= kChannels) return;
    if (Mix_Playing(voice) && Mix_GetChunk(voice) == owners_[voice]) Mix_HaltChannel(voice);
  }
  void PauseAll(bool paused) override {
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
  }

 private:
  struct Sound {
    const ClipRecipe* recipe;
    std::vector<std::int16_t> pcm;  // kept alive: the chunks point into it
    Mix_Chunk* chunk;
  };
  std::vector<Sound> sounds_;
  std::vector<Mix_Chunk*> owners_;
  std::map<const ClipRecipe*, unsigned> turns_;
  /// Made sounds, decoded the first time each plays (nullptr: it does not decode).
  std::map<const SoundFile*, Mix_Chunk*> files_;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenMixerBackend(std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (why) *why = std::string("no audio driver: ") + SDL_GetError();
    return nullptr;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  // "disk" would write the sound into a file, "dummy" throws it away: neither is a device.
  if (!driver || !std::strcmp(driver, "dummy") || !std::strcmp(driver, "disk")) {
    if (why) *why = std::string("no audio device (driver ") + (driver ? driver : "none") + ")";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // No format changes allowed: SDL converts, so the synthesized samples are always right.
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    if (why) *why = std::string("audio device did not open: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<MixerBackend>();
}

}  // namespace bb::audio
