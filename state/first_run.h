#pragma once
/// The values a fresh install starts with, written by the screens that first need them. Each
/// value is written only when its key is absent, so a returning player keeps theirs.

namespace bb {

/// Splash screen, before anything else: music on ("Music" = 1). The splash screen then
/// starts or stops the music player from the stored value itself.
void WriteMusicFirstRun();

/// Splash screen, after the music: level progress starts at level 0 of both sets with the
/// tutorial not done ("UnlockedLevels", "UnlockedCityLevels", "CurrentLevel",
/// "CurrentCityLevel", "TutorialComplete" = 0, in that order).
void WriteSplashFirstRunProgress();

/// Settings screen: music, vibration and sound on ("Music", "Vibration", "Sound" = 1, in that
/// order).
void WriteSettingsFirstRun();

}  // namespace bb
