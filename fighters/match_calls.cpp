#include "fighters/match_calls.h"

#include "match/city_game_manager.h"
#include "match/game_manager.h"
#include "platform/scenes.h"

namespace bb::fighters {

// A scene without its manager (a practice arena, a test scene) plays on; the test is skipped.
void LooseCheck() {
  if (Scenes::ActiveIndex() == kCityScene) {
    if (CityGameManager* city = CityGameManager::Instance.get()) city->LooseCheck();
  } else if (GameManager* jungle = GameManager::Instance.get()) {
    jungle->LooseCheck();
  }
}

void WinCheck() {
  if (Scenes::ActiveIndex() == kCityScene) {
    if (CityGameManager* city = CityGameManager::Instance.get()) city->WinCheck();
  } else if (GameManager* jungle = GameManager::Instance.get()) {
    jungle->WinCheck();
  }
}

}  // namespace bb::fighters
