// A rival's trigger contacts: eating bananas (a single one heals it and may grow it, a bunch
// only feeds it), the player's blows with their knockback and damage, and the knock-out that
// ends with the rival leaving the arena.
#include "arena/banana_spawner.h"
#include "fighters/banana_root.h"
#include "fighters/blow_damage.h"
#include "fighters/enemy_script.h"
#include "fighters/fight_effects.h"
#include "fighters/health_change.h"
#include "fighters/fight_events.h"
#include "fighters/player_movement.h"
#include "platform/physics.h"

namespace bb {

namespace {
/// Health a single banana gives a rival that is not full.
constexpr float kEatHealth = 10.0f;
constexpr float kFullHealth = 100.0f;
/// Eating score per banana that counts for growth.
constexpr int kEatScore = 10;
/// Only rivals of this name grow from eating.
constexpr const char* kGrowingName = "Monkey";
/// Each growth step that does not change the form adds this much to the scale.
constexpr float kGrowthStep = 1.0f;
/// The hit effect appears this far above the rival, and is taken away this soon.
constexpr float kHitEffectRise = 5.0f;
constexpr float kHitEffectSeconds = 0.2f;
/// How long the knock-out fall plays before the rival leaves, and how long its death effect stays.
constexpr float kFallSeconds = 2.0f;
constexpr float kDeathEffectSeconds = 3.0f;
/// An eaten banana stays hidden this long, seconds of game time.
constexpr float kBananaAwaySeconds = 2.0f;
}  // namespace

void Enemy_Script::OnTriggerEnter(Collider& other) {
  const GameObject& touched = other.gameObject();
  // A knocked-out rival lying in its fall eats nothing: a banana drifting into it would heal it
  // back above 0, and the city's win test, which asks every rival's bar, would never hold.
  if (!IsAlive) return;
  if (touched.CompareTag("single_Banana")) {
    GameObject* root = fighters::BananaRoot(other);
    if (!root) return;
    // Only a rival that is not full heals, and only then does the banana count for growth.
    if (Slider* bar = EnemyHealth.get(); bar && bar->value() != kFullHealth) {
      fighters::ChangeHealth(*bar, kEatHealth, healthbarGradient, fill);
      EnablingBiggerSizeOfMonkey();
    }
    EatBanana(*root);
    StartRoutine(AI_EnablingTheBanana(root));
  } else if (touched.CompareTag("Bunch")) {
    GameObject* root = fighters::BananaRoot(other);
    if (!root) return;
    EatBanana(*root);
    StartRoutine(AI_EnablingTheBunch(root));
  } else if (touched.CompareTag("Punching")) {
    ReceiveBlow();
  }
}

void Enemy_Script::EatBanana(GameObject& root) {
  if (GameObject* effect = AI_BananaHitEffect.get()) effect->SetActive(true);
  root.SetActive(false);
}

void Enemy_Script::EnablingBiggerSizeOfMonkey() {
  if (gameObject().name() != kGrowingName) return;
  ScoreOfEatingBanana += kEatScore;
  const int forms = static_cast<int>(Monkey.size());
  if (index >= forms - 1) return;  // the last form shows: fully grown
  // A threshold list shorter than the forms leaves the later forms out of reach: it grows instead.
  if (index < static_cast<int>(Score.size()) && ScoreOfEatingBanana == Score[index]) {
    if (GameObject* now = Monkey[index].get()) now->SetActive(false);
    if (GameObject* next = Monkey[index + 1].get()) next->SetActive(true);
    index += 1;
    return;
  }
  transform().SetLocalScale(Vec3{size, size, size});
  size += kGrowthStep;
}

void Enemy_Script::ReceiveBlow() {
  fighters::PlayEffectSound(PunchSound);
  const PlayerMovement* player = PlayerMovement::instance.get();
  if (player && player->check) {
    GameObject* effect = fighters::CopyEffect(HitEffect, transform().position() + Vec3{0, kHitEffectRise, 0});
    const Animator* blow = player->animator.get();
    float shake = blow && blow->GetBool("UpperPunch") ? fighters::kUpperPunchShake : fighters::kPunchShake;
    if (Slider* bar = EnemyHealth.get()) {
      fighters::ChangeHealth(*bar, -fighters::DamageToRival(fighters::PlayerSize()), healthbarGradient, fill);
      if (bar->value() <= 0.0f) shake = fighters::kKnockOutShake;
      fighters::ShowBlowLanded(gameObject(), shake);
      if (bar->value() <= 0.0f) {
        IsAlive = false;
        if (Animator* own = gameObject().GetComponent<Animator>()) {
          own->SetTrigger("Dye");
          StartRoutine(DeactivatingEnimies(&gameObject()));
        }
        fighters::RivalKnockedOut().Raise();
      }
    }
    // Removed by the engine's clock, not by a routine of this rival: a manager that takes the
    // rival out at once in its win test must not leave the copy behind.
    if (effect) GameObject::Destroy(effect, kHitEffectSeconds);
  }
  // Every blow pushes the rival back along world -Z, whichever way it came from.
  if (Rigidbody* body = rb.get()) body->AddForce(Vec3{0, 0, -1} * speed, ForceMode::Impulse);
}

Routine Enemy_Script::DeactivatingEnimies(Ref<GameObject> Enimies) {
  co_await WaitForSeconds{kFallSeconds};
  GameObject* rival = Enimies.get();
  if (!rival) co_return;
  // The effect's removal is left to the engine's clock: this routine ends as soon as the rival
  // is hidden below, so a wait here would never finish. An arena whose manager lends no such
  // effect (the city) leaves none; the rival leaves all the same.
  const std::function<GameObject*()>& lent = fighters::KnockOutEffect();
  GameObject* knockOut = lent ? lent() : nullptr;
  if (GameObject* effect = knockOut ? fighters::CopyEffect(knockOut, rival->transform().position()) : nullptr)
    GameObject::Destroy(effect, kDeathEffectSeconds);
  rival->SetActive(false);
}

// The return routines run on the rival: a rival that leaves the arena within the 2 seconds
// ends them, and that banana stays away for the rest of the scene.
Routine Enemy_Script::AI_EnablingTheBanana(Ref<GameObject> GO) {
  co_await WaitForSeconds{kBananaAwaySeconds};
  if (GameObject* effect = AI_BananaHitEffect.get()) effect->SetActive(false);
  GameObject* banana = GO.get();
  if (!banana) co_return;
  if (BananaSpawner* spawner = BananaSpawner::Instance.get()) spawner->ReSpawn(banana);
  banana->SetActive(true);
}

Routine Enemy_Script::AI_EnablingTheBunch(Ref<GameObject> GO2) {
  co_await WaitForSeconds{kBananaAwaySeconds};
  if (GameObject* effect = AI_BananaHitEffect.get()) effect->SetActive(false);
  GameObject* bunch = GO2.get();
  if (!bunch) co_return;
  if (BananaSpawner* spawner = BananaSpawner::Instance.get()) spawner->ReSpawnBunch(bunch);
  bunch->SetActive(true);
}

}  // namespace bb
