#pragma once
/// Sounds made by an artist (OGG Vorbis or WAV files a scene names in place of a synthesized
/// clip). A file is read and checked once, when a source first names it, in headless runs too;
/// its length is worked out from its headers, so a silent run keeps the time a window's would.
/// The mixer decodes it the first time it plays.
#include <string>
#include <string_view>

namespace bb::audio {

/// One made sound: the file as the scene named it, its bytes and its length.
struct SoundFile {
  std::string file;
  std::string bytes;
  double seconds = 0;
};

/// The length of the WAV or OGG Vorbis sound in `bytes`, or false with the reason in `why`
/// ("is not an OGG Vorbis or WAV sound", SDL's word for a broken WAV, "has no audio").
bool ReadSoundLength(std::string_view bytes, double& seconds, std::string* why);

/// The made sound at `relative` in the data folder, read on the first ask and the same for
/// every later one; nullptr after one error line naming the file when it cannot be used, so
/// the source plays its synthesized clip instead.
const SoundFile* LoadSound(const std::string& relative);

}  // namespace bb::audio
