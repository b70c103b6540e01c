// Audio sources: their fields and operations, by name.
#include <string>
#include <utility>

#include "engine/core/engine_types.h"
#include "engine/audio/sound_files.h"
#include "platform/audio.h"
#include "platform/registry.h"

namespace bb {

void RegisterAudioTypes() {
  auto& r = TypeRegistry::Global();
  r.Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      // A made sound in place of the clip, which stands in while the file is missing or broken.
      // Read and checked when set (headless runs too); the mixer decodes it when it first plays.
      .Property<std::string>("clipFile", [](const AudioSource& a) { return a.clipFile; },
                             [](AudioSource& a, std::string file) {
                               if (!file.empty()) audio::LoadSound(file);
                               a.clipFile = std::move(file);
                             })
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Property<bool>("isPlaying", [](const AudioSource& a) { return a.isPlaying(); })
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop);
}

}  // namespace bb
