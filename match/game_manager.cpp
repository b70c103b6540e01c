#include "match/game_manager.h"

#include <string>

#include "fighters/player_movement.h"
#include "platform/log.h"

namespace bb {

Ref<GameManager> GameManager::Instance;

void GameManager::Awake() { Instance = this; }

// The first steps of the two tests; the loss sequence and the victory complete them.
void GameManager::LooseCheck() {
  const PlayerMovement* player = PlayerMovement::instance.get();
  const Slider* bar = player ? player->HealthBar.get() : nullptr;
  if (!bar || bar->value() != 0.0f) return;
  Log::Info("***********You Failed************");
}

void GameManager::WinCheck() {
  EnemyKilled += 1;
  Log::Info(std::to_string(EnemyKilled) + "Enemy Killed Count");
}

}  // namespace bb
