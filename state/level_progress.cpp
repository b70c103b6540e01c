#include "state/level_progress.h"

#include <climits>
#include <string>

#include "platform/log.h"
#include "platform/prefs.h"
#include "state/scene_index.h"

namespace bb {
namespace {

// The stored values only grow by one per win or video, but a hand-edited or damaged store can
// hold the largest value; stopping there keeps progress from wrapping round to negative
// (which would lock every level).
int Next(int value) { return value == INT_MAX ? INT_MAX : value + 1; }


}  // namespace

LevelKeys KeysOf(LevelSet set) {
  if (set == LevelSet::City) return {Keys::CurrentCityLevel, Keys::UnlockedCityLevels};
  return {Keys::CurrentLevel, Keys::UnlockedLevels};
}

bool ChooseLevel(LevelSet set, int level) {
  const LevelKeys keys = KeysOf(set);
  if (level < 0) {
    Log::Error("Refused to choose level " + std::to_string(level) + ": no such level");
    return false;
  }
  if (level > keys.unlocked.Get()) return false;
  keys.current.Set(level);
  return true;
}

void RewardedUnlock(LevelSet set) {
  const LevelKeys keys = KeysOf(set);
  Prefs::Atomically([&] { keys.unlocked.Set(Next(keys.unlocked.Get())); });
}

void GoToNextLevel(LevelSet set) {
  const LevelKeys keys = KeysOf(set);
  Prefs::Atomically([&] {
    const int current = keys.current.Get();
    if (current >= keys.unlocked.Get()) keys.unlocked.Set(Next(current));
    keys.current.Set(Next(current));
  });
}

bool UnlockHook(LevelSet set) {
  const LevelKeys keys = KeysOf(set);
  bool unlockedOne = false;
  Prefs::Atomically([&] {
    const int unlocked = keys.unlocked.Get();
    if (keys.current.Get() != unlocked) return;
    keys.unlocked.Set(Next(unlocked));
    unlockedOne = true;
  });
  return unlockedOne;
}

LevelSet LevelSetForScene(int buildIndex) {
  return buildIndex == kCityScene ? LevelSet::City : LevelSet::Jungle;
}

}  // namespace bb
