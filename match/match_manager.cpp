/*
 * Drives the revive countdown and turns the fighters' events into calls on the virtual
 * `LooseCheck` and `WinCheck` that each concrete manager supplies. The state shared by the steps
 * is `count`: `Update` does nothing unless it is 1, and `skiprevive` puts it back to 0. The video
 * buttons only pass on a callback, so the revive or the next level happens when the reward
 * arrives.
 */
#include "match/match_manager.h"

#include <utility>

#include "fighters/fight_events.h"
#include "match/match_steps.h"
#include "platform/app.h"
#include "platform/scenes.h"
#include "services/reward_callback.h"
#include "state/scene_index.h"

namespace bb {

void MatchManager::Update() {
  if (count != 1) return;
  const float dt = Time::deltaTime();
  // The ring and the label count separately: a full ring at 0.2 per second empties in 5 s,
  // matching the default `TimerForRewarded`, so change both together.
  if (Image* ring = fillerImage.get(); ring && ring->fillAmount > 0.0f)
    ring->SetFillAmount(ring->fillAmount - fillSpeed * dt);
  CountdownFrame(TimerForRewarded, dt, RewardedTimer.get(), RevivePanel, failPanel, who_);
}

void MatchManager::OnDestroy() {
  fighters::PlayerBlowTaken().Unsubscribe(this);
  fighters::RivalKnockedOut().Unsubscribe(this);
}

// The fighters raise their events in every arena; a manager answers only while it is the one
// its arena plays under.
void MatchManager::AnswerFighters(std::function<bool(const MatchManager&)> answers) {
  // Held as a Ref and resolved at each event, so a manager that is gone yields null and the event
  // is dropped.
  const Ref<MatchManager> self = this;
  auto answering = [self, answers = std::move(answers)]() -> MatchManager* {
    MatchManager* manager = self.get();
    return manager && answers(*manager) ? manager : nullptr;
  };
  fighters::PlayerBlowTaken().Subscribe(this, [answering] {
    if (MatchManager* manager = answering()) manager->LooseCheck();
  });
  fighters::RivalKnockedOut().Subscribe(this, [answering] {
    if (MatchManager* manager = answering()) manager->WinCheck();
  });
}

void MatchManager::skiprevive() {
  SetPanel(RevivePanel, false, who_, "RevivePanel");
  SetPanel(failPanel, true, who_, "failPanel");
  // Stops `Update` from counting on; otherwise an expired timer would show the failed panel again
  // every frame.
  count = 0;
}

void MatchManager::RevivePlayerAd() { RequestRewardedVideo(RewardCallback::Bind(this, &MatchManager::RevivePlayer)); }

void MatchManager::SkipLevelAd() { RequestRewardedVideo(RewardCallback::Bind(this, &MatchManager::NextBtn)); }

void MatchManager::HomeBtn() {
  SetPanel(loadingScreen, true, who_, "loadingScreen");
  Scenes::LoadAsync(kMenuScene);
}

void MatchManager::RateUs() { App::OpenURL(storePage); }

}  // namespace bb
