#include "match/match_types.h"

#include <vector>

#include "match/arena_hud.h"
#include "match/city_game_manager.h"
#include "match/game_manager.h"
#include "match/on_event.h"
#include "match/pause_menu.h"
#include "platform/registry.h"

namespace bb {

namespace {
using Objects = std::vector<Ref<GameObject>>;
}

void RegisterMatchTypes() {
  auto& r = TypeRegistry::Global();

  // The manager's own state (rivals, coins, countdown, level-two flag) is readable by name
  // for scenarios, never set by a scene.
  r.Register<GameManager>("GameManager")
      .Instance([] { return GameManager::Instance.get(); })
      .Field("playerPrefab", &GameManager::playerPrefab)
      .Property<Objects>("Enemy", [](const GameManager& g) { return g.enemies(); })
      .Field("DieEffectForEnemey", &GameManager::DieEffectForEnemey)
      .Field("levels", &GameManager::levels)
      .Field("loadingScreen", &GameManager::loadingScreen)
      .Field("CompletePannel", &GameManager::CompletePannel)
      .Field("RevivePanel", &GameManager::RevivePanel)
      .Property<int>("CoinsScore", [](const GameManager& g) { return g.coinsScore(); })
      .Field("RewardedTimer", &GameManager::RewardedTimer)
      .Field("TimerForRewarded", &GameManager::TimerForRewarded)
      .Field("RateUsPanel", &GameManager::RateUsPanel)
      .Field("winning", &GameManager::winning)
      .Field("gameplayCamera", &GameManager::gameplayCamera)
      .Field("endCamera", &GameManager::endCamera)
      .Field("EndCamera", &GameManager::EndCamera)
      .Property<int>("lvl2", [](const GameManager& g) { return g.levelTwo(); })
      .Field("confeti", &GameManager::confeti)
      .Field("healthpanel", &GameManager::healthpanel)
      .Field("coinsrewared", &GameManager::coinsrewared)
      .Field("Gameplaycontrols", &GameManager::Gameplaycontrols)
      .Field("allowRevivePanel", &GameManager::allowRevivePanel)
      .Field("failPanel", &GameManager::failPanel)
      .Property<int>("count", [](const GameManager& g) { return g.countdownOn(); })
      .Field("fillerImage", &GameManager::fillerImage)
      .Field("fillSpeed", &GameManager::fillSpeed)
      .Field("EnemyKilled", &GameManager::EnemyKilled)
      .Field("doublegot", &GameManager::doublegot)
      .Field("doubleGotText", &GameManager::doubleGotText)
      .Field("doubleRewardButton", &GameManager::doubleRewardButton)
      .Field("storePage", &GameManager::storePage)
      .Op("LooseCheck", &GameManager::LooseCheck)
      .Op("DisablingChracter", &GameManager::DisablingChracter)
      .Op("skiprevive", &GameManager::skiprevive)
      .Op("RevivePlayerAd", &GameManager::RevivePlayerAd)
      .Op("RevivePlayer", &GameManager::RevivePlayer)
      .Op("WinCheck", &GameManager::WinCheck)
      .Op("winDelay", &GameManager::winDelay)
      .Op("ProceedeWin", &GameManager::ProceedeWin)
      .Op("AcitvateCompletePanel", &GameManager::AcitvateCompletePanel)
      .Op("DoubleReward", &GameManager::DoubleReward)
      .Op("AcitvaterewardPanel", &GameManager::AcitvaterewardPanel)
      .Op("get100coins", &GameManager::get100coins)
      .Op("give100coins", &GameManager::give100coins)
      .Op("getfullhealth", &GameManager::getfullhealth)
      .Op("givehealth", &GameManager::givehealth)
      .Op("closehealthpanel", &GameManager::closehealthpanel)
      .Op("NextBtn", &GameManager::NextBtn)
      .Op("SkipLevelAd", &GameManager::SkipLevelAd)
      .Op("HomeBtn", &GameManager::HomeBtn)
      .Op("Replay", &GameManager::Replay)
      .Op("RateUs", &GameManager::RateUs);

  r.Register<CityGameManager>("CityGameManager")
      .Instance([] { return CityGameManager::Instance.get(); })
      .Property<Objects>("Enemy", [](const CityGameManager& c) { return c.enemies(); })
      .Field("DieEffectForEnemey", &CityGameManager::DieEffectForEnemey)
      .Field("Citylevels", &CityGameManager::Citylevels)
      .Field("loadingScreen", &CityGameManager::loadingScreen)
      .Field("CompletePannel", &CityGameManager::CompletePannel)
      .Field("RevivePanel", &CityGameManager::RevivePanel)
      .Property<int>("CoinsScore", [](const CityGameManager& c) { return c.coinsScore(); })
      .Field("allEnimiesHealthZero", &CityGameManager::allEnimiesHealthZero)
      .Field("RewardedTimer", &CityGameManager::RewardedTimer)
      .Field("TimerForRewarded", &CityGameManager::TimerForRewarded)
      .Field("Level2panel", &CityGameManager::Level2panel)
      .Field("gameplayCamera", &CityGameManager::gameplayCamera)
      .Field("endCamera", &CityGameManager::endCamera)
      .Field("EndCamera", &CityGameManager::EndCamera)
      .Property<int>("lvl2", [](const CityGameManager& c) { return c.levelTwo(); })
      .Field("playerRenderers", &CityGameManager::playerRenderers)
      .Field("materials", &CityGameManager::materials)
      .Field("SelectedMaterialIndex", &CityGameManager::SelectedMaterialIndex)
      .Field("allowRevivePanel", &CityGameManager::allowRevivePanel)
      .Field("failPanel", &CityGameManager::failPanel)
      .Property<int>("count", [](const CityGameManager& c) { return c.countdownOn(); })
      .Field("fillerImage", &CityGameManager::fillerImage)
      .Field("fillSpeed", &CityGameManager::fillSpeed)
      .Field("storePage", &CityGameManager::storePage)
      .Op("UpdateMaterial", &CityGameManager::UpdateMaterial)
      .Op("LooseCheck", &CityGameManager::LooseCheck)
      .Op("DisablingChracter", &CityGameManager::DisablingChracter)
      .Op("WinCheck", &CityGameManager::WinCheck)
      .Op("AcitvateCompletePanel", &CityGameManager::AcitvateCompletePanel)
      .Op("skiprevive", &CityGameManager::skiprevive)
      .Op("RevivePlayerAd", &CityGameManager::RevivePlayerAd)
      .Op("RevivePlayer", &CityGameManager::RevivePlayer)
      .Op("NextBtn", &CityGameManager::NextBtn)
      .Op("SkipLevelAd", &CityGameManager::SkipLevelAd)
      .Op("HomeBtn", &CityGameManager::HomeBtn)
      .Op("Replay", &CityGameManager::Replay)
      .Op("RateUs", &CityGameManager::RateUs);

  // The arena's goal on screen; what it shows is readable by name for scenarios.
  r.Register<ArenaHud>("ArenaHud")
      .Field("LevelText", &ArenaHud::LevelText)
      .Field("LevelTitle", &ArenaHud::LevelTitle)
      .Field("RivalsText", &ArenaHud::RivalsText)
      .Field("HealthBar", &ArenaHud::HealthBar)
      .Field("HealthFill", &ArenaHud::HealthFill)
      .Field("ArrowArea", &ArenaHud::ArrowArea)
      .Field("Arrows", &ArenaHud::Arrows)
      .Field("Rivals", &ArenaHud::Rivals)
      .Field("edgeMargin", &ArenaHud::edgeMargin)
      .Field("aimHeight", &ArenaHud::aimHeight)
      .Property<int>("levelShown", [](const ArenaHud& h) { return h.levelShown(); })
      .Property<int>("rivalsLeft", [](const ArenaHud& h) { return h.rivalsLeft(); });

  r.Register<OnEvent>("OnEvent")
      .Field("start", &OnEvent::start)
      .Field("onActivated", &OnEvent::onActivated)
      .Field("onDeactivated", &OnEvent::onDeactivated)
      .Field("onRemoved", &OnEvent::onRemoved)
      .Op("TimeScaleZero", &OnEvent::TimeScaleZero)
      .Op("TimeScaleOne", &OnEvent::TimeScaleOne)
      .Op("UnlockLvl", &OnEvent::UnlockLvl)
      .Op("CheckRevivePanel", &OnEvent::CheckRevivePanel)
      .Op("Log_LevelFailed", &OnEvent::Log_LevelFailed)
      .Op("Log_LevelCompleted", &OnEvent::Log_LevelCompleted);

  // The arena's pause panel, reached by the back key and by losing the focus.
  RegisterPauseMenuType();
  RegisterArenaScreenTypes();
}

}  // namespace bb
