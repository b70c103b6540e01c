#pragma once
/// Level progress of the two level sets: which level is being played or comes next
/// ("current") and the highest level the player may start ("unlocked"). Every rule reads the
/// store at each call and saves at once, as one step of the store (or as part of the step it
/// is called in), so progress survives the game being killed.
#include "state/pref_keys.h"

namespace bb {

enum class LevelSet { Jungle, City };

/// The two preferences that hold the progress of one level set.
struct LevelKeys {
  IntKey current;
  CountKey unlocked;
};

/// Jungle: "CurrentLevel" / "UnlockedLevels"; City: "CurrentCityLevel" / "UnlockedCityLevels".
LevelKeys KeysOf(LevelSet set);

/// Level picked on the map: when `level` is unlocked it becomes current and the call returns
/// true; otherwise nothing is stored and it returns false (a negative index is refused too).
bool ChooseLevel(LevelSet set, int level);

/// Reward video on a locked level: one more level becomes startable.
void RewardedUnlock(LevelSet set);

/// "Next" after a won level: the level after the current one becomes current, and unlocked
/// when it was not yet.
void GoToNextLevel(LevelSet set);

/// Level won: when the current level is the highest unlocked one, the next one gets unlocked
/// and the call returns true; otherwise nothing is stored and it returns false.
bool UnlockHook(LevelSet set);

/// The level set a scene belongs to: City for build index 4, Jungle for every other index.
LevelSet LevelSetForScene(int buildIndex);

}  // namespace bb
