#include "match/city_game_manager.h"

#include "platform/log.h"

namespace bb {

Ref<CityGameManager> CityGameManager::Instance;

void CityGameManager::Awake() { Instance = this; }

// The match rules come next; until then the tests are logged so a level shows what it reached.
void CityGameManager::LooseCheck() { Log::Info("CityGameManager: loss test"); }
void CityGameManager::WinCheck() { Log::Info("CityGameManager: win test"); }

}  // namespace bb
