#include "state/first_run.h"

#include "platform/prefs.h"
#include "state/pref_keys.h"

namespace bb {

void WriteMusicFirstRun() { WriteIfAbsent(Keys::Music, 1); }

void WriteSplashFirstRunProgress() {
  // One step: a fresh install killed half-way keeps none of them and writes them all next time.
  Prefs::Atomically([] {
    for (IntKey key : {IntKey(Keys::UnlockedLevels), IntKey(Keys::UnlockedCityLevels), Keys::CurrentLevel,
                       Keys::CurrentCityLevel, Keys::TutorialComplete})
      WriteIfAbsent(key, 0);
  });
}

void WriteSettingsFirstRun() {
  Prefs::Atomically([] {
    for (IntKey key : {Keys::Music, Keys::Vibration, Keys::Sound}) WriteIfAbsent(key, 1);
  });
}

}  // namespace bb
