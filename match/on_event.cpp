#include "match/on_event.h"

#include "match/city_game_manager.h"
#include "match/game_manager.h"
#include "match/match_steps.h"
#include "platform/log.h"
#include "platform/scenes.h"
#include "platform/time.h"
#include "state/level_progress.h"
#include "state/scene_index.h"

namespace bb {

void OnEvent::OnEnable() { onActivated.Invoke(); }
void OnEvent::Start() { start.Invoke(); }
void OnEvent::OnDisable() { onDeactivated.Invoke(); }
void OnEvent::OnDestroy() { onRemoved.Invoke(); }

void OnEvent::TimeScaleZero() { Time::SetTimeScale(0.0f); }
void OnEvent::TimeScaleOne() { Time::SetTimeScale(1.0f); }

namespace {
/// Where the arena's revive switch lives: the city manager in the city, the jungle manager
/// elsewhere; nullptr outside an arena.
bool* ReviveSwitch() {
  if (Scenes::ActiveIndex() == kCityScene) {
    CityGameManager* city = CityGameManager::Instance.get();
    return city ? &city->allowRevivePanel : nullptr;
  }
  GameManager* jungle = GameManager::Instance.get();
  return jungle ? &jungle->allowRevivePanel : nullptr;
}

/// Whether a match manager runs the active scene (the level hooks mean nothing elsewhere).
bool InArena() { return ReviveSwitch() != nullptr; }
}  // namespace

void OnEvent::UnlockLvl() {
  // Progress belongs to a played level: from a menu the hook would unlock levels unearned.
  if (!InArena()) {
    Log::Error("OnEvent.UnlockLvl on '" + gameObject().name() + "' outside an arena: nothing unlocked");
    return;
  }
  UnlockHook(LevelSetForScene(Scenes::ActiveIndex()));
}

void OnEvent::CheckRevivePanel() {
  bool* allow = ReviveSwitch();
  if (!allow) {
    Log::Error("OnEvent.CheckRevivePanel on '" + gameObject().name() + "' outside an arena: nothing changed");
    return;
  }
  const bool wasAllowed = *allow;
  *allow = false;
  if (!wasAllowed) gameObject().SetActive(false);
}

void OnEvent::Log_LevelFailed() { Log::Event("Level failed event sent to analytics"); }
void OnEvent::Log_LevelCompleted() { Log::Event("Level completed event sent to analytics"); }

}  // namespace bb
