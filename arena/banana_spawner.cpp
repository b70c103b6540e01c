#include "arena/banana_spawner.h"

#include <string>

#include "platform/log.h"
#include "platform/time.h"
#include "state/pref_keys.h"

namespace bb {
namespace {

/// One row of the level table: the level number it answers to and what it sets.
struct LevelRow {
  int level;
  BananaLevel setUp;
};

// Tested in this order; the first level number that either stored value holds wins, so a
// jungle level 5 played with city level 2 stored gets the row of 2.
constexpr LevelRow kRows[] = {
    {2, {20, true, false}}, {3, {15, false, false}}, {4, {25, true, false}}, {5, {25, true, false}},
    {6, {25, true, false}}, {7, {25, true, false}}, {8, {20, true, true}},
};
constexpr Vec3 kWideArea{70, 1, 70};
constexpr float kSlowWalkspeed = 2.5f;

}  // namespace

BananaLevel BananaLevelFor(int currentLevel, int currentCityLevel) {
  for (const LevelRow& row : kRows)
    if (currentLevel == row.level || currentCityLevel == row.level) return row.setUp;
  return BananaLevel{};
}

// Made on first use and never destroyed, so a player leaving it at exit never meets it gone.
CallbackList<float>& SlowWalkLevel() {
  static auto* list = new CallbackList<float>;
  return *list;
}

Ref<BananaSpawner> BananaSpawner::Instance;

void BananaSpawner::Awake() { Instance = this; }

void BananaSpawner::Start() {
  const BananaLevel level = BananaLevelFor(Keys::CurrentLevel.Get(), Keys::CurrentCityLevel.Get());
  if (level.wideArea) PlanSize = kWideArea;
  instantiateValue = level.count;
  if (level.slowWalk) {
    if (SlowWalkLevel().empty())
      Log::Error("BananaSpawner: no player to slow down in this level");
    else
      SlowWalkLevel().Raise(kSlowWalkspeed);
  }
  Banana_Spawner(SingleBanna.get());
  Bunch_Spawner(Bunch_Of_Banana.get());
}

void BananaSpawner::Banana_Spawner(GameObject* Banana) { Scatter(Banana, "single-banana"); }
void BananaSpawner::Bunch_Spawner(GameObject* Bunch) { Scatter(Bunch, "bunch"); }

void BananaSpawner::ReSpawn(GameObject* GO) { Place(GO, "ReSpawn"); }
void BananaSpawner::ReSpawnBunch(GameObject* GO) { Place(GO, "ReSpawnBunch"); }

Vec3 BananaSpawner::RandomSpot() const {
  // Separate statements: the draws must come in this order for a seed to give the same spots.
  const float x = Random::Range(-PlanSize.x / 2, PlanSize.x / 2);
  const float z = Random::Range(-PlanSize.z / 2, PlanSize.z / 2);
  return {x, transform().position().y, z};
}

void BananaSpawner::Scatter(GameObject* original, const char* what) {
  if (instantiateValue <= 0) return;
  if (!original) {
    Log::Error(std::string("BananaSpawner on '") + gameObject().Path() + "': no " + what + " template to copy");
    return;
  }
  for (int i = 0; i < instantiateValue; ++i) {
    // A copy that fails has logged why; the rest would fail the same way.
    if (!GameObject::Instantiate(*original, RandomSpot(), Quat::Identity(), nullptr)) return;
  }
}

void BananaSpawner::Place(GameObject* root, const char* what) {
  if (!root) {
    Log::Error(std::string("BananaSpawner.") + what + ": no banana to place");
    return;
  }
  root->transform().SetPosition(RandomSpot());
}

}  // namespace bb
