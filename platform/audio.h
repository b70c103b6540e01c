#pragma once
/// Sound: sources on objects that play the game's synthesized clips by name.
///
/// Clips are made in code at start-up: "punch", "munch", "victory", "arena music" and "menu
/// music" (names match ignoring case, spaces, '_' and '-'). A source may instead play a sound
/// made by an artist (an OGG Vorbis or WAV file); its clip then stands in while the file is
/// missing or broken. Every play
/// is recorded as a "sound" event with the source's object name, and stopping a playing or
/// looping source as one with "stop": true, so scenarios see them in headless runs too.
#include <string>
#include <vector>

#include "platform/objects.h"

namespace bb {

/// Plays one clip at its object; looping sources are the music players.
class AudioSource : public Component {
 public:
  /// The clip's name ("punch", "arena music", ...).
  std::string clip;
  /// A made sound to play instead (the scene's "clipFile": an .ogg or .wav file, relative to the
  /// game's data folder); "" for none.
  std::string clipFile;
  /// 0..1 (values outside are clamped when played).
  float volume = 1.0f;
  /// Plays again from the start at its end, until stopped.
  bool loop = false;
  /// Plays when the object becomes active.
  bool playOnAwake = false;
  /// Plays at no volume (still counts as playing and is recorded).
  bool mute = false;

  /// Starts the clip from its beginning (again, when it plays already). An unknown clip is
  /// one error line and plays nothing.
  void Play();
  /// Stops it; recorded when it was playing or is a looping player.
  void Stop();
  /// Whether it plays now: a loop until stopped, a one-shot for its clip's length (real time).
  bool isPlaying() const { return playing_; }

  void OnEnable() final;
  void OnDisable() final;

  /// The audio system's bookkeeping for this source.
  struct Playback {
    int voice = -1;          // the backend's voice, -1 for none
    double secondsLeft = 0;  // of a one-shot
  };
  Playback& playback() { return playback_; }
  void SetPlaying(bool on) { playing_ = on; }

 private:
  bool playing_ = false;
  Playback playback_;
};

namespace Audio {
/// The names of the clips there are, in a stable order.
std::vector<std::string> ClipNames();
}  // namespace Audio

}  // namespace bb
