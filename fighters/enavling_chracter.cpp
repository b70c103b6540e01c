#include "fighters/enavling_chracter.h"

#include "fighters/player_movement.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "services/ads_manager_wrapper.h"
#include "services/reward_callback.h"

namespace bb {

Ref<Enavling_Chracter> Enavling_Chracter::ins;

namespace {
/// Every growth, power-up and shrink tween lasts this long, seconds of game time.
constexpr float kTweenSeconds = 4.0f;
/// Fill drained per second of game time: a full timer lasts 20 seconds.
constexpr float kDrainPerSecond = 0.05f;
/// Each growth step adds this much to the size class.
constexpr float kGrowthStep = 0.5f;
constexpr float kPoweredSize = 7.0f;
constexpr float kSpentSize = 5.5f;
}  // namespace

void Enavling_Chracter::Awake() { ins = this; }

void Enavling_Chracter::Update() {
  if (GameObject* target = lookAT.get()) target->transform().SetPosition(transform().position());
  if (!powerup) return;
  Image* clock = timer.get();
  if (clock && clock->fillAmount > 0) {
    clock->SetFillAmount(clock->fillAmount - kDrainPerSecond * Time::deltaTime());
    return;
  }
  // A missing timer counts as run out, so the power-up cannot last for ever.
  size = kSpentSize;
  Tween::ScaleTo(gameObject(), kSpentSize, kTweenSeconds);
  if (GameObject* offer = Powerup.get()) offer->SetActive(false);
  powerup = false;
}

void Enavling_Chracter::CheckState() {
  const int forms = static_cast<int>(chracters.size());
  if (index < forms - 1) {
    const PlayerMovement* player = PlayerMovement::instance.get();
    // A threshold list shorter than the forms leaves the later forms out of reach: the fighter
    // grows instead.
    const bool atThreshold = player && index < static_cast<int>(Score.size()) && player->Score == Score[index];
    if (atThreshold) {
      if (GameObject* now = chracters[index].get()) now->SetActive(false);
      if (GameObject* next = chracters[index + 1].get()) next->SetActive(true);
      index += 1;
    } else {
      Tween::ScaleTo(gameObject(), size, kTweenSeconds);
      size += kGrowthStep;
    }
    return;
  }
  const Image* clock = timer.get();
  if (clock && clock->fillAmount > 0)
    if (GameObject* offer = Powerup.get()) offer->SetActive(true);
}

void Enavling_Chracter::PowerupRewarded() {
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get())
    ads->ShowRewardedVideo(RewardCallback::Bind(this, &Enavling_Chracter::PowerUP));
}

void Enavling_Chracter::PowerUP() {
  size = kPoweredSize;
  Tween::ScaleTo(gameObject(), kPoweredSize, kTweenSeconds);
  powerup = true;
}

}  // namespace bb
