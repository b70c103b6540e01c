#include "arena/banana_spawner.h"

namespace bb {

Ref<BananaSpawner> BananaSpawner::Instance;

void BananaSpawner::Awake() { Instance = this; }

// Placement comes with the spawning rules; until then a banana comes back where it was eaten.
void BananaSpawner::ReSpawn(GameObject*) {}
void BananaSpawner::ReSpawnBunch(GameObject*) {}

}  // namespace bb
