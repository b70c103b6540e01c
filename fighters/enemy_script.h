#pragma once
/// A rival monkey's behaviour: patrolling near itself, chasing the player in sight and standing
/// to attack within reach, decided afresh every frame from two sphere tests.
#include <cstdint>
#include <vector>

#include "platform/animation.h"
#include "platform/math.h"
#include "platform/navigation.h"
#include "platform/objects.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace bb {

/// Perception and movement choice of one rival; the path-finding agent does the walking.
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

  void Start() override;
  void Update() override;

  /// Walks toward the patrol point, choosing one first when none is pending.
  void petrol();
  /// Heads for the player's current position.
  void chase();
  /// Halts where it stands and plays the attack.
  void Attack();
  /// Draws a patrol point near the rival and keeps it when there is ground under it.
  void SearchForDes();

 private:
  void SetBool(const char* name, bool value);
};

}  // namespace bb
