// The player's trigger contacts: eating bananas and bunches, the coin and health-bag panels,
// and the rivals' blows, with the routines that bring eaten bananas back and hide the eating
// effect and the pickup labels.
#include "arena/banana_spawner.h"
#include "arena/text_rotation.h"
#include "arena/text_rotation2.h"
#include "fighters/banana_root.h"
#include "fighters/blow_damage.h"
#include "fighters/enavling_chracter.h"
#include "fighters/fight_effects.h"
#include "fighters/health_change.h"
#include "fighters/fight_events.h"
#include "fighters/player_movement.h"
#include "platform/haptics.h"
#include "platform/physics.h"
#include "platform/scenes.h"
#include "state/pref_keys.h"
#include "state/scene_index.h"

namespace bb {

namespace {
/// The tutorial arena's build index: it keeps its bunch label as the tutorial left it.
/// Health and score an eating gives.
constexpr float kEatHealth = 10.0f;
constexpr int kEatScore = 10;
/// A full health bar.
constexpr float kFullHealth = 100.0f;
/// An eaten banana stays hidden this long, seconds of game time.
constexpr float kBananaAwaySeconds = 2.0f;
/// The eating effect and the pickup label show this long, seconds of game time.
constexpr float kPickupShowSeconds = 0.6f;
/// The hit effect appears this far above the fighter.
constexpr float kHitEffectRise = 5.0f;

template <class Label>
void SetLabelShown(bool shown) {
  if (Label* label = Label::instance.get()) label->gameObject().SetActive(shown);
}

bool InTutorial() { return Scenes::ActiveIndex() == kTutorialScene; }

void GrowthStep() {
  if (Enavling_Chracter* growth = Enavling_Chracter::ins.get()) growth->CheckState();
}
}  // namespace

void PlayerMovement::HidePickupLabels() {
  SetLabelShown<TextRotation>(false);
  if (!InTutorial()) SetLabelShown<TextRotation2>(false);
}

void PlayerMovement::OnTriggerEnter(Collider& other) {
  const GameObject& touched = other.gameObject();
  // One collider carries one tag, so at most one of these applies.
  if (touched.CompareTag("single_Banana")) {
    GameObject* root = fighters::BananaRoot(other);
    if (!root) return;
    Eat(*root);
    StartRoutine(EnablingTheBanana(root));
    SetLabelShown<TextRotation>(true);
    GrowthStep();
  } else if (touched.CompareTag("Coins")) {
    // The coin stays where it is: the panel's choices belong to the match manager.
    if (GameObject* panel = CoinsRewardedPanel.get()) panel->SetActive(true);
  } else if (touched.CompareTag("HealthBag")) {
    // The game waits while the player chooses; the panel's buttons set the time scale back.
    if (GameObject* panel = healthbag.get()) panel->SetActive(true);
    Time::SetTimeScale(0.0f);
  } else if (touched.CompareTag("Bunch")) {
    GameObject* root = fighters::BananaRoot(other);
    if (!root) return;
    Eat(*root);
    StartRoutine(EnablingTheBunch(root));
    SetLabelShown<TextRotation2>(true);
    GrowthStep();
  } else if (touched.CompareTag("EnemyPunching")) {
    TakeBlow();
  }
}

void PlayerMovement::Eat(GameObject& root) {
  // Only a stored setting other than 0 asks for the pop: before the settings screen has
  // stored its first 1 there is none.
  if (Keys::Vibration.Get(0) != 0) Haptics::Pop();
  fighters::PlayEffectSound(Banancollector);
  Score += kEatScore;
  // A full bar is left alone, colour included.
  if (Slider* bar = HealthBar.get(); bar && bar->value() != kFullHealth)
    fighters::ChangeHealth(*bar, kEatHealth, HealhtBarGradient, Fill);
  root.SetActive(false);
  if (GameObject* effect = bananaEatEffect.get()) effect->SetActive(true);
}

void PlayerMovement::TakeBlow() {
  fighters::PlayEffectSound(PunchSound);
  fighters::ShowBlowLanded(gameObject(), fighters::kBlowTakenShake);
  // Each copy removes itself once played: a long fight would otherwise pile them up.
  fighters::RemoveOncePlayed(fighters::CopyEffect(HitEffect, transform().position() + Vec3{0, kHitEffectRise, 0}));
  if (Slider* bar = HealthBar.get())
    fighters::ChangeHealth(*bar, -fighters::DamageToPlayer(fighters::PlayerSize()), HealhtBarGradient, Fill);
  // After every blow, whatever the bar holds: the manager decides whether this one ended it.
  fighters::PlayerBlowTaken().Raise();
}

// The return routines run on the player: a loss that hides the player within the 2 seconds
// ends them, and that banana stays away for the rest of the scene.
Routine PlayerMovement::EnablingTheBanana(Ref<GameObject> GO) {
  StartRoutine(TextEnabling());
  co_await WaitForSeconds{kBananaAwaySeconds};
  GameObject* banana = GO.get();
  if (!banana) co_return;  // removed meanwhile: nothing to bring back
  // Without a spawner the banana comes back where it was eaten.
  if (BananaSpawner* spawner = BananaSpawner::Instance.get()) spawner->ReSpawn(banana);
  banana->SetActive(true);
}

Routine PlayerMovement::EnablingTheBunch(Ref<GameObject> GO2) {
  StartRoutine(TextEnabling());
  co_await WaitForSeconds{kBananaAwaySeconds};
  GameObject* bunch = GO2.get();
  if (!bunch) co_return;  // removed meanwhile: nothing to bring back
  // Without a spawner the bunch comes back where it was eaten.
  if (BananaSpawner* spawner = BananaSpawner::Instance.get()) spawner->ReSpawnBunch(bunch);
  bunch->SetActive(true);
}

// Each eating hides everything on its own clock; a second eating within the wait does not
// extend the first one's show.
Routine PlayerMovement::TextEnabling() {
  co_await WaitForSeconds{kPickupShowSeconds};
  if (GameObject* effect = bananaEatEffect.get()) effect->SetActive(false);
  if (!InTutorial()) SetLabelShown<TextRotation2>(false);
  SetLabelShown<TextRotation>(false);
}

}  // namespace bb
