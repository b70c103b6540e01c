#pragma once
/// The arena's food supply: scatters the level's bananas and bunches when the arena starts and
/// puts eaten ones back at fresh spots.
#include "platform/objects.h"

namespace bb {

/// One per arena scene; the eaters reach it through `Instance`.
class BananaSpawner : public Component {
 public:
  /// The spawner of the current scene: the last one created.
  static Ref<BananaSpawner> Instance;

  void Awake() override;

  /// Moves an eaten single banana's root to a new random spot (its active state, rotation and
  /// scale stay as they are).
  void ReSpawn(GameObject* GO);
  /// The same for a bunch's root.
  void ReSpawnBunch(GameObject* GO);
};

}  // namespace bb
