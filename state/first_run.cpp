/*
 * Seeds missing preferences key by key through WriteIfAbsent, so a partly filled store gains only
 * what it lacks.
 */
#include "state/first_run.h"

#include "state/pref_keys.h"

namespace bb {

void WriteMusicFirstRun() { WriteIfAbsent(Keys::Music, 1); }

void WriteSplashFirstRunProgress() {
  for (IntKey key : {Keys::UnlockedLevels, Keys::UnlockedCityLevels, Keys::CurrentLevel,
                     Keys::CurrentCityLevel, Keys::TutorialComplete})
    WriteIfAbsent(key, 0);
}

// Music is also seeded by WriteMusicFirstRun with the same value, so the order of the two does not
// matter.
void WriteSettingsFirstRun() {
  for (IntKey key : {Keys::Music, Keys::Vibration, Keys::Sound}) WriteIfAbsent(key, 1);
}

}  // namespace bb
