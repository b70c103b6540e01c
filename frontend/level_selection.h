#pragma once
/// The level list of the main menu: a button per level of the jungle and the city sets, lock
/// badges on the levels not yet open, a glow on the jungle level the player is at, the start of
/// a chosen level (the tutorial for a first jungle game) and the offer to open the next locked
/// level for a rewarded video.
#include <vector>

#include "platform/objects.h"

namespace bb {

/// The level list. Everything it shows comes from the stored progress at the moment it looks:
/// the badges whenever its object becomes active and after a rewarded unlock, the glow once,
/// when it first runs after a load of the menu.
class LevelSelection : public Component {
 public:
  /// The jungle level buttons, index = level. Child 1 of each is its lock badge, child 2 a
  /// second overlay of the locked state (hidden for open levels, otherwise left as it is).
  std::vector<Ref<GameObject>> levels;
  /// The city level buttons, made the same way.
  std::vector<Ref<GameObject>> CityLevels;
  /// Shown while a level scene loads.
  Ref<GameObject> loadingScreen;
  /// The notice that a jungle level is locked.
  Ref<GameObject> lvlLocked;
  /// The notice that a city level is locked.
  Ref<GameObject> CitylvlLocked;
  /// The offer to open the next jungle level for a rewarded video.
  Ref<GameObject> JungleRewardedLocked;
  /// The offer to open the next city level for a rewarded video.
  Ref<GameObject> CityRewardedLocked;
  /// One highlight per jungle level, index = level.
  std::vector<Ref<GameObject>> glows;

  /// Brings the lock badges of both lists up to date.
  void OnEnable() override;
  /// Lights the glow of the current jungle level.
  void Start() override;

  /// Switches every glow off, then on for the stored "CurrentLevel" (none when it has no glow).
  void CheckLevels();
  /// A jungle level button: starts the level (or the tutorial) when open, else offers the
  /// video for the level just above the highest open one, or says the level is locked.
  void SetLvl(int level);
  /// A city level button: the same for the city set, without the tutorial.
  void SetCityLvl(int Citylevel);
  /// Asks for a rewarded video that opens one more jungle level.
  void Level_RewardedVideo();
  /// The video's reward: one more jungle level open, its badge gone at once.
  void LevelRewardedVideoComplete();
  /// Asks for a rewarded video that opens one more city level.
  void CityLevel_RewardedVideo();
  /// The video's reward: one more city level open, its badge gone at once.
  void CityLevelRewardedVideoComplete();

 private:
  /// Rebuilds the badges by switching the object off and on again.
  void Refresh();
};

}  // namespace bb
