#include "match/game_manager.h"

#include "platform/log.h"

namespace bb {

Ref<GameManager> GameManager::Instance;

void GameManager::Awake() { Instance = this; }

// The match rules come next; until then the tests are logged so a level shows what it reached.
void GameManager::LooseCheck() { Log::Info("GameManager: loss test"); }
void GameManager::WinCheck() { Log::Info("GameManager: win test"); }

}  // namespace bb
