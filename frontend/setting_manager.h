#pragma once
/// The settings screen: music, sound effects and vibration, each switched on and off by a pair
/// of buttons of which the screen shows the one that would change it.
#include "platform/objects.h"

namespace bb {

/// Writes the three settings' defaults the first time it starts and shows, for each setting,
/// the button that switches it. Its handlers only store the new value (and start or stop the
/// music): the screen swaps each pair of buttons itself.
class SettingManager : public Component {
 public:
  /// Shown while "Music" is 0; switches the music on.
  Ref<GameObject> MusicOn;
  /// Shown while "Music" is 1; switches the music off.
  Ref<GameObject> MusicOff;
  /// Shown while "Sound" is 0; switches the sound effects on.
  Ref<GameObject> SoundOn;
  /// Shown while "Sound" is 1; switches the sound effects off.
  Ref<GameObject> SoundOff;
  /// Shown while "Vibration" is 0; switches the vibration on.
  Ref<GameObject> vibrationOn;
  /// Shown while "Vibration" is 1; switches the vibration off.
  Ref<GameObject> vibrationOff;

  /// Writes the defaults ("Music", "Vibration", "Sound" = 1 where absent) and shows the toggles.
  void Start() override;

  /// Stores "Music" = 1 and starts the music player.
  void musicOn();
  /// Stores "Music" = 0 and stops the music player.
  void musicOff();
  /// Stores "Sound" = 1.
  void Soundon();
  /// Stores "Sound" = 0.
  void Soundoff();
  /// Stores "Vibration" = 1.
  void VibrationOn();
  /// Stores "Vibration" = 0.
  void VibrationOff();
};

}  // namespace bb
