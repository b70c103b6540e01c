#include "match/match_types.h"

#include "match/city_game_manager.h"
#include "match/game_manager.h"
#include "platform/registry.h"

namespace bb {

void RegisterMatchTypes() {
  auto& r = TypeRegistry::Global();
  r.Register<GameManager>("GameManager")
      .Field("DieEffectForEnemey", &GameManager::DieEffectForEnemey)
      .Field("EnemyKilled", &GameManager::EnemyKilled)
      .Op("LooseCheck", &GameManager::LooseCheck)
      .Op("WinCheck", &GameManager::WinCheck);
  r.Register<CityGameManager>("CityGameManager")
      .Op("LooseCheck", &CityGameManager::LooseCheck)
      .Op("WinCheck", &CityGameManager::WinCheck);
}

}  // namespace bb
