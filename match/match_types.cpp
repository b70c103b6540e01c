/*
 * Gives the match components the names under which scene data, scenarios and buttons reach them.
 * Each chain ties a string to a member: `Field` to a data member, `Property` to a getter, `Op` to
 * a method. The members common to both arenas are registered once on `MatchManager`, and the two
 * managers build on that entry through `Base`. The pause menu and the arena screens have
 * registration functions of their own, called at the end, so a single call to `RegisterMatchTypes`
 * covers them all.
 */
#include "match/match_types.h"

#include <vector>

#include "match/arena_hud.h"
#include "match/city_game_manager.h"
#include "match/game_manager.h"
#include "match/match_manager.h"
#include "match/on_event.h"
#include "match/pause_menu.h"
#include "platform/registry.h"

namespace bb {

namespace {
using Objects = std::vector<Ref<GameObject>>;
}

// The strings, not the C++ identifiers, are what data refers to, so odd spellings such as
// "AcitvateCompletePanel" or "confeti" must stay as they are unless all data using them changes
// too. Ops bound to virtual methods of `MatchManager` still run the override of the actual
// manager, which is why "NextBtn" or "Replay" is not repeated further down. The getters behind the
// properties return copies, so a reader of "Enemy" cannot alter the manager's own list.
void RegisterMatchTypes() {
  // Bound by reference, so that the entries land in the global registry itself.
  auto& r = TypeRegistry::Global();

  // What both managers share: scene files, scenarios and buttons reach it through either
  // manager's own name. The manager's own state (rivals, coins, countdown, level-two flag) is
  // readable by name for scenarios, never set by a scene.
  r.Register<MatchManager>("MatchManager")
      .Property<Objects>("Enemy", [](const MatchManager& m) { return m.enemies(); })
      .Field("DieEffectForEnemey", &MatchManager::DieEffectForEnemey)
      .Field("loadingScreen", &MatchManager::loadingScreen)
      .Field("CompletePannel", &MatchManager::CompletePannel)
      .Field("RevivePanel", &MatchManager::RevivePanel)
      .Property<int>("CoinsScore", [](const MatchManager& m) { return m.coinsScore(); })
      .Field("RewardedTimer", &MatchManager::RewardedTimer)
      .Field("TimerForRewarded", &MatchManager::TimerForRewarded)
      .Field("gameplayCamera", &MatchManager::gameplayCamera)
      .Field("endCamera", &MatchManager::endCamera)
      .Field("EndCamera", &MatchManager::EndCamera)
      .Property<int>("lvl2", [](const MatchManager& m) { return m.levelTwo(); })
      .Field("allowRevivePanel", &MatchManager::allowRevivePanel)
      .Field("failPanel", &MatchManager::failPanel)
      .Property<int>("count", [](const MatchManager& m) { return m.countdownOn(); })
      .Field("fillerImage", &MatchManager::fillerImage)
      .Field("fillSpeed", &MatchManager::fillSpeed)
      .Field("storePage", &MatchManager::storePage)
      .Op("LooseCheck", &MatchManager::LooseCheck)
      .Op("DisablingChracter", &MatchManager::DisablingChracter)
      .Op("WinCheck", &MatchManager::WinCheck)
      .Op("AcitvateCompletePanel", &MatchManager::AcitvateCompletePanel)
      .Op("skiprevive", &MatchManager::skiprevive)
      .Op("RevivePlayerAd", &MatchManager::RevivePlayerAd)
      .Op("RevivePlayer", &MatchManager::RevivePlayer)
      .Op("NextBtn", &MatchManager::NextBtn)
      .Op("SkipLevelAd", &MatchManager::SkipLevelAd)
      .Op("HomeBtn", &MatchManager::HomeBtn)
      .Op("Replay", &MatchManager::Replay)
      .Op("RateUs", &MatchManager::RateUs);

  // Each manager's own members over the shared ones.
  r.Register<GameManager>("GameManager")
      .Base<MatchManager>()
      .Instance([] { return GameManager::Instance.get(); })
      .Field("playerPrefab", &GameManager::playerPrefab)
      .Field("levels", &GameManager::levels)
      .Field("RateUsPanel", &GameManager::RateUsPanel)
      .Field("winning", &GameManager::winning)
      .Field("confeti", &GameManager::confeti)
      .Field("healthpanel", &GameManager::healthpanel)
      .Field("coinsrewared", &GameManager::coinsrewared)
      .Field("Gameplaycontrols", &GameManager::Gameplaycontrols)
      .Field("EnemyKilled", &GameManager::EnemyKilled)
      .Field("doublegot", &GameManager::doublegot)
      .Field("doubleGotText", &GameManager::doubleGotText)
      .Field("doubleRewardButton", &GameManager::doubleRewardButton)
      .Op("winDelay", &GameManager::winDelay)
      .Op("ProceedeWin", &GameManager::ProceedeWin)
      .Op("DoubleReward", &GameManager::DoubleReward)
      .Op("AcitvaterewardPanel", &GameManager::AcitvaterewardPanel)
      .Op("get100coins", &GameManager::get100coins)
      .Op("give100coins", &GameManager::give100coins)
      .Op("getfullhealth", &GameManager::getfullhealth)
      .Op("givehealth", &GameManager::givehealth)
      .Op("closehealthpanel", &GameManager::closehealthpanel);

  // Only what the city adds is listed; panels, countdown and buttons come from the `MatchManager`
  // entry. The coin, health and double-reward ops belong to `GameManager` alone. `Instance` is
  // given as a function rather than a pointer, so the manager is looked up when asked for and not
  // fixed at registration, before an arena has created one.
  r.Register<CityGameManager>("CityGameManager")
      .Base<MatchManager>()
      .Instance([] { return CityGameManager::Instance.get(); })
      .Field("Citylevels", &CityGameManager::Citylevels)
      .Field("allEnimiesHealthZero", &CityGameManager::allEnimiesHealthZero)
      .Field("Level2panel", &CityGameManager::Level2panel)
      .Field("playerRenderers", &CityGameManager::playerRenderers)
      .Field("materials", &CityGameManager::materials)
      .Field("SelectedMaterialIndex", &CityGameManager::SelectedMaterialIndex)
      .Op("UpdateMaterial", &CityGameManager::UpdateMaterial);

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

  // The four lists hold calls that data fills in, and the ops are what such lists or buttons can
  // call. "CheckRevivePanel" works on the current manager's `allowRevivePanel`, the same flag
  // registered above: the first call finds it true, sets it to false and leaves the object
  // showing; a second call finds it false and hides the object. It and "UnlockLvl" only log an
  // error where no match manager runs the scene.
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
  // Declared beside `RegisterMatchTypes` in the header but called from here, so start-up code has
  // no need to call it separately.
  RegisterArenaScreenTypes();
}

}  // namespace bb
