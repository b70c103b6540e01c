#pragma once
/// A rival monkey's behaviour: patrolling near itself, chasing the player in sight and standing
/// to attack within reach, decided afresh every frame from two sphere tests; and what its
/// trigger contacts do: eating bananas (which heal it and may grow it), and the player's blows.
#include <cstdint>
#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/math.h"
#include "platform/navigation.h"
#include "platform/objects.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace bb {

/// Perception, movement choice, eating, growth, hits and knock-out of one rival; the
/// path-finding agent does the walking.
class Enemy_Script : public Component {
 public:
  /// Moves the rival; only its destination is set here.
  Ref<NavMeshAgent> Agent;
  /// Layers that count as ground under a patrol point.
  std::uint32_t groundLayer = 0;
  /// Layers on which the player's fighter lies.
  std::uint32_t PlayerLayer = 0;
  /// A patrol point is chosen and not reached yet.
  bool WalkPoints = false;
  /// The current patrol point, world coordinates.
  Vec3 DesPos{};
  /// Largest offset of a patrol point along world X and Z.
  float Range = 0.0f;
  /// The player's fighter, found by name at scene start (empty when none was found).
  Ref<GameObject> Player;
  /// This frame's sight test.
  bool PlayerInSight = false;
  /// This frame's attack test.
  bool PlayerInAttackRange = false;
  /// Attack radius, world units.
  float AttackRanger = 0.0f;
  /// Sight radius, world units.
  float SightRange = 0.0f;
  /// The controller on the rival's own object, found at scene start.
  Ref<Animator> animator;
  /// The rival's health, 0 (empty) to 100 (full).
  Ref<Slider> EnemyHealth;
  /// Colour of the bar's fill by the bar's normalized value.
  Gradient healthbarGradient;
  /// The bar's fill image.
  Ref<Image> fill;
  /// The body on the rival's own object, found at scene start.
  Ref<Rigidbody> rb;
  /// The rival's body forms in growth order; all but the first are hidden at scene start.
  std::vector<Ref<GameObject>> Monkey;
  /// Strength of the knockback impulse of a blow.
  float speed = 0.0f;
  /// The rival's eating effect: shown when it eats, hidden when the eaten banana returns.
  Ref<GameObject> AI_BananaHitEffect;
  /// Entry i: the eating score at which form i gives way to form i + 1.
  std::vector<int> Score;
  /// Template of the effect copied above the rival for every blow that hurts it.
  Ref<GameObject> HitEffect;
  /// The sound of a blow received.
  Ref<AudioSource> PunchSound;

  void Start() override;
  void Update() override;
  /// Eats bananas and bunches, and takes the player's blows while it stands.
  void OnTriggerEnter(Collider& other) override;

  /// Walks toward the patrol point, choosing one first when none is pending.
  void petrol();
  /// Heads for the player's current position.
  void chase();
  /// Halts where it stands and plays the attack.
  void Attack();
  /// Draws a patrol point near the rival and keeps it when there is ground under it.
  void SearchForDes();

  /// Lets the knocked-out rival's fall play, then takes it out of the arena with the death
  /// effect, which removes itself 3 seconds later.
  Routine DeactivatingEnimies(Ref<GameObject> Enimies);
  /// Brings an eaten banana's root back 2 seconds later and hides the eating effect.
  Routine AI_EnablingTheBanana(Ref<GameObject> GO);
  /// The same for an eaten bunch's root.
  Routine AI_EnablingTheBunch(Ref<GameObject> GO2);

  /// The eating score (10 per banana that counts for growth).
  int scoreOfEatingBanana() const { return ScoreOfEatingBanana; }
  void SetScoreOfEatingBanana(int score) { ScoreOfEatingBanana = score; }
  /// False once knocked out: blows are ignored from then on.
  bool isAlive() const { return IsAlive; }
  void SetAlive(bool alive) { IsAlive = alive; }
  /// Position of the shown form in `Monkey`.
  int formIndex() const { return index; }
  void SetFormIndex(int i) { index = i; }
  /// The uniform scale that the next growth step applies.
  float growthSize() const { return size; }
  void SetGrowthSize(float s) { size = s; }

 private:
  void SetBool(const char* name, bool value);
  /// One growth step after a banana that healed it.
  void EnablingBiggerSizeOfMonkey();
  /// A blow from the player: sound, knockback, and while the attack window is open damage,
  /// the hit effect and perhaps the knock-out.
  void ReceiveBlow();
  /// Shows the eating effect and hides the eaten banana's root.
  void EatBanana(GameObject& root);

  int ScoreOfEatingBanana = 0;
  bool IsAlive = true;
  int index = 0;
  float size = 3.5f;
};

}  // namespace bb
