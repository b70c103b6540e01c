#include "engine/audio/sound_files.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "engine/render/made_files.h"

namespace bb::audio {
namespace {

std::uint32_t Le32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}
std::uint64_t Le64(std::string_view b, std::size_t at) {
  return Le32(b, at) | (std::uint64_t{Le32(b, at + 4)} << 32);
}

/// WAV through SDL's own reader, which needs no audio device.
bool WavLength(std::string_view bytes, double& seconds, std::string* why) {
  SDL_AudioSpec wav{};
  Uint8* samples = nullptr;
  Uint32 length = 0;
  SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!in || !SDL_LoadWAV_RW(in, 1, &wav, &samples, &length)) {
    if (why) *why = std::string("is a broken WAV sound (") + SDL_GetError() + ")";
    return false;
  }
  SDL_FreeWAV(samples);
  const double frameBytes = wav.channels * (SDL_AUDIO_BITSIZE(wav.format) / 8.0);
  if (wav.freq <= 0 || frameBytes <= 0 || length == 0) {
    if (why) *why = "has no audio";
    return false;
  }
  seconds = length / frameBytes / wav.freq;
  return true;
}

/// OGG Vorbis: the rate from the first page's identification header, the length from the last
/// page's granule position (its count of samples so far).
bool OggLength(std::string_view bytes, double& seconds, std::string* why) {
  auto fail = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (bytes.size() < 27) return fail("is a broken OGG sound (cut off in its first page)");
  const std::size_t segments = static_cast<unsigned char>(bytes[26]);
  const std::size_t packet = 27 + segments;
  if (bytes.size() < packet + 16) return fail("is a broken OGG sound (cut off in its first page)");
  if (bytes[packet] != 1 || bytes.substr(packet + 1, 6) != "vorbis")
    return fail("is an OGG file but not Vorbis sound");
  const std::uint32_t rate = Le32(bytes, packet + 12);
  const std::size_t last = bytes.rfind("OggS");
  if (rate == 0 || last == std::string_view::npos || last + 14 > bytes.size())
    return fail("is a broken OGG sound (no last page)");
  const std::uint64_t granule = Le64(bytes, last + 6);
  // -1 marks a page on which no packet ends: a file cut off in its middle.
  if (granule == 0 || granule == ~std::uint64_t{0}) return fail("is a broken OGG sound (cut off, or no audio)");
  seconds = static_cast<double>(granule) / rate;
  return true;
}

struct Sounds {
  std::mutex mutex;
  std::deque<SoundFile> sounds;  // a deque keeps the pointers handed out stable
  std::unordered_map<std::string, const SoundFile*> byPlace;  // nullptr for an unusable file
};

Sounds& TheSounds() {
  static Sounds sounds;
  return sounds;
}

}  // namespace

bool ReadSoundLength(std::string_view bytes, double& seconds, std::string* why) {
  if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE") return WavLength(bytes, seconds, why);
  if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") return OggLength(bytes, seconds, why);
  if (why) *why = "is not an OGG Vorbis or WAV sound";
  return false;
}

const SoundFile* LoadSound(const std::string& relative) {
  std::string why;
  const std::filesystem::path file = made::Locate(relative, &why);
  const std::string key = file.empty() ? "unplaced " + made::DataFolder().string() + " " + relative : file.string();
  Sounds& lib = TheSounds();
  {
    std::lock_guard lock(lib.mutex);
    if (auto it = lib.byPlace.find(key); it != lib.byPlace.end()) return it->second;
  }
  SoundFile sound{relative, {}, 0};
  const bool ok = made::Read(relative, sound.bytes, &why) && ReadSoundLength(sound.bytes, sound.seconds, &why);
  std::lock_guard lock(lib.mutex);
  // Another thread may have read the same file meanwhile: the first one in is kept.
  if (auto it = lib.byPlace.find(key); it != lib.byPlace.end()) return it->second;
  const SoundFile* kept = nullptr;
  if (ok) kept = &lib.sounds.emplace_back(std::move(sound));
  else made::Refuse("Sound", relative, why, "clip");
  lib.byPlace.emplace(key, kept);
  return kept;
}

}  // namespace bb::audio
