#include "frontend/new_behaviour_script.h"

#include "frontend/music_manager.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "services/ads_manager_wrapper.h"
#include "services/analytics_initialization.h"
#include "state/first_run.h"
#include "state/pref_keys.h"
#include "state/scene_index.h"

namespace bb {

namespace {

/// Stops the music player for "Music" 0 and starts it for 1; any other value leaves it as it is.
void ApplyMusicSetting(int music) {
  if (music != 0 && music != 1) return;
  if (!MusicManager::Instance) {
    Log::Error("NewBehaviourScript: no music player to " + std::string(music ? "start" : "stop"));
    return;
  }
  AudioSource* audio = MusicManager::Instance->source();
  if (!audio) {
    Log::Error("NewBehaviourScript: the music player has no audio source");
    return;
  }
  if (music == 1)
    audio->Play();
  else
    audio->Stop();
}
}  // namespace

void NewBehaviourScript::Start() {
  // The long-lived services of this scene are required here; one that is missing is reported
  // and skipped, so the first-run values are still written.
  if (AdsManagerWrapper::Instance)
    AdsManagerWrapper::Instance->initialize(false);
  else
    Log::Error("NewBehaviourScript: no rewarded video service to start");
  EmptyBar();
  // A fresh install's first values are one step of the store: a launch killed part-way
  // leaves none of them, and the next launch writes them all.
  Prefs::Atomically([] {
    WriteMusicFirstRun();
    WriteSplashFirstRunProgress();
  });
  ApplyMusicSetting(Keys::Music.Get());
  if (AnalyticsInitialization::instance)
    AnalyticsInitialization::instance->LogEvent("Splash Screen Opened");
  else
    Log::Error("NewBehaviourScript: no analytics door to send \"Splash Screen Opened\" through");
}

void NewBehaviourScript::BeginLoad() { Scenes::LoadAsync(kMenuScene); }

}  // namespace bb
