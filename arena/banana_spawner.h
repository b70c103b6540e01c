#pragma once
/// The arena's food supply: scatters the level's bananas and bunches when the arena starts and
/// puts eaten ones back at fresh spots.
#include "platform/math.h"
#include "platform/objects.h"
#include "state/callback_list.h"

namespace bb {

/// How many bananas a level gets and over what area; chosen from the stored level numbers.
struct BananaLevel {
  /// Singles to spawn, and as many bunches.
  int count = 15;
  /// The area becomes 70 x 70 instead of the scene's own.
  bool wideArea = false;
  /// The player walks slower in this level.
  bool slowWalk = false;
};

/// The banana set-up for the stored "CurrentLevel" and "CurrentCityLevel": the first level
/// number of 2..8 that either of them holds decides (both are read whichever set is played).
BananaLevel BananaLevelFor(int currentLevel, int currentCityLevel);

/// Raised when the arena starts a level in which the player walks slower, with the walking
/// speed to take; the player's movement listens (the spawner knows the level, not the player).
CallbackList<float>& SlowWalkLevel();

/// One per arena scene; the eaters reach it through `Instance`. The spawner object's height is
/// the height at which every banana lies.
class BananaSpawner : public Component {
 public:
  /// The spawner of the current scene: the last one created.
  static Ref<BananaSpawner> Instance;

  /// The single-banana template.
  Ref<GameObject> SingleBanna;
  /// The banana-bunch template.
  Ref<GameObject> Bunch_Of_Banana;
  /// Full width (x) and depth (z) of the spawn area, centred on the world origin; y is unused.
  Vec3 PlanSize{0, 0, 0};
  /// Singles spawned at scene start, and also the number of bunches; set by the level set-up.
  int instantiateValue = 0;

  void Awake() override;
  /// Sets the level up and scatters its bananas and bunches.
  void Start() override;

  /// Copies `Banana` `instantiateValue` times at random spots over the area.
  void Banana_Spawner(GameObject* Banana);
  /// The same for the bunch template; the count is the same.
  void Bunch_Spawner(GameObject* Bunch);

  /// Moves an eaten single banana's root to a new random spot (its active state, rotation and
  /// scale stay as they are).
  void ReSpawn(GameObject* GO);
  /// The same for a bunch's root.
  void ReSpawnBunch(GameObject* GO);

 private:
  /// A random spot over the area at the spawner's height; x is drawn before z.
  Vec3 RandomSpot() const;
  /// `instantiateValue` copies of `original`; `what` names it in an error line.
  void Scatter(GameObject* original, const char* what);
  /// Moves `root` to a random spot; `what` names the caller in an error line.
  void Place(GameObject* root, const char* what);
};

}  // namespace bb
