#include "match/match_manager.h"

#include "match/match_steps.h"
#include "platform/app.h"
#include "platform/scenes.h"

namespace bb {

void MatchManager::Update() {
  if (count != 1) return;
  const float dt = Time::deltaTime();
  if (Image* ring = fillerImage.get(); ring && ring->fillAmount > 0.0f)
    ring->SetFillAmount(ring->fillAmount - fillSpeed * dt);
  CountdownFrame(TimerForRewarded, dt, RewardedTimer.get(), RevivePanel, failPanel, who_);
}

void MatchManager::skiprevive() {
  SetPanel(RevivePanel, false, who_, "RevivePanel");
  SetPanel(failPanel, true, who_, "failPanel");
  count = 0;
}

void MatchManager::HomeBtn() {
  SetPanel(loadingScreen, true, who_, "loadingScreen");
  Scenes::LoadAsync(kMenuBuildIndex);
}

void MatchManager::RateUs() { App::OpenURL(storePage); }

}  // namespace bb
