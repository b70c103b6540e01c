#include "match/game_manager.h"

#include <string>

#include "fighters/fight_events.h"
#include "fighters/player_movement.h"
#include "match/match_steps.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scenes.h"
#include "services/reward_callback.h"
#include "state/coins.h"
#include "state/level_progress.h"
#include "state/pref_keys.h"
#include "state/scene_index.h"

namespace bb {

Ref<GameManager> GameManager::Instance;

namespace {
constexpr const char* kWho = "GameManager";
}  // namespace

// The jungle manager answers the fighters in every arena but the city's (the tutorial's too),
// and only the scene's current one answers.
void GameManager::Awake() {
  Instance = this;
  AnswerFighters([](const MatchManager& manager) {
    return &manager == Instance.get() && Scenes::ActiveIndex() != kCityScene;
  });
  const Ref<GameManager> self = this;
  // Whatever the arena: a knocked-out rival leaves the jungle's effect wherever the scene's
  // jungle manager is alive to lend it.
  fighters::KnockOutEffect() = [self]() -> GameObject* {
    const GameManager* manager = self.get();
    return manager ? manager->DieEffectForEnemey.get() : nullptr;
  };
}

void GameManager::Start() {
  const bool tutorial = Scenes::ActiveIndex() == kTutorialScene;
  // The tutorial scene places its own player and victory camera.
  if (!tutorial) {
    SetPanel(EndCamera, false, kWho, "EndCamera");
    ChooseCharacter();
  }
  if (gameplayCamera) gameplayCamera->Priority = 10;
  if (endCamera) endCamera->Priority = 0;
  Time::SetTimeScale(1.0f);
  if (RewardedTimer) RewardedTimer->text = ShortestDecimal(TimerForRewarded);
  BuildLayout();
  const int level = Keys::CurrentLevel.Get();
  SendAnalyticsEvent("Level Started " + std::to_string(level));
  SendLevelProgression(ProgressionStatus::Started, level);
  Enemy.clear();
  for (GameObject* rival : GameObject::FindGameObjectsWithTag("Enemy")) Enemy.emplace_back(rival);
}

void GameManager::ChooseCharacter() {
  int chosen = Keys::SelectedPlayer.Get();
  // A store written by an older build (or by hand) may name a character this scene lacks.
  if (chosen < 0 || chosen >= static_cast<int>(playerPrefab.size())) {
    Log::Error("GameManager: stored SelectedPlayer " + std::to_string(chosen) + " is not one of the " +
               std::to_string(playerPrefab.size()) + " characters; character 0 plays");
    // With 4 characters, a stored 7 or -1 becomes 0. An empty list has no index 0 either, hence
    // the separate check that follows.
    chosen = 0;
  }
  if (playerPrefab.empty()) return;
  SetPanel(playerPrefab[static_cast<std::size_t>(chosen)], true, kWho,
           "playerPrefab[" + std::to_string(chosen) + "]");
}

void GameManager::BuildLayout() {
  if (Scenes::ActiveIndex() == kTutorialScene) {
    if (levels.empty()) {
      Log::Error("GameManager: the tutorial has no layout in 'levels'");
      return;
    }
    SetPanel(levels[0], true, kWho, "levels[0]");
    return;
  }
  const int level = Keys::CurrentLevel.Get();
  int layout = level;
  if (level >= kFirstRandomLevel) {
    layout = Random::Range(0, kRandomLayoutCount);
  } else if (level == 1) {
    lvl2 = 1;
  }
  if (layout < 0 || layout >= static_cast<int>(levels.size())) {
    Log::Error("GameManager: no layout for level " + std::to_string(level) + " (the scene has " +
               std::to_string(levels.size()) + ")");
    return;
  }
  SetPanel(levels[static_cast<std::size_t>(layout)], true, kWho, "levels[" + std::to_string(layout) + "]");
}

void GameManager::LooseCheck() {
  PlayerMovement* player = StartingFall(falling_);
  if (!player) return;
  if (player->animator) player->animator->SetTrigger("Dye");
  // The events below go out when the fall starts, not when the failed panel shows, so a run that
  // is revived has still been reported as failed.
  StartRoutine(DisablingChracter());
  const int level = Keys::CurrentLevel.Get();
  SendAnalyticsEvent("Level Failed " + std::to_string(level));
  SendLevelProgression(ProgressionStatus::Failed, level);
  Log::Info("***********You Failed************");
}

Routine GameManager::DisablingChracter() {
  if (PlayerMovement* player = ArenaPlayer(kWho)) player->gameObject().SetActive(false);
  co_await WaitForRealSeconds{kFallSeconds};
  NopeBuzz();
  // allowRevivePanel is read after the wait, so a change made during the fall still counts.
  OfferReviveOrFail(allowRevivePanel, count, RevivePanel, failPanel, kWho);
}

void GameManager::RevivePlayer() {
  // The countdown stops where it is: a later fall in this scene resumes it from there.
  count = 0;
  // Without this StartingFall would refuse the next fall, and the player could not lose again.
  falling_ = false;
  Time::SetTimeScale(1.0f);
  PlayerMovement* player = ArenaPlayer(kWho);
  if (!player) return;
  if (Slider* bar = player->HealthBar.get()) {
    // Set before the colour is worked out, since the gradient is read at the bar's new normalized
    // value.
    bar->SetValue(100.0f);
    if (player->Fill) player->Fill->color = player->HealhtBarGradient.Evaluate(bar->normalizedValue());
  }
  player->gameObject().SetActive(true);
}

void GameManager::WinCheck() {
  EnemyKilled += 1;
  Log::Info(std::to_string(EnemyKilled) + "Enemy Killed Count");
  // With 3 rivals the first two calls only count; the third finds 3 >= 3 and starts the victory.
  if (EnemyKilled >= static_cast<int>(Enemy.size())) StartRoutine(winDelay());
}

// Together with kCompletePanelDelay this puts the panel 3 + 4.3 = 7.3 s after the last knock-out.
Routine GameManager::winDelay() {
  co_await WaitForSeconds{3.0f};
  ProceedeWin();
}

void GameManager::ProceedeWin() {
  if (Gameplaycontrols) Gameplaycontrols->gameObject().SetActive(false);
  SetPanel(EndCamera, true, kWho, "EndCamera");
  PlayerMovement* player = ArenaPlayer(kWho);
  if (player && endCamera) PlaceEndCamera(endCamera->transform(), player->transform(), 14.0f);
  if (gameplayCamera) gameplayCamera->Priority = 0;
  if (endCamera) endCamera->Priority = 11;
  if (player && player->animator) {
    player->animator->SetBool("idle", false);
    player->animator->SetTrigger("Win");
  }
  NopeBuzz();
  if (winning) winning->Play();
  for (std::size_t k = 0; k < 3 && k < playerPrefab.size() && k < confeti.size(); ++k) {
    const GameObject* character = playerPrefab[k].get();
    if (character && character->activeInHierarchy() && confeti[k]) confeti[k]->Play();
  }
  Invoke("AcitvateCompletePanel", kCompletePanelDelay);
  CoinsScore = kLevelCoins;
  doubled_ = false;
  // The win's coins and the next level's unlock are one step of the store: a kill between
  // them would pay the level again when it is won again. The complete panel's unlock hook
  // then finds the level open and stores nothing more.
  Prefs::Atomically([&] {
    AddCoins(CoinsScore);
    UnlockHook(LevelSet::Jungle);
  });
  const int level = Keys::CurrentLevel.Get();
  SendAnalyticsEvent("Level Completed " + std::to_string(level));
  SendLevelProgression(ProgressionStatus::Completed, level);
  Log::Info("*********you win********");
}

void GameManager::AcitvateCompletePanel() {
  if (Gameplaycontrols) Gameplaycontrols->gameObject().SetActive(true);
  if (lvl2 == 1) {
    // The rate-us prompt opens the complete panel itself when it closes.
    SetPanel(RateUsPanel, true, kWho, "RateUsPanel");
    SetPanel(CompletePannel, false, kWho, "CompletePannel");
  } else {
    SetPanel(CompletePannel, true, kWho, "CompletePannel");
  }
}

void GameManager::DoubleReward() {
  // The coins come with the video's reward, never at the press: a video closed early, or no
  // video at all, earns nothing. Once they have come there is nothing more to offer.
  if (doubled_ || CoinsScore <= 0) return;
  RequestRewardedVideo(RewardCallback::Bind(this, &GameManager::AcitvaterewardPanel));
}

void GameManager::AcitvaterewardPanel() {
  // A second video shown before this reward arrived earns no second payment.
  if (doubled_ || CoinsScore <= 0) return;
  doubled_ = true;
  AddCoins(CoinsScore);
  SetPanel(doubleRewardButton, false, kWho, "doubleRewardButton");
  const std::string added = "+" + std::to_string(CoinsScore) + " coins added!";
  if (Text* line = doubleGotText.get())
    line->text = added;
  else
    Log::Error("GameManager: 'doubleGotText' names no text; the notice does not say " + added);
  SetPanel(doublegot, true, kWho, "doublegot");
}

void GameManager::get100coins() {
  RequestRewardedVideo(RewardCallback::Bind(this, &GameManager::give100coins));
  // Hidden at the press, whether or not the reward comes; the health offer instead stays open
  // until givehealth or closehealthpanel.
  SetPanel(coinsrewared, false, kWho, "coinsrewared");
}

void GameManager::give100coins() {
  AddCoins(100);
  SetPanel(coinsrewared, false, kWho, "coinsrewared");
  for (GameObject* coin : GameObject::FindGameObjectsWithTag("Coins")) coin->SetActive(false);
}

void GameManager::getfullhealth() { RequestRewardedVideo(RewardCallback::Bind(this, &GameManager::givehealth)); }

void GameManager::givehealth() {
  if (PlayerMovement* player = ArenaPlayer(kWho); player && player->HealthBar) player->HealthBar->SetValue(100.0f);
  SetPanel(healthpanel, false, kWho, "healthpanel");
  for (GameObject* bag : GameObject::FindGameObjectsWithTag("HealthBag")) bag->SetActive(false);
  Time::SetTimeScale(1.0f);
}

void GameManager::closehealthpanel() {
  SetPanel(healthpanel, false, kWho, "healthpanel");
  Time::SetTimeScale(1.0f);
}

void GameManager::NextBtn() {
  // Stored before the loading panel appears, since BuildLayout in the next scene reads the stored
  // level.
  GoToNextLevel(LevelSet::Jungle);
  // No load here: the loading panel's bar loads the arena, which builds the stored level.
  SetPanel(loadingScreen, true, kWho, "loadingScreen");
}

void GameManager::Replay() {
  SetPanel(loadingScreen, true, kWho, "loadingScreen");
  Scenes::LoadAsync(kJungleScene);
}

}  // namespace bb
