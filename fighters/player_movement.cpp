#include "fighters/player_movement.h"

#include "arena/banana_spawner.h"
#include "fighters/facing.h"
#include "platform/log.h"
#include "services/ads_manager_wrapper.h"
#include "services/reward_callback.h"

namespace bb {

Ref<PlayerMovement> PlayerMovement::instance;

namespace {
/// How long one punch or upper punch keeps the attack window open, seconds of game time.
constexpr float kBlowSeconds = 0.5f;
}  // namespace

// The arena's spawner knows the level; the scene's current player takes its walking speed.
void PlayerMovement::Awake() {
  instance = this;
  const Ref<PlayerMovement> self = this;
  SlowWalkLevel().Subscribe(this, [self](float speed) {
    PlayerMovement* player = self.get();
    if (player && player == instance.get()) player->Walkspeed = speed;
  });
}

void PlayerMovement::OnDestroy() { SlowWalkLevel().Unsubscribe(this); }

void PlayerMovement::Start() {
  // A fighter set up without these still runs (the frame step skips what is missing), so a
  // scene mistake shows as one line here rather than a line every frame.
  const std::string where = "PlayerMovement on '" + gameObject().Path() + "': ";
  if (!js) Log::Error(where + "no joystick; the fighter stands still");
  if (!rb) Log::Error(where + "no body; the fighter turns but does not move");
  if (!animator) Log::Error(where + "no animation controller");
  // The platform's haptics need no start-up: Haptics::Pop is ready whenever a blow lands.
  HidePickupLabels();
  SetBool("Walk", false);
  SetBool("idle", true);
  SetBool("UpperPunch", false);
  SetBool("Attack", false);
  SetFloat("WalkSpeed", 0.0f);
  Score = 0;
}

void PlayerMovement::Update() {
  Xinput = js ? js->Horizontal() : 0.0f;
  Yinput = js ? js->Vertical() : 0.0f;

  if (Xinput != 0.0f || Yinput != 0.0f) {
    const Quat target = Quat::LookRotation(Vec3{Xinput, 0, Yinput}, Vec3::Up());
    const Quat turned = facing::RotateTowards(transform().rotation(), target, rotationSpeed * Time::deltaTime());
    transform().SetRotation(turned);
    lastRotation = transform().rotation();
    hasLastRotation_ = true;
    if (!check) {
      SetBool("Walk", true);
      SetFloat("WalkSpeed", Walkspeed);
      SetBool("idle", false);
      SetBool("Attack", false);
      SetBool("UpperPunch", false);
    }
    if (rb) rb->SetVelocity(Vec3{Xinput * Walkspeed, 0, Yinput * Walkspeed});
  } else {
    if (!check) {
      SetBool("Walk", false);
      SetBool("idle", true);
      SetBool("UpperPunch", false);
      SetFloat("WalkSpeed", 0.0f);
    }
    if (hasLastRotation_) transform().SetRotation(lastRotation);
    if (rb) rb->SetVelocity(Vec3::Zero());
  }
}

void PlayerMovement::Punch() {
  SetBool("Attack", true);
  check = true;
  StartRoutine(PunchingSystem());
}

void PlayerMovement::UpperPunch() {
  if (UpperPunchCount != 0) {
    SetBool("UpperPunch", true);
    check = true;
    StartRoutine(UpperPunchingSystem());
    return;
  }
  // The first press offers the video; its reward comes back here once the counter is 1, so it
  // performs the upper punch. Without the service the press still unlocks the button.
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get())
    ads->ShowRewardedVideo(RewardCallback::Bind(this, &PlayerMovement::UpperPunch));
  UpperPunchCount += 1;
  if (PunchBtnImg) PunchBtnImg->sprite = NewPunchBtnImg;
}

Routine PlayerMovement::PunchingSystem() {
  co_await WaitForSeconds{kBlowSeconds};
  SetBool("Attack", false);
  check = false;
}

Routine PlayerMovement::UpperPunchingSystem() {
  co_await WaitForSeconds{kBlowSeconds};
  SetBool("UpperPunch", false);
  check = false;
}

// A fighter set up without a controller still steers and punches; it only shows nothing.
void PlayerMovement::SetBool(const char* name, bool value) {
  if (animator) animator->SetBool(name, value);
}

void PlayerMovement::SetFloat(const char* name, float value) {
  if (animator) animator->SetFloat(name, value);
}

}  // namespace bb
