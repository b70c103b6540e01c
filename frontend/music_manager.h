#pragma once
/// The app's one music player, which runs on from scene to scene, and the cue by which a scene
/// asks it for that scene's music.
#include <string>

#include "platform/audio.h"
#include "platform/objects.h"

namespace bb {

/// The music player: one object with a looping audio source that survives scene loads.
class MusicManager : public Component {
 public:
  /// The live music player: the first one created; later copies destroy themselves.
  static Ref<MusicManager> Instance;

  /// Becomes `Instance` and survives scene loads, or, when a live player exists already,
  /// destroys its own object.
  void Awake() override;

  /// Plays `clip` unless it is the clip on the source already, so the music never restarts
  /// for a scene that wants what plays. It does not look at the stored "Music".
  void PlayMusic(const std::string& clip);

  /// The audio source on this object that plays the music (null when the scene gave none).
  AudioSource* source() const;
};

/// Placed in a scene to ask the music player for that scene's music when the scene starts.
class MusicCue : public Component {
 public:
  /// The clip the scene wants ("menu music", "arena music").
  std::string clip;

  /// Asks the music player for `clip`, if the player is switched on.
  void Start() override;
};

}  // namespace bb
