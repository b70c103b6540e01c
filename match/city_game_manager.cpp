/*
 * Runs a city match from layout to result. Awake makes this object the current manager, and Start
 * switches on a layout before collecting the rivals tagged in it. From then on the fighters'
 * events drive it: LooseCheck leads through a timed fall to the revive offer or the fail panel,
 * while WinCheck reads the rivals' bars and leads to Victory and a delayed complete panel. The
 * stored city level ties the scenes together, as NextBtn moves it on before the reload and
 * BuildLayout reads it afterwards.
 */
#include "match/city_game_manager.h"

#include <string>

#include "fighters/enemy_script.h"
#include "fighters/player_movement.h"
#include "match/match_steps.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "state/coins.h"
#include "state/level_progress.h"
#include "state/pref_keys.h"
#include "state/scene_index.h"

namespace bb {

Ref<CityGameManager> CityGameManager::Instance;

namespace {
constexpr const char* kWho = "CityGameManager";
}  // namespace

// The city manager answers the fighters in the city arena only, and only the scene's current
// one answers.
void CityGameManager::Awake() {
  Instance = this;
  // The test captures nothing and reads Instance and the active scene whenever it is called, so a
  // later manager's Awake makes it false for this one.
  AnswerFighters([](const MatchManager& manager) {
    return &manager == Instance.get() && Scenes::ActiveIndex() == kCityScene;
  });
}

void CityGameManager::Start() {
  SetPanel(EndCamera, false, kWho, "EndCamera");
  // Victory reverses this ranking by giving the gameplay camera 0 and the end camera 11.
  if (gameplayCamera) gameplayCamera->Priority = 10;
  if (endCamera) endCamera->Priority = 0;
  Time::SetTimeScale(1.0f);
  if (RewardedTimer) RewardedTimer->text = ShortestDecimal(TimerForRewarded);
  BuildLayout();
  SendAnalyticsEvent("Level Started " + std::to_string(Keys::CurrentCityLevel.Get()));
  // The search must follow BuildLayout, because the layouts start inactive and their rivals come
  // into play with them. WinCheck judges only the rivals listed here.
  Enemy.clear();
  for (GameObject* rival : GameObject::FindGameObjectsWithTag("Enemy")) Enemy.emplace_back(rival);
  UpdateMaterial();
}

void CityGameManager::BuildLayout() {
  const int level = Keys::CurrentCityLevel.Get();
  int layout = level;
  if (level >= kFirstRandomLevel) {
    layout = Random::Range(0, kRandomLayoutCount);
  } else if (level == 1) {
    // Remembered for the end of the match, when AcitvateCompletePanel picks Level2panel on a value
    // of 1.
    lvl2 = 1;
  }
  // With five layouts, indices 0 to 4 pass. A negative stored level is caught here too, and the
  // match then goes on without a layout being switched on.
  if (layout < 0 || layout >= static_cast<int>(Citylevels.size())) {
    Log::Error("CityGameManager: no layout for city level " + std::to_string(level) + " (the scene has " +
               std::to_string(Citylevels.size()) + ")");
    return;
  }
  SetPanel(Citylevels[static_cast<std::size_t>(layout)], true, kWho, "Citylevels[" + std::to_string(layout) + "]");
}

void CityGameManager::UpdateMaterial() {
  // Stored before the checks, so the field holds the saved index even when no material matches it.
  SelectedMaterialIndex = Keys::SelectedMaterialIndex.Get();
  if (playerRenderers.empty()) {
    Log::Error("playerRenderers is null or empty.");
    return;
  }
  if (SelectedMaterialIndex < 0 || SelectedMaterialIndex >= static_cast<int>(materials.size())) {
    Log::Error("CityGameManager: no material " + std::to_string(SelectedMaterialIndex) + " among the " +
               std::to_string(materials.size()) + "; the player keeps its look");
    return;
  }
  const PlayerMaterial& m = materials[static_cast<std::size_t>(SelectedMaterialIndex)];
  Log::Info("Applying material: " + m.name);
  for (const Ref<MeshRenderer>& renderer : playerRenderers)
    if (MeshRenderer* r = renderer.get()) m.ApplyTo(*r);
  Log::Info("Applying material:" + std::to_string(SelectedMaterialIndex));
}

void CityGameManager::LooseCheck() {
  // StartingFall works on falling_, which RevivePlayer clears so that a later fall can begin; null
  // means there is no fall to stage.
  PlayerMovement* player = StartingFall(falling_);
  if (!player) return;
  if (player->animator) player->animator->SetTrigger("Dye");
  StartRoutine(DisablingChracter());
  SendAnalyticsEvent("Level Failed " + std::to_string(Keys::CurrentCityLevel.Get()));
  Log::Info("***********You Failed************");
}

Routine CityGameManager::DisablingChracter() {
  if (PlayerMovement* player = ArenaPlayer(kWho)) player->gameObject().SetActive(false);
  // Real time keeps this pause the same length whatever the time scale is.
  co_await WaitForRealSeconds{kFallSeconds};
  NopeBuzz();
  OfferReviveOrFail(allowRevivePanel, count, RevivePanel, failPanel, kWho);
}

void CityGameManager::WinCheck() {
  // Starts true and is cleared by any rival still standing. With bars at 0 and 40, the first rival
  // is sent off and the second clears the flag, so there is no victory yet. The loop never stops
  // early, because fallen rivals further down the list still need their removal started.
  allEnimiesHealthZero = true;
  for (const Ref<GameObject>& entry : Enemy) {
    GameObject* rival = entry.get();
    Enemy_Script* script = rival ? rival->GetComponent<Enemy_Script>() : nullptr;
    Slider* health = script ? script->EnemyHealth.get() : nullptr;
    if (!health) {
      Log::Error("CityGameManager: a rival without a health bar counts as standing");
      allEnimiesHealthZero = false;
      continue;
    }
    if (health->value() > 0.0f) {
      allEnimiesHealthZero = false;
      continue;
    }
    // A rival down at an earlier call is handled again: another trigger and another removal.
    if (Animator* animator = rival->GetComponent<Animator>()) {
      animator->SetTrigger("Dye");
      StartRoutine(DeactivatingEnimies(entry));
    }
    health->SetValue(0.0f);
    Log::Event(ShortestDecimal(health->value()));
  }
  Log::Event(allEnimiesHealthZero ? "True" : "False");
  if (allEnimiesHealthZero) Victory();
}

void CityGameManager::Victory() {
  SetPanel(EndCamera, true, kWho, "EndCamera");
  PlayerMovement* player = ArenaPlayer(kWho);
  if (player && endCamera) PlaceEndCamera(endCamera->transform(), player->transform(), 15.0f);
  if (gameplayCamera) gameplayCamera->Priority = 0;
  if (endCamera) endCamera->Priority = 11;
  if (player && player->animator) {
    player->animator->SetBool("idle", false);
    player->animator->SetTrigger("Win");
  }
  NopeBuzz();
  // The method is named by a string, so the odd spelling must stay in step with the method's own.
  Invoke("AcitvateCompletePanel", kCompletePanelDelay);
  CoinsScore = kLevelCoins;
  // One step of the store with the unlock, as in the jungle.
  Prefs::Atomically([&] {
    AddCoins(CoinsScore);
    UnlockHook(LevelSet::City);
  });
  SendAnalyticsEvent("Level Completed " + std::to_string(Keys::CurrentCityLevel.Get()));
  Log::Info("*********you win********");
}

Routine CityGameManager::DeactivatingEnimies(Ref<GameObject> rival) {
  co_await WaitForSeconds{3.0f};
  // Looked up only after the wait, so a rival destroyed in the meantime ends the routine here.
  GameObject* fallen = rival.get();
  if (!fallen) co_return;
  // Held by handle across the wait: the effect may remove itself once it has played.
  Ref<GameObject> effect;
  if (GameObject* die = DieEffectForEnemey.get())
    effect = GameObject::Instantiate(*die, fallen->transform().position());
  else
    Log::Error("CityGameManager: 'DieEffectForEnemey' names no object; no knock-out effect");
  fallen->SetActive(false);
  co_await WaitForSeconds{3.0f};
  if (GameObject* left = effect.get()) GameObject::Destroy(left);
}

void CityGameManager::AcitvateCompletePanel() {
  if (lvl2 == 1)
    SetPanel(Level2panel, true, kWho, "Level2panel");
  else
    SetPanel(CompletePannel, true, kWho, "CompletePannel");
}

void CityGameManager::RevivePlayer() {
  count = 0;
  // Without this reset, the next empty bar would still count as part of the old fall.
  falling_ = false;
  Time::SetTimeScale(1.0f);
  PlayerMovement* player = ArenaPlayer(kWho);
  if (!player) return;
  if (Slider* bar = player->HealthBar.get()) {
    // The bar is filled before the colour is worked out, since the gradient is read at the bar's
    // new normalized value.
    bar->SetValue(100.0f);
    if (player->Fill) player->Fill->color = player->HealhtBarGradient.Evaluate(bar->normalizedValue());
  }
  player->gameObject().SetActive(true);
}

void CityGameManager::NextBtn() {
  // Progress must be stored before the load, because the reloaded scene chooses its layout from
  // it.
  GoToNextLevel(LevelSet::City);
  SetPanel(loadingScreen, true, kWho, "loadingScreen");
  Scenes::LoadAsync(kCityScene);
}

// The stored level stays as it is, so a fixed level returns with the same layout, while one from
// kFirstRandomLevel upwards draws again and may get a different one.
void CityGameManager::Replay() {
  SetPanel(loadingScreen, true, kWho, "loadingScreen");
  Scenes::LoadAsync(kCityScene);
}

}  // namespace bb
