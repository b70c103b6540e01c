#include "frontend/setting_manager.h"

#include <string>

#include "frontend/music_manager.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "state/first_run.h"
#include "state/pref_keys.h"

namespace bb {

namespace {
constexpr const char* kWho = "SettingManager: ";

void SetShown(const Ref<GameObject>& button, bool on, const char* field) {
  if (GameObject* o = button.get()) {
    o->SetActive(on);
    return;
  }
  Log::Error(std::string(kWho) + "no " + field + " button to " + (on ? "show" : "hide"));
}

/// Shows the button that changes the setting: `off` while it is 1, `on` while it is 0. Any
/// other stored value leaves both as the scene has them.
void ShowToggle(IntKey key, const Ref<GameObject>& on, const char* onField, const Ref<GameObject>& off,
                const char* offField) {
  const int value = key.Get();
  if (value != 0 && value != 1) return;
  SetShown(off, value == 1, offField);
  SetShown(on, value == 0, onField);
}

/// The music player's source, or null with an error line saying what is missing.
AudioSource* MusicSource(const char* action) {
  MusicManager* player = MusicManager::Instance.get();
  AudioSource* source = player ? player->source() : nullptr;
  if (!source)
    Log::Error(std::string(kWho) + (player ? "the music player has no audio source" : "no music player") +
               " to " + action);
  return source;
}
}  // namespace

void SettingManager::Start() {
  WriteSettingsFirstRun();
  ShowToggle(Keys::Music, MusicOn, "MusicOn", MusicOff, "MusicOff");
  ShowToggle(Keys::Vibration, vibrationOn, "vibrationOn", vibrationOff, "vibrationOff");
  ShowToggle(Keys::Sound, SoundOn, "SoundOn", SoundOff, "SoundOff");
}

void SettingManager::musicOn() {
  Keys::Music.Set(1);
  if (AudioSource* source = MusicSource("start")) source->Play();
}

void SettingManager::musicOff() {
  Keys::Music.Set(0);
  if (AudioSource* source = MusicSource("stop")) source->Stop();
}

void SettingManager::Soundon() { Keys::Sound.Set(1); }

void SettingManager::Soundoff() { Keys::Sound.Set(0); }

void SettingManager::VibrationOn() { Keys::Vibration.Set(1); }

void SettingManager::VibrationOff() { Keys::Vibration.Set(0); }

}  // namespace bb
